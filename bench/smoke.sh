#!/usr/bin/env bash
# A short run of a benchmark: it must end by itself with status 0 and print every figure line
# given. The numbers and the targets are not judged; a benchmark that no longer starts is.
#
#   smoke.sh PROGRAM [OPTION...] -- LINE-PATTERN...
#
# Each pattern (an extended regular expression) must match a whole line of the output.
set -u
command=()
while (($#)) && [[ $1 != -- ]]; do
    command+=("$1")
    shift
done
if ((${#command[@]} == 0 || $# < 2)); then
    echo "usage: $0 PROGRAM [OPTION...] -- LINE-PATTERN..." >&2
    exit 2
fi
shift

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"${command[@]}" >"$output"
status=$?
cat "$output"
if ((status != 0)); then
    echo "smoke: ${command[0]} ended with status $status" >&2
    exit 1
fi
missing=0
for pattern in "$@"; do
    if ! grep -Eqx -- "$pattern" "$output"; then
        echo "smoke: no line matches: $pattern" >&2
        missing=1
    fi
done
exit $missing
