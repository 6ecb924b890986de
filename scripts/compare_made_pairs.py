#!/usr/bin/env python3
"""Builds each made pair of sources of the unity-name check's table
(tests/unity/pairs) apart and as one batch, in both orders, and holds the
check's words against what the builds do: a pair whose batch fails to
compile or computes another result than the sources built apart must be
named by the check, in the words its named.txt gives (one regular
expression a line), and a pair whose builds agree must be named by none.

    compare_made_pairs.py <compiler> <pairs folder>

A pair is a folder holding first.cpp and second.cpp (the target's sources,
in list order), the headers they include, and, where a header's function is
defined outside the target, library.cpp; main.cpp of the pairs folder prints
the second source's PairResult(). Prints each pair's results and the check's
lines; exits with 1 when a pair's builds and the check disagree, or the
check's words miss a line of named.txt.
"""
import os
import re
import subprocess
import sys
import tempfile


def build_and_run(compiler, sources, folder, work, name):
    """Compiles and links the sources into one program and runs it: its
    output, or None with the compiler's first error where it fails."""
    program = os.path.join(work, name)
    run = subprocess.run([compiler, "-std=c++20", "-w", "-I", folder, "-o", program] + sources,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False)
    if run.returncode != 0:
        errors = [line for line in run.stdout.splitlines() if "error" in line]
        return None, errors[0] if errors else run.stdout.strip()
    result = subprocess.run([program], stdout=subprocess.PIPE, text=True, check=True)
    return result.stdout.strip(), ""


def compare(compiler, check, pairs, pair, work):
    folder = os.path.join(pairs, pair)
    first, second = os.path.join(folder, "first.cpp"), os.path.join(folder, "second.cpp")
    outside = [os.path.join(pairs, "main.cpp")]
    if os.path.exists(os.path.join(folder, "library.cpp")):
        outside.append(os.path.join(folder, "library.cpp"))
    apart, error = build_and_run(compiler, [first, second] + outside, folder, work, pair + "_apart")
    if apart is None:
        print(f"{pair}: the sources built apart do not build: {error}")
        return False
    differs = []
    for order, sources in (("forward", [first, second]), ("reversed", [second, first])):
        unit = os.path.join(work, f"{pair}_{order}.cpp")
        with open(unit, "w", encoding="utf-8") as handle:
            handle.write("".join(f'#include "{source}"\n' for source in sources))
        batched, error = build_and_run(compiler, [unit] + outside, folder, work, f"{pair}_{order}")
        if batched is None:
            differs.append(f"{order}: does not compile ({error})")
        elif batched != apart:
            differs.append(f"{order}: {batched} where apart {apart}")
    listing = os.path.join(work, f"{pair}.txt")
    with open(listing, "w", encoding="utf-8") as handle:
        handle.write(f"made_pair\n{first}\n{second}\n")
    run = subprocess.run([sys.executable, check, "--headers", folder, listing],
                         stdout=subprocess.PIPE, text=True, check=False)
    named = [line for line in run.stdout.splitlines() if line.startswith("made_pair: ")]
    with open(os.path.join(folder, "named.txt"), encoding="utf-8") as handle:
        patterns = [line.rstrip("\n") for line in handle if line.strip()]
    print(f"{pair}: apart {apart}; batched "
          + ("; ".join(differs) if differs else "the same in both orders"))
    for line in named:
        print(f"    {line}")
    sound = True
    if differs and (not named or run.returncode == 0):
        print(f"{pair}: the batch differs from the sources apart, and the check names nothing")
        sound = False
    if not differs and named:
        print(f"{pair}: the batch builds and computes as the sources apart, yet the check "
              f"names it")
        sound = False
    for pattern in patterns:
        if not any(re.search(pattern, line) for line in named):
            print(f"{pair}: no line of the check matches: {pattern}")
            sound = False
    return sound


def main(arguments):
    compiler, pairs = arguments[0], os.path.abspath(arguments[1])
    check = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_unity_names.py")
    names = sorted(d for d in os.listdir(pairs) if os.path.isdir(os.path.join(pairs, d)))
    unsound = []
    with tempfile.TemporaryDirectory() as work:
        for pair in names:
            if not compare(compiler, check, pairs, pair, work):
                unsound.append(pair)
    print(f"{len(names)} made pair(s), {len(unsound)} where the builds and the check disagree"
          + (f": {', '.join(unsound)}" if unsound else ""))
    return 1 if unsound else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
