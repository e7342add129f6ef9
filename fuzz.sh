#!/usr/bin/env bash
# Fuzzes the program's readers and decoders with libFuzzer (clang, ASan, UBSan).
#   ./fuzz.sh --help               prints this
#   ./fuzz.sh [minutes] [target]   by hand: each target (or the one named) for `minutes`
#                                  (10 by default), corpus kept in the user's cache folder
#   QLR_FUZZ_JOBS=N ./fuzz.sh ...  runs on N cores instead of all of them
#   ./fuzz.sh --ci                 the CI stage: every target within a 20-minute budget,
#                                  build included; fails on any finding
# Findings (crash, leak, time-out, memory blow-up) are saved under build-fuzz/findings/;
# a fixed one goes to tests/data/fuzz/<target>/, where ctest replays it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

# The usage is the comment at the top of this file.
usage() { awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$here/fuzz.sh"; }
ci=0
minutes=10
only=""
# The arguments are read before anything is installed or built.
case ${1:-} in
  -h|--help) usage; exit 0 ;;
  --ci) ci=1; shift ;;
  -*) echo "fuzz.sh: unknown option ${1}" >&2; usage >&2; exit 2 ;;
esac
if [ $ci -eq 0 ] && [ -n "${1:-}" ]; then
  case $1 in
    *[!0-9]*) echo "fuzz.sh: minutes must be a whole number, not '$1'" >&2; usage >&2; exit 2 ;;
  esac
  minutes=$1; shift
