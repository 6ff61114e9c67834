# A thin front over the CMake presets. Both targets first install whatever
# Debian packages are missing (scripts/setup.sh).
BUILD := build
# Plain lines on a terminal as in a log: no status line that Ninja redraws
# with cursor codes (Wine's own codes are kept out by scripts/wine-run.sh).
export TERM := dumb

.PHONY: all test setup configure clean

all: configure
	cmake --build --preset default

test: all
	ctest --preset default

setup:
	@scripts/setup.sh

configure: setup
	@test -f $(BUILD)/build.ninja || cmake --preset default

clean:
	rm -rf $(BUILD) dist

.PHONY: soak bench dist other-debian fuzz

# The long runs: the whole panel's service schedule at full length, five
# times as many damaged modules as `make test` uses, and three runs of check
# --stress 1000 over every module. Every run takes fresh seeds, unless given
# (make soak PANEL_SOAK_SEED=... PANEL_MUTATION_SEED=... PANEL_STRESS_SEED=...),
# and says on the console which it took and how to repeat the run.
random_seed = $(shell od -An -N4 -tu4 /dev/urandom | tr -d ' ')
ifeq ($(origin PANEL_SOAK_SEED),undefined)
PANEL_SOAK_SEED := $(random_seed)
endif
ifeq ($(origin PANEL_MUTATION_SEED),undefined)
PANEL_MUTATION_SEED := $(random_seed)
endif
ifeq ($(origin PANEL_STRESS_SEED),undefined)
PANEL_STRESS_SEED := $(random_seed)
endif
SOAK_SEEDS := PANEL_SOAK_SEED=$(PANEL_SOAK_SEED) PANEL_MUTATION_SEED=$(PANEL_MUTATION_SEED) \
  PANEL_STRESS_SEED=$(PANEL_STRESS_SEED)

soak: all
	cmake --build --preset default --target panel_load_tests panel_host_mutation_tests gauge_host_stress_tests
	@echo "soak: seeds $(SOAK_SEEDS); repeat this run with: make soak $(SOAK_SEEDS)"
	@env $(SOAK_SEEDS) PANEL_SOAK_SERVICE_CALLS=200000 PANEL_MUTANTS_PER_MODULE=1000 PANEL_STRESS_RUNS=3 \
	  ctest --preset default -R '^(panel_(load|host_mutation)_tests|gauge_host_stress_tests)$$' || \
	  { echo "soak: FAILED with seeds $(SOAK_SEEDS); repeat this run with: make soak $(SOAK_SEEDS)"; exit 1; }

# Sizes and run-time costs of every module, printed.
bench: configure
	cmake --build --preset default --target panel_bench

# dist/kel-panel-<version>.zip: what a panel builder downloads (see README).
dist: configure
	cmake --build --preset default --target panel_dist

# `make` and `make test` in a fresh minimal root of another Debian release
# (RELEASE=trixie, bookworm, ...), as a new user would run them. Fetches a
# whole system: not part of `make test`. Needs root.
RELEASE ?= trixie
other-debian:
	@scripts/setup.sh scripts/packages-other-debian.txt
	scripts/other-debian.sh $(RELEASE)

# Every fuzz target for FUZZ_SECONDS each (60 by default), from the seeds and
# the corpus of earlier runs (build/fuzz/corpus). A finding fails and leaves
# its reproducer in build/fuzz/findings/<target>/.
FUZZ_SECONDS ?= 60
fuzz: all
	ctest --preset default -R '^fuzz_seeds$$'
	FUZZ_SECONDS=$(FUZZ_SECONDS) tests/fuzz/run_fuzz_target.sh long $(BUILD)/fuzz
