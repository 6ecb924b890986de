#!/usr/bin/env bash
# Adds up the GoogleTest results that test programs run in shards wrote into
# the given folder (one XML file per shard), names every failed test and ends
# with one line "<label>: N passed, N failed, N skipped". Exits non-zero when a
# test failed or no result was found.
set -euo pipefail
folder="$1"
label="${2:-tests}"
shopt -s nullglob
files=("$folder"/*.xml)
if ((${#files[@]} == 0)); then
    echo "$label: no test results in $folder"
    exit 1
fi
awk -v label="$label" '
    /<testcase / {
        name = $0; sub(/.* name="/, "", name); sub(/".*/, "", name)
        suite = $0; sub(/.*classname="/, "", suite); sub(/".*/, "", suite)
        current = suite "." name; failed = 0
        if ($0 ~ /result="skipped"/) { skipped++; current = "" }
        else if ($0 !~ /status="run"/) { current = "" }
        else if ($0 ~ /\/>[[:space:]]*$/) { passed++; current = "" }
        next
    }
    /<failure / { if (current != "") failed = 1; next }
    /<\/testcase>/ {
        if (current != "") {
            if (failed) { nfailed++; print "failed: " current } else passed++
        }
        current = ""
    }
    END {
        printf "%s: %d passed, %d failed, %d skipped\n", label, passed, nfailed, skipped
        exit nfailed > 0
    }' "${files[@]}"
