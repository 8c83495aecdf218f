# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build bootstrap format bench clean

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

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf $(BUILD)
