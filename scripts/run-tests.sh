#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of every build ./test made, JOBS at a time; status 1 if any failed.
#   scripts/run-tests.sh JOBS
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${1:?usage: scripts/run-tests.sh JOBS}
status=0
echo "== tests: release build"
ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 300 || status=1
echo "== tests: protocol and transport under the thread sanitizer"
ctest --test-dir build/tsan -j "$jobs" --output-on-failure --timeout 600 || status=1
echo "== tests: fuzzing the parsers of received bytes"
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure --timeout 120 || status=1
echo "== tests: address and undefined-behaviour sanitizers"
ctest --test-dir build/sanitize -j "$jobs" --output-on-failure --timeout 600 || status=1
exit $status
