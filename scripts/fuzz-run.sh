#!/bin/sh
# Runs one fuzz target from build-fuzz/fuzz/ on a working copy of its seed corpus, with its
# dictionary when it has one, and prints "<target>: <executions> executions" at the end.
#   scripts/fuzz-run.sh TARGET SECONDS|-runs=N [WORKDIR]
# A crash leaves its input in WORKDIR (default /tmp/vantic-fuzz/TARGET) and fails the run.
set -e
cd "$(dirname "$0")/.."
target=$1 limit=$2 work=${3:-/tmp/vantic-fuzz/$1}
mkdir -p "$work/corpus"
[ -d "fuzz/corpus/$target" ] && cp -n "fuzz/corpus/$target"/* "$work/corpus/" 2>/dev/null || true
case $limit in -runs=*) bound=$limit ;; *) bound=-max_total_time=$limit ;; esac
dict=
[ -f "fuzz/$target.dict" ] && dict=-dict=fuzz/$target.dict
status=0
build-fuzz/fuzz/"$target" $bound $dict -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
echo "$target: ${runs:-0} executions"
[ $status -eq 0 ] || { grep -m5 -E "ERROR|SUMMARY|Test unit written" "$work/log" >&2; exit $status; }
