# A thin layer over CMake for the everyday commands; see README.md.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build test test-sanitize demo bench clean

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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
