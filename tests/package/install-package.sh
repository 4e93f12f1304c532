#!/usr/bin/env bash
# Builds the Debian package from this build tree, installs it with apt as a
# user would, runs the installed program, and removes it again so that the
# machine is left as it was. Needs root; skipped (exit 77) otherwise.
#
#   install-package.sh CPACK BUILD-DIR FIXTURE.rtf VERSION
set -euo pipefail
cpack=$1
build=$2
fixture=$3
version=$4

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' quillora 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: a quillora package is installed already, and this test leaves it alone"
  exit 77
fi

work=$(mktemp -d)
installed=no
cleanup() {
  if [ "$installed" = yes ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq quillora >/dev/null || echo "could not remove quillora"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The package of what the build tree holds: no build of its own.
if ! (cd "$build" && "$cpack" -G DEB -B "$work" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(ls "$work"/quillora_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends Recommends

# apt must find everything the package needs on this machine already, or it
# would change more than it takes back out.
new=$(apt-get install -s --no-install-recommends "$deb" | awk '/^Inst /{print $2}')
if [ "$new" != quillora ]; then
  echo "installing the package would also install: $(echo "$new" | grep -v '^quillora$' | tr '\n' ' ')"
  echo "(scripts/install-deps should install them)"
  exit 1
fi
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log"
  exit 1
}

fail() { echo "FAIL: $*"; exit 1; }
[ "$(command -v quillora)" = /usr/bin/quillora ] || fail "quillora is not /usr/bin/quillora on the PATH"
[ "$(env -u DISPLAY -u QT_QPA_PLATFORM /usr/bin/quillora --version)" = "quillora $version" ] || fail "--version"
env -u DISPLAY -u QT_QPA_PLATFORM /usr/bin/quillora convert "$fixture" "$work/out.txt" --unicode || fail "convert"
grep -q 'வணக்கம்' "$work/out.txt" || fail "convert wrote: $(cat "$work/out.txt")"
fc-list : family | grep -qx 'Quillora Tamil' || fail "fc-list does not see Quillora Tamil"
for f in /usr/share/quillora/HELP/REDUZIV.htm /usr/share/quillora/RIDAZI.TTF \
         /usr/share/applications/org.quillora.Quillora.desktop \
         /usr/share/metainfo/org.quillora.Quillora.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/org.quillora.Quillora.svg \
         /usr/share/icons/hicolor/48x48/apps/org.quillora.Quillora.png; do
  [ -f "$f" ] || fail "$f is not installed"
done
echo "installed and ran"
