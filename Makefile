# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build bootstrap format bench fuzz clean

run: build
	scripts/run-vantle $(BUILD)/src/vantle

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300 -j$(JOBS)

build: bootstrap
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

bootstrap:
	scripts/bootstrap

bench: bootstrap
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DVANTLE_TESTS=OFF -DVANTLE_BENCH=ON >/dev/null
	cmake --build $(BUILD)-bench -j$(JOBS) --target vantle_bench
	$(BUILD)-bench/bench/vantle_bench

FUZZ_SECONDS ?= 60
FUZZERS = fuzz_table_file fuzz_headers fuzz_table_json
fuzz: bootstrap
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DVANTLE_TESTS=OFF -DVANTLE_FUZZ=ON >/dev/null
	cmake --build $(BUILD)-fuzz -j$(JOBS) --target $(FUZZERS)
	for f in $(FUZZERS); do mkdir -p $(BUILD)-fuzz/corpus/$$f && \
	    $(BUILD)-fuzz/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) $(BUILD)-fuzz/corpus/$$f || exit 1; done

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf $(BUILD)
