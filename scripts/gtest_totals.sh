#!/usr/bin/env bash
# Adds up the results of a test run and ends with one line
# "<label>: N passed, N failed, N skipped", naming every failure above it.
# Exits non-zero when anything failed or no result was found.
#
#   gtest_totals.sh [--entries <listing>] [--ctest-log <log>] <results folder> [label] [report...]
#
# The results folder holds the GoogleTest XML files the test programs wrote,
# one per CTest entry, named after it (<entry>.xml, "/" as "_"); every test
# in them is counted. A report is a JUnit file of entries that each pass or
# fail as a whole: CTest's own (ctest --output-junit), which lists every
# entry it ran, or the fuzzers' (scripts/fuzz.sh). An entry with a results
# file is counted by its tests; one without is counted once. An entry that
# failed although its results name no failed test (a program that crashed,
# leaked, was stopped or timed out, writing no results, incomplete ones or
# all passed) is named and counted as failed, so that a failed run never ends
# with "0 failed"; where the test watchdog ended it, what hung is named (its
# line "[ TIMEOUT  ] <test or stretch> has run longer than <limit> s"). An
# entry whose results hold no test (a filter that selects none) ran no test
# and has failed, whatever its status.
#
# The listing of CTest's entries (ctest --show-only=json-v1) tells which
# entries write results (--gtest_output=xml:...): one of them that wrote none
# has failed whatever its status, as a program that ended early with status
# 0. CTest's own output (its console log) tells which entries it stopped at
# their time limit: they are said to have timed out.
set -euo pipefail
entries=/dev/null
ctest_log=/dev/null
while [ $# -gt 0 ]; do
    case "$1" in
        --entries) entries="$2"; shift 2 ;;
        --ctest-log) ctest_log="$2"; shift 2 ;;
        *) break ;;
    esac
done
folder="$1"
label="${2:-tests}"
reports=("${@:3}")
shopt -s nullglob
found=()
missing=0
for report in "${reports[@]}"; do
    if [ -f "$report" ]; then
        found+=("$(realpath "$report")")
    else
        echo "failed: the report $report was not written"
        missing=$((missing + 1))
    fi
done
# A report kept in the results folder is read as a report only.
results=()
for file in "$folder"/*.xml; do
    if [[ " ${found[*]} " != *" $(realpath "$file") "* ]]; then
        results+=("$file")
    fi
done
if ((${#results[@]} + ${#found[@]} == 0)); then
    echo "failed: no test results in $folder"
    echo "$label: 0 passed, $((missing + 1)) failed, 0 skipped"
    exit 1
fi
# The entries that write results, one name a line.
writers="$(mktemp)"
trap 'rm -f "$writers"' EXIT
if [ "$entries" != /dev/null ]; then
    jq -r '.tests[] | select(any(.command[]?; startswith("--gtest_output=xml:"))) | .name' \
        "$entries" > "$writers"
fi
awk -v label="$label" -v missing="$missing" '
    function unescape(text) {
        gsub(/&quot;/, "\"", text); gsub(/&apos;/, "\047", text)
        gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&amp;/, "\\&", text)
        return text
    }
    function attribute(line, key,    value) {
        if (!match(line, " " key "=\"[^\"]*\"")) return ""
        value = substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
        return unescape(value)
    }
    # The entry a GoogleTest results file belongs to: its name without the folder and ".xml".
    function entryOf(path) { sub(/.*\//, "", path); sub(/\.xml$/, "", path); return path }

    kind == "writers" { key = $0; gsub(/\//, "_", key); writes[key] = 1; next }

    # CTest says of an entry it stopped at its time limit
    #   "  7/10 Test  #7: <entry> .......***Timeout   1.01 sec".
    kind == "log" && /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .*\*\*\*Timeout/ {
        key = $0
        sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", key); sub(/ \.*\*\*\*Timeout.*$/, "", key)
        gsub(/\//, "_", key); timedOut[key] = 1
        next
    }

    kind == "results" && FNR == 1 { entry = entryOf(FILENAME); read[entry] = 1 }
    kind == "results" && /<testcase / { ran[entry]++ }

    # GoogleTest results: one <testcase> per test, a <failure> inside it for each failed check.
    kind == "results" && /<testcase / {
        current = attribute($0, "classname") "." attribute($0, "name"); failed = 0
        if ($0 ~ /result="skipped"/) { skipped++; current = "" }
        else if ($0 !~ /status="run"/) { current = "" }
        else if ($0 ~ /\/>[[:space:]]*$/) { passed++; current = "" }
        next
    }
    kind == "results" && /<failure / { if (current != "") failed = 1; next }
    kind == "results" && /<\/testcase>/ {
        if (current != "") {
            if (failed) { nfailed++; failedIn[entry]++; print "failed: " current " (" entry ")" }
            else passed++
        }
        current = ""
        next
    }

    # A report: one <testcase> per entry, its status "run" (passed), "fail", "notrun" (a
    # <skipped> says why: skipped on purpose, or a program that could not be started) or
    # "disabled"; the message of a <failure> says what failed.
    kind == "report" && /<testcase / {
        name = attribute($0, "name"); status = attribute($0, "status"); why = ""; hung = ""
        next
    }
    kind == "report" && /<(failure|skipped) / { why = attribute($0, "message"); next }
    # The line the test watchdog printed in the output of the entry.
    kind == "report" && /\[ TIMEOUT  \] / {
        hung = unescape($0); sub(/.*\[ TIMEOUT  \] /, "", hung); sub(/<\/system-out>.*/, "", hung)
        next
    }
    kind == "report" && /<\/testcase>/ {
        key = name; gsub(/\//, "_", key)
        if (status == "disabled" || (status == "notrun" && why ~ /^SKIP_/)) {
            if (!(key in read)) skipped++
        } else if ((key in read) && !ran[key] && !failedIn[key]) {
            nfailed++
            print "failed: " name " (" (hung != "" ? hung : "ran no test") ")"
        } else if (status == "run") {
            if (key in writes && !(key in read)) {
                nfailed++
                print "failed: " name " (it ended with success but wrote no test results)"
            } else if (!(key in read)) passed++
        } else if (!failedIn[key]) {
            nfailed++
            if (hung != "") state = hung
            else if (key in timedOut) state = "timed out"
            else if (status == "fail" && why != "") state = why
            else if (key in read) state = "its results name no failed test"
            else state = (why != "" ? why "; " : "") "it wrote no test results"
            print "failed: " name " (" state ")"
        }
        next
    }

    END {
        nfailed += missing
        printf "%s: %d passed, %d failed, %d skipped\n", label, passed, nfailed, skipped
        exit nfailed > 0
    }
' kind=writers "$writers" kind=log "$ctest_log" kind=results "${results[@]}" kind=report "${found[@]}"
