# Quillora: the two set-up commands, and a few more.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench install package clean fuzz sanitize-test

all: build

deps:
	scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/quillora

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	scripts/run-benchmarks $(BUILD)

# The program, its data folder and help, the menu entry, icon and software-
# centre description, and the Tamil font for the whole desktop
# (PREFIX=/usr/local by default; run as root).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the build, $(BUILD)/quillora_VERSION_ARCH.deb, with the
# libraries it needs read off the program; install it with
# apt-get install ./$(BUILD)/quillora_*.deb
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SAN_BUILD)

# The tests under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# readers' fuzzers (RTF, HTML, plain text) under libFuzzer, in one clang build
# tree of their own. Crashes found land in tests/fuzz/crashers/.
SAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 300

$(SAN_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORA_FUZZ=ON

sanitize-test: deps $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: deps $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS) --target fuzz_rtf_reader fuzz_html_reader fuzz_text_reader
	scripts/run-fuzzers $(SAN_BUILD) $(FUZZ_SECONDS)
