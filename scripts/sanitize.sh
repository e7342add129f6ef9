#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole suite there: any memory error, leak or undefined behaviour
# fails it. QLR_JOBS sets how many jobs run at once (default: the processors this process may
# use). Arguments go to CMake's configure step, which runs when build-asan/ is new or
# arguments are given.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=${QLR_JOBS:-$(nproc)}
"$here/scripts/install-deps.sh" --tests
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Undefined behaviour stops the program at the first finding instead of going on.
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f build-asan/build.ninja ] || [ $# -gt 0 ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLR_TESTS=ON -DQLR_BENCH=OFF "${launcher[@]}" \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" "$@"
fi
cmake --build build-asan --parallel "$jobs"

# The runtime's hook on __tls_get_addr (GCC up to 13, LLVM up to 16) takes a dynamic
# thread-local block for one with glibc 2.19's header whenever the block happens to begin 16
# bytes past a page boundary, and hands the leak checker a bogus range that crashes its
# tracer ("LeakSanitizer has encountered a fatal error", then no leak is looked for). Without
# the hook only the dynamic thread-local blocks of loaded libraries go unscanned; the static
# thread-local storage, where the system libraries keep their per-thread data, still is.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# What the system libraries keep or lose on their own; each line says why.
export LSAN_OPTIONS=suppressions=$here/fuzz/lsan.supp:print_suppressions=0
cd build-asan
status=0
ctest --output-on-failure --parallel "$jobs" --timeout 900 -E 'UnderUmockdev$' || status=1
# umockdev-run preloads its fake USB bus before the sanitizer runtime, which the runtime
# refuses unless told not to check its place: only this test runs so.
ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 \
  ctest --output-on-failure --timeout 900 -R 'UnderUmockdev$' || status=1
exit $status
