# Quillora: the two set-up commands, and a few more.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench install package clean fuzz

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
	rm -rf $(BUILD)

# The RTF reader under libFuzzer with ASan and UBSan, in its own build tree.
# The corpus starts from the RTF fixtures; crashes land in build-fuzz/crashes.
FUZZ_SECONDS ?= 300
FUZZ_BUILD ?= build-fuzz
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_rtf_reader
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/crashes
	cp -n tests/platform/rtf/fixtures/*.rtf $(FUZZ_BUILD)/corpus/
	-cp -n tests/platform/rtf/fixtures/fuzz/* $(FUZZ_BUILD)/corpus/ 2>/dev/null
	cd $(FUZZ_BUILD) && nice -n 10 ./tests/platform/rtf/fuzz_rtf_reader -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=65536 -timeout=10 -rss_limit_mb=2048 -artifact_prefix=crashes/ corpus
