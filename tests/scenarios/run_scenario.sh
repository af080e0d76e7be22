#!/usr/bin/env bash
# Runs one scenario on a fresh data folder.
#   run_scenario.sh APP SCRIPT [--fails-with TEXT] [app options...]
# With --fails-with the scenario must exit 1 and print TEXT.
set -u
app="$1"
script="$2"
shift 2
expect_fail=""
if [ "${1:-}" = "--fails-with" ]; then
    expect_fail="$2"
    shift 2
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
output="$("$app" --headless --seed 1 --data-dir "$data" --script "$script" "$@" 2>&1)"
code=$?
if [ -z "$expect_fail" ]; then
    [ $code -eq 0 ] || { echo "$output" | tail -n 40; echo "exit code $code"; }
    exit $code
fi
if [ $code -ne 1 ]; then
    echo "$output" | tail -n 40
    echo "expected exit code 1, got $code"
    exit 1
fi
if ! grep -qF -- "$expect_fail" <<<"$output"; then
    echo "$output" | tail -n 40
    echo "expected the output to contain: $expect_fail"
    exit 1
fi
exit 0
