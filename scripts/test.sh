#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#  1. the libraries and Quillet with AddressSanitizer and UndefinedBehaviorSanitizer (they read untrusted documents);
#  2. the whole repository in its normal build, ending with CTest's summary.
# MOXARY_SKIP_SANITIZE=1 skips the first pass for a quicker local run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
# Test-only npm packages, into a cache outside the repository.
./tools/standin/tests/pusher/install.sh
./Tarnwick/tests/reference/install.sh >/dev/null

jobs=$(nproc)
ctest_args=(--output-on-failure -j "$jobs" --timeout 300)

if [ "${MOXARY_SKIP_SANITIZE:-0}" != "1" ]; then
    echo "== Sanitizer pass (libraries and Quillet)"
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DMOXARY_SANITIZE=ON -DMOXARY_BUILD_APP=OFF -DMOXARY_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build build-asan -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan "${ctest_args[@]}"
fi

echo "== Full build and tests"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$jobs"
# The keychain tests need a real Secret Service: run the suite inside a private D-Bus session.
./scripts/with-secret-service.sh ctest --test-dir build "${ctest_args[@]}"
