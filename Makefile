# A thin layer over CMake for the everyday commands; see README.md.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WINDOWS_BUILD ?= build-windows

.PHONY: all build test test-sanitize demo bench clean windows test-windows fuzz

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTEAMSHEET_SANITIZE=ON

test-sanitize: $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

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
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

$(FUZZ_BUILD)/CMakeCache.txt:
	CXX=clang++ CC=clang cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTEAMSHEET_FUZZ=ON -DBUILD_TESTING=OFF

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_roster fuzz_league fuzz_decimal fuzz_roundtrip
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Windows programs, cross-built with MinGW-w64 and linked statically. The
# configure step runs every time, so that targets added since the last one
# are known before they are named.
windows:
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target teamsheet teamsheet-roster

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
	$(WINE_ENV) TEAMSHEET_TEST_PROGRAM=$(abspath $(WINDOWS_BUILD))/teamsheet.exe \
	  TEAMSHEET_TEST_WRAPPER=$(WINE64) TEAMSHEET_TEST_CRLF=1 \
	  ctest --test-dir $(BUILD) -L '^(e2e|badinput)$$' --output-on-failure -j $(JOBS) || status=1; \
	$(BUILD)/teamsheet-roster examples/riverside | sed 's/$$/\r/' > $(WINDOWS_BUILD)/tidied-linux.txt; \
	$(WINE_ENV) $(WINE64) $(WINDOWS_BUILD)/teamsheet-roster.exe examples/riverside \
	  > $(WINDOWS_BUILD)/tidied-windows.txt || status=1; \
	cmp $(WINDOWS_BUILD)/tidied-linux.txt $(WINDOWS_BUILD)/tidied-windows.txt || status=1; \
	$(WINE_ENV) $(WINESERVER) -k; exit $$status

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD) $(FUZZ_BUILD)
