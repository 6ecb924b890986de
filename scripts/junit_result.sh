#!/usr/bin/env bash
# Writes the result of one check that passes or fails as a whole as a JUnit
# file, in the form CTest's report has, which scripts/gtest_totals.sh counts:
#
#   junit_result.sh <file> <name> [message]
#
# The check passed when no message is given; else it failed, and the message
# says how.
set -euo pipefail
file="$1"
name="$2"
message="${3:-}"
escape() {
    printf '%s' "$1" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g'
}
{
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<testsuite>'
    if [ -z "$message" ]; then
        echo "<testcase name=\"$(escape "$name")\" status=\"run\">"
    else
        echo "<testcase name=\"$(escape "$name")\" status=\"fail\">"
        echo "<failure message=\"$(escape "$message")\"/>"
    fi
    echo '</testcase>'
    echo '</testsuite>'
} > "$file"
