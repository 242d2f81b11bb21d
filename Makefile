# A thin layer over CMake for the everyday commands; see README.md and
# `make help`. Every build is a preset of CMakePresets.json, which fixes its
# folder; the folders below must be the presets' binaryDir.
PRESET_DIRS := default:build debug:build-asan release:build-release fuzz:build-fuzz \
               windows:build-windows
dir_of = $(patsubst $(1):%,%,$(filter $(1):%,$(PRESET_DIRS)))
preset_of = $(patsubst %:$(1),%,$(filter %:$(1),$(PRESET_DIRS)))
BUILD := $(call dir_of,default)
ASAN_BUILD := $(call dir_of,debug)
RELEASE_BUILD := $(call dir_of,release)
FUZZ_BUILD := $(call dir_of,fuzz)
WINDOWS_BUILD := $(call dir_of,windows)
BUILD_DIRS := $(foreach entry,$(PRESET_DIRS),$(word 2,$(subst :, ,$(entry))))

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60

# CMake's own progress, without make's lines about the folders it enters.
MAKEFLAGS += --no-print-directory

.PHONY: all build test check test-sanitize lint demo bench bench-league fuzz release install uninstall \
        package lintian windows test-windows package-windows clean help

all: build

# A folder is configured once, and again after a change of the presets; the
# touch marks that even when the cache came out unchanged.
%/CMakeCache.txt: CMakePresets.json
	cmake --preset $(call preset_of,$*) $(configure_flags_$(call preset_of,$*))
	@touch $@
# A toolchain file counts only the first time: no warning that it goes unused.
configure_flags_windows := --no-warn-unused-cli

build: $(BUILD)/CMakeCache.txt ## build the programs and every test (needs GoogleTest)
	cmake --build --preset default -j $(JOBS)

# After the run, each test that did not run says why (no Wine, running as
# root, ...), which ctest's own summary leaves out.
test: build ## build everything and run every test
	@ctest --preset default -j $(JOBS); status=$$?; scripts/skip-reasons.sh $(BUILD); exit $$status

check: test ## the same as make test

test-sanitize: $(ASAN_BUILD)/CMakeCache.txt ## every test again, under ASan and UBSan
	cmake --build --preset debug -j $(JOBS)
	@ctest --preset debug -j $(JOBS); status=$$?; scripts/skip-reasons.sh $(ASAN_BUILD); exit $$status

# clang-tidy reads the compile commands of the default build, which need
# not be built.
lint: $(BUILD)/CMakeCache.txt ## clang-format and clang-tidy over src/, tests/ and fuzz/
	scripts/lint.sh $(BUILD) $(JOBS)

# The release build holds the programs and their documents, no tests.
release: $(RELEASE_BUILD)/CMakeCache.txt ## build the programs alone, as installed (no GoogleTest)
	cmake --build --preset release -j $(JOBS)

# The build's own output goes to a log, which a failed build names; the
# demo shows a few lines of progress, the run and the sheet.
DEMO_LOG := $(RELEASE_BUILD)/demo-build.log
demo: ## build the programs, run teamsheet on the example roster in a scratch folder, show the sheet
	@mkdir -p $(RELEASE_BUILD)
	@echo "Building teamsheet, teamsheet-roster, teamsheet-check and teamsheet-league in $(RELEASE_BUILD)/ ..."
	@$(MAKE) release > $(DEMO_LOG) 2>&1 || { tail -n 15 $(DEMO_LOG) >&2; \
	  echo "make demo: the build failed; its whole output is in $(DEMO_LOG)" >&2; exit 1; }
	@echo "Built (the build's output is in $(DEMO_LOG))."
	@rm -rf $(RELEASE_BUILD)/demo && mkdir -p $(RELEASE_BUILD)/demo
	@cp examples/riverside.txt examples/league.dat $(RELEASE_BUILD)/demo/
	@echo "In $(RELEASE_BUILD)/demo/, a copy of examples/: teamsheet riverside 1"
	@cd $(RELEASE_BUILD)/demo && Prompt_To_Finish=0 ../teamsheet riverside 1
	@echo
	@cat $(RELEASE_BUILD)/demo/riversidesht.txt
	@echo
	@echo "Next: run $(RELEASE_BUILD)/teamsheet in a folder that holds a roster, or"
	@echo "make install PREFIX=\$$HOME/.local and put \$$HOME/.local/bin on PATH (README.md, Quick start)."

# Figures, not a test: CI leaves it out, and a missing tool leaves out its part.
bench: release ## instructions, wall time and memory of each program against a bare one, cp, wc -l
	scripts/bench.sh $(RELEASE_BUILD)

bench-league: build ## time teamsheet-league over 1,000 clubs against 1,000 runs, and its memory
	scripts/league-bench.sh $(BUILD)

fuzz: $(FUZZ_BUILD)/CMakeCache.txt ## run each libFuzzer target for FUZZ_SECONDS (needs clang)
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# DESTDIR, when set, is put in front of PREFIX, as packagers expect.
install: release ## install into PREFIX (/usr/local), under DESTDIR if set
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)"

uninstall: ## remove what the last make install put in place (give the same DESTDIR)
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(RELEASE_BUILD)/install_manifest.txt -P cmake/uninstall.cmake

# The package is made only after the whole suite has passed and the
# end-to-end cases have passed against the release build's programs too.
package: test release ## make the .deb in build-release/packages/ (after the tests)
	ctest --preset release -j $(JOBS)
	rm -rf $(RELEASE_BUILD)/packages
	cpack --config $(RELEASE_BUILD)/CPackConfig.cmake -B $(RELEASE_BUILD)/packages

lintian: ## run lintian on the .deb of make package; any error or warning fails
	lintian --fail-on error,warning $(RELEASE_BUILD)/packages/*.deb

windows: $(WINDOWS_BUILD)/CMakeCache.txt ## cross-build the Windows programs with MinGW-w64
	cmake --build --preset windows -j $(JOBS)

test-windows: build windows ## the end-to-end cases against the Windows programs under Wine
	scripts/test-windows.sh $(BUILD) $(WINDOWS_BUILD) $(JOBS)

package-windows: windows ## make the Windows .zip in build-windows/packages/ and check it
	rm -rf $(WINDOWS_BUILD)/packages
	cpack --config $(WINDOWS_BUILD)/CPackConfig.cmake -B $(WINDOWS_BUILD)/packages
	tests/zip_check.sh $(WINDOWS_BUILD)/packages/teamsheet-*-win64.zip .

clean: ## remove every build folder
	rm -rf $(BUILD_DIRS)

help: ## list these targets
	@echo "make TARGET, where TARGET is one of these (make alone is make build):"
	@awk -F ':.*## ' '/^[a-z-]+:.*## / { printf "  %-16s %s\n", $$1, $$2 }' $(firstword $(MAKEFILE_LIST))