fi
if [ -n "${1:-}" ]; then only=$1; shift; fi
if [ $# -gt 0 ]; then echo "fuzz.sh: too many arguments" >&2; usage >&2; exit 2; fi

start=$(date +%s)
budget=1200   # the CI stage's whole budget, in seconds
"$here/scripts/install-deps.sh" --tests

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="$here"
if [ ! -f build-fuzz/build.ninja ]; then
  cmake -S . -B build-fuzz -G Ninja -DQLR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
fi
cores=${QLR_FUZZ_JOBS:-$(nproc)}
cmake --build build-fuzz --parallel "$cores" --target qlr-fuzz qlr-fuzz-canary qlrmain
fuzzer=build-fuzz/bin/qlr-fuzz
built=$(date +%s)

export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: see scripts/sanitize.sh (the leak checker's tracer crashes otherwise).
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/fuzz/lsan.supp:print_suppressions=0
common=(-rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 -print_final_stats=1)
# CI runs with a fixed seed from fresh corpora, so that a stage run by hand before landing
# with at least CI's time covers the same inputs first.
if [ $ci -eq 1 ]; then common+=(-seed=1); fi

mapfile -t targets < <(QLR_FUZZ_TARGET=list "$fuzzer")
if [ -n "$only" ]; then targets=("$only"); fi

if [ $ci -eq 1 ]; then
  rm -rf build-fuzz/ci && mkdir -p build-fuzz/ci
  work=build-fuzz/ci
  corpus_root=$work/corpus
else
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/qlr-fuzz
  work=build-fuzz/run-$(date +%Y%m%d-%H%M%S)
  mkdir -p "$work"
  corpus_root=$cache
fi
findings=$work/findings
mkdir -p "$findings" "$work/logs" "$work/seeds"

# Seeds: handmade snippets, the outside fixtures (copied, never moved into the project) and
# the program's own output, which the fuzzer writes itself.
seed_fixtures() {
  local t=$1 dir=$2 fx="$here/../shared/fixtures"
  [ -d "$fx" ] || fx="$here/../../shared/fixtures"
  [ -d "$fx" ] || return 0
  case $t in
    gpx) cp "$fx"/exchange/*.gpx "$dir"/ 2>/dev/null || true ;;
    kml) cp "$fx"/exchange/*.kml "$dir"/ 2>/dev/null || true ;;
    lowrance) cp "$fx"/exchange/*.usr "$dir"/ 2>/dev/null || true ;;
    ozi) cp "$fx"/exchange/*.plt "$dir"/ 2>/dev/null || true ;;
    wpt_rte) cp "$fx"/exchange/*.wpt "$fx"/exchange/*.rte "$dir"/ 2>/dev/null || true ;;
    shapefile)
      local s="$fx/exchange/gis.osm_places_free_1"
      if [ -f "$s.shp" ]; then
        { cat "$s.shp"; printf '\n--qlr--\n'; cat "$s.shx"; printf '\n--qlr--\n'; cat "$s.dbf"; printf '\n--qlr--\n'; cat "$s.prj"; } > "$dir/osm_places"
      fi ;;
    nmea*|serial*) for f in "$fx"/nmea/*.log; do head -c 4096 "$f" > "$dir/$(basename "$f")"; done ;;
  esac
}

run_target() {
  local t=$1 seconds=$2
  local corpus=$corpus_root/$t seeds=$work/seeds/$t
  mkdir -p "$corpus" "$seeds" "$findings/$t"
  [ -d tests/data/fuzz-seeds/$t ] && cp tests/data/fuzz-seeds/$t/* "$seeds"/ 2>/dev/null || true
  seed_fixtures "$t" "$seeds"
  QLR_FUZZ_TARGET=$t QLR_FUZZ_SEEDS=$seeds "$fuzzer" >/dev/null 2>&1 || true
  local dict=() words=$t
  # A target that reads GPX another way shares its words.
  case $t in gpx_ahead) words=gpx ;; esac
  [ -f fuzz/dict/$words.dict ] && dict=(-dict=fuzz/dict/$words.dict)
  QLR_FUZZ_TARGET=$t "$fuzzer" "${common[@]}" "${dict[@]}" -max_total_time="$seconds" \
    -artifact_prefix="$findings/$t/" "$corpus" "$seeds" > "$work/logs/$t.log" 2>&1
}

if [ $ci -eq 1 ]; then
  left=$(( budget - (built - start) - 60 ))
  per=$(( left * cores / ${#targets[@]} ))
  [ $per -gt 60 ] && per=60
  [ $per -lt 15 ] && per=15
  # A check by hand before landing runs the same inputs longer: with the fixed seed, CI's run
  # is the beginning of it.
  [ -n "${QLR_FUZZ_CI_SECONDS:-}" ] && per=$QLR_FUZZ_CI_SECONDS
  echo "fuzz: budget ${budget}s, build took $((built - start))s, ${#targets[@]} targets on $cores cores, ${per}s each"
  # The stage must be able to fail: a planted fault is found and kept.
  mkdir -p "$findings/canary"
  if build-fuzz/bin/qlr-fuzz-canary -max_total_time=30 -artifact_prefix="$findings/canary/" >"$work/logs/canary.log" 2>&1 \
     || ! ls "$findings"/canary/crash-* >/dev/null 2>&1; then
    echo "fuzz: the canary's planted fault was not found: the stage cannot be trusted"
    exit 1
  fi
  rm -rf "$findings/canary"
else
  per=$(( minutes * 60 ))
  echo "fuzz: ${#targets[@]} target(s), ${minutes} min each, on $cores cores; corpus in $corpus_root"
fi

export -f run_target seed_fixtures
export fuzzer work findings corpus_root here
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$cores" -I{} bash -c "$(declare -p common); run_target {} $per" || status=$?

# The table: executions per second, coverage, corpus and findings per target.
printf '\n%-16s %10s %8s %8s %9s %s\n' target execs/s cov corpus peak_MB findings
found=0
failed=0
for t in "${targets[@]}"; do
  log=$work/logs/$t.log
  eps=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | head -1 | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  corp=$(grep -o 'corp: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  rss=$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$log" | head -1 | grep -o '[0-9]*$' || true)
  n=$(find "$findings/$t" -type f 2>/dev/null | wc -l)
  found=$((found + n))
  [ "$n" -gt 0 ] && failed=$((failed + 1))
  printf '%-16s %10s %8s %8s %9s %s\n' "$t" "${eps:--}" "${cov:--}" "${corp:--}" "${rss:--}" "$n"
done
echo "fuzz: $(( $(date +%s) - start ))s in all"
if [ $found -gt 0 ] || [ $status -ne 0 ]; then
  echo "fuzz: FINDINGS under $findings (logs in $work/logs):"
  find "$findings" -type f | head -20
  for t in "${targets[@]}"; do
    if [ -n "$(find "$findings/$t" -type f 2>/dev/null)" ]; then grep -m3 -E 'ERROR|SUMMARY|runtime error|broken' "$work/logs/$t.log" || true; fi
  done
  echo "fuzz: $(( ${#targets[@]} - failed )) passed, $failed failed"
  exit 1
fi
echo "fuzz: ${#targets[@]} passed, 0 failed"
