# Short names for the everyday commands. Each installs the packages that it lacks.
# CORPUS names a folder of real spectra; with it, `make test` also runs the checks on real data.

CORPUS ?=
JOBS ?= $(shell nproc)
FUZZ_TARGETS ?= $(notdir $(wildcard fuzz/seeds/*))
FUZZ_SECONDS ?= 600

.PHONY: build test test-asan test-reliability test-windows fuzz build-bench bench demo lint format clean

build:
	scripts/install_packages.sh build
	cmake --preset release -DRADIDA_CORPUS="$(abspath $(CORPUS))"
	cmake --build --preset release -j $(JOBS)

test: build
	ctest --preset release -j $(JOBS)

test-asan:
	scripts/install_packages.sh build
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The long forms of the trials in docs/reliability.md.
test-reliability:
	scripts/install_packages.sh build
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target reliability_test
	RADIDA_LONG_TRIALS=1 ctest --preset asan -j $(JOBS) -R '^reliability\.' --timeout 3600 --verbose

# The tests also hand libraries to and fro between this build and the native one, and with CORPUS
# compare the InChIKeys that both compute. Without npm's InChI sources the key tests are skipped.
test-windows:
	scripts/install_packages.sh build windows
	scripts/fetch_windows_sources.sh build/windows-sources
	scripts/fetch_inchi_sources.sh build/inchi-sources
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target search_demo exchange_host structure_keys
	cmake --preset windows -DRADIDA_CORPUS="$(abspath $(CORPUS))"
	cmake --build --preset windows -j $(JOBS)
	scripts/with_wine.sh ctest --preset windows -j $(JOBS)
	@[ -f build/windows/libinchi.dll ] || echo "No libinchi.dll: the tests that need a computed InChIKey were skipped."

# Runs each of FUZZ_TARGETS for FUZZ_SECONDS, JOBS of them at a time.
fuzz:
	scripts/install_packages.sh build fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target $(FUZZ_TARGETS:=_fuzzer)
	printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(JOBS) -I {} fuzz/run.sh {} $(FUZZ_SECONDS)

build-bench:
	scripts/install_packages.sh build bench
	cmake --preset release -DRADIDA_CORPUS="$(abspath $(CORPUS))" -DRADIDA_BUILD_BENCHMARKS=ON
	cmake --build --preset release -j $(JOBS) --target benchmarks make_library print_hit_lists

bench: build-bench
	$(if $(CORPUS),,$(error make bench needs CORPUS=folder))
	cmake --build --preset release -j $(JOBS) --target bench

demo:
	scripts/install_packages.sh build
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target demo

lint:
	scripts/install_packages.sh build lint
	cmake --preset release
	scripts/lint.sh

format:
	scripts/install_packages.sh lint
	scripts/lint.sh --fix-format

clean:
	rm -rf build
