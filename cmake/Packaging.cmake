# `make package`: a Debian package of what `make install` installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VENDOR "The Quillora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tamil word processor: write Tamil as you speak")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillora is a word processor for writing Tamil, with English alongside, on an
ordinary Latin keyboard. Two keyboard layouts write the letters of its own
Tamil font: Type as you speak (phonetic) and Enhanced Remington (the Tamil
typewriter). It opens and saves Rich Text Format, plain text and HTML, and
converts documents to and from Unicode Tamil from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillora developers")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The libraries the program links are read off the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library link shows: fontconfig's trigger makes the Tamil font known
# to every program when the package goes in and forgets it when it goes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig")
# Converted documents name Lohit Tamil; help opens through xdg-open; the
# toolbar's pictures come from the Tango icons where installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-lohit-taml, xdg-utils, tango-icon-theme")
include(CPack)
