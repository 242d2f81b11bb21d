# A thin layer over CMake for the everyday commands; see README.md. Every
# build is a preset of CMakePresets.json, which also fixes its folder:
# default (build/), debug (build-asan/), release (build-release/), fuzz
# (build-fuzz/) and windows (build-windows/).
BUILD := build
ASAN_BUILD := build-asan
RELEASE_BUILD := build-release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WINDOWS_BUILD := build-windows
PREFIX ?= /usr/local

.PHONY: all build test test-sanitize demo bench clean windows test-windows fuzz \
        release install package package-windows lint

all: build

# A folder is configured once, and again after a change of the presets; the
# touch marks that even when the cache came out unchanged.
$(BUILD)/CMakeCache.txt: CMakePresets.json
	cmake --preset default
	@touch $@

build: $(BUILD)/CMakeCache.txt
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt: CMakePresets.json
	cmake --preset debug
	@touch $@

test-sanitize: $(ASAN_BUILD)/CMakeCache.txt
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

# clang-format and clang-tidy over src/, tests/ and fuzz/; clang-tidy reads
# the compile commands of the default build, which need not be built.
lint: $(BUILD)/CMakeCache.txt
	scripts/lint.sh $(BUILD) $(JOBS)

# Runs the program on the example roster in a scratch folder and shows the sheet.
demo: build
	rm -rf $(BUILD)/demo && mkdir -p $(BUILD)/demo
	cp examples/riverside.txt examples/league.dat $(BUILD)/demo/
	cd $(BUILD)/demo && Prompt_To_Finish=0 ../teamsheet riverside 1
	@echo
	@cat $(BUILD)/demo/riversidesht.txt

bench: build
	scripts/bench.sh $(BUILD)/teamsheet

# The libFuzzer targets, built with clang++, each run for FUZZ_SECONDS.
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60

$(FUZZ_BUILD)/CMakeCache.txt: CMakePresets.json
	cmake --preset fuzz
	@touch $@

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Windows programs, cross-built with MinGW-w64 and linked statically. The
# configure step runs every time, so that targets added since the last one
# are known before they are named.
windows:
	cmake --preset windows --no-warn-unused-cli # the toolchain counts only the first time
	cmake --build --preset windows -j $(JOBS)

# The end-to-end and bad-input cases again, against teamsheet.exe under Wine.
# Debian's wine64 keeps its loader outside PATH. The prefix lives in the build
# folder and is made once (that takes half a minute); a persistent wineserver
# saves each case the seconds of a cold Wine start.
WINE64 ?= $(firstword $(shell dpkg -L wine64 2>/dev/null | grep '/wine64$$') /usr/lib/wine/wine64)
WINESERVER ?= $(dir $(WINE64))wineserver
WINE_PREFIX := $(abspath $(WINDOWS_BUILD))/wineprefix
WINE_ENV := env -u DISPLAY WINEPREFIX=$(WINE_PREFIX) WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

$(WINE_PREFIX)/system.reg:
	$(WINE_ENV) $(WINE64) wineboot -i
	$(WINE_ENV) $(WINESERVER) -w

# teamsheet-roster.exe must tidy the example roster into the bytes that the
# tested Linux build writes, with CR LF line ends.
test-windows: build windows $(WINE_PREFIX)/system.reg
	$(WINE_ENV) $(WINESERVER) -p || true # already running is fine
	status=0; \
	$(WINE_ENV) TEAMSHEET_TEST_WRAPPER=$(WINE64) ctest --preset windows -j $(JOBS) || status=1; \
	$(BUILD)/teamsheet-roster examples/riverside | sed 's/$$/\r/' > $(WINDOWS_BUILD)/tidied-linux.txt; \
	$(WINE_ENV) $(WINE64) $(WINDOWS_BUILD)/teamsheet-roster.exe examples/riverside \
	  > $(WINDOWS_BUILD)/tidied-windows.txt || status=1; \
	cmp $(WINDOWS_BUILD)/tidied-linux.txt $(WINDOWS_BUILD)/tidied-windows.txt || status=1; \
	$(WINE_ENV) $(WINESERVER) -k; exit $$status

# Installing and packaging use the release build; a package is made only
# after the release build has passed its tests.
$(RELEASE_BUILD)/CMakeCache.txt: CMakePresets.json
	cmake --preset release
	@touch $@

release: $(RELEASE_BUILD)/CMakeCache.txt
	cmake --build --preset release -j $(JOBS)

# DESTDIR, when set, is put in front of PREFIX, as packagers expect.
install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)"

package: release
	ctest --preset release -j $(JOBS)
	cpack --config $(RELEASE_BUILD)/CPackConfig.cmake -B $(RELEASE_BUILD)/packages

package-windows: windows
	cpack --config $(WINDOWS_BUILD)/CPackConfig.cmake -B $(WINDOWS_BUILD)/packages

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(WINDOWS_BUILD) $(FUZZ_BUILD)
