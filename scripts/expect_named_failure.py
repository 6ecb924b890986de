#!/usr/bin/env python3
"""Runs a check on a made fault and passes when the check both names the
fault and fails: a check that prints the right words but exits with success
would let the fault through a build, so its exit status counts as much as
its words.

    expect_named_failure.py <patterns> <command> [<argument>...]

<patterns> holds one regular expression a line, each of which some line of
the command's output must match; one written after a "!" no line may match.
Prints what is missing or found, or that the fault was named and the command
failed; exits with 1 unless both hold.
"""
import re
import subprocess
import sys


def main(arguments):
    with open(arguments[0], encoding="utf-8") as handle:
        patterns = [line.rstrip("\n") for line in handle if line.strip()]
    run = subprocess.run(arguments[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, check=False)
    print(run.stdout, end="")
    lines = run.stdout.splitlines()
    wanted = [p for p in patterns if not p.startswith("!")]
    unwanted = [p[1:] for p in patterns if p.startswith("!")]
    missing = [p for p in wanted if not any(re.search(p, line) for line in lines)]
    found = [p for p in unwanted if any(re.search(p, line) for line in lines)]
    for pattern in missing:
        print(f"no line of the output matches: {pattern}")
    for pattern in found:
        print(f"a line of the output matches what none may: {pattern}")
    if run.returncode == 0:
        print("the check exited with status 0 although it had a fault to name")
    if missing or found or run.returncode == 0:
        return 1
    print(f"the check named the fault and exited with status {run.returncode}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
