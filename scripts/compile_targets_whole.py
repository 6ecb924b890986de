#!/usr/bin/env python3
"""Compiles the batched sources of each target as one translation unit, in
the order of its list and reversed, and sets what the compiler finds beside
what the unity-name check (scripts/check_unity_names.py) says of the same
target: the check reads every source of a target as if all fell into one
batch, and this is the same batch made real.

    compile_targets_whole.py [--jobs N] <build folder> [<target>...]

The build folder is one configured with the unity build (it holds the lists
of each target's batched sources in unity_sources/ and the compile commands
in compile_commands.json); without targets, every listed target is
compiled. Only the compiler's front end runs (-fsyntax-only), warnings off:
a clash of two sources is an error there. Prints, for each target and
order, the errors' count and the names they quote, and whether the check
named each of those names; a target whose whole unit fails on a name the
check does not name is a fault of the check. Ends with the count of such
targets and exits with 1 when there is one. The named clashes that compile
are listed too: a function that silently takes another's call compiles.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import time

ERROR = re.compile(r"^(?P<file>[^:\s]+):(?P<line>\d+):\d+: error: (?P<text>.*)$")
QUOTED = re.compile(r"'([A-Za-z_][\w:]*)'")


def compile_command(build, target):
    """The compile command of the target's first batch, as a list, with its
    output and its source taken out."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as handle:
        entries = json.load(handle)
    marker = f"/CMakeFiles/{target}.dir/Unity/"
    for entry in entries:
        if marker in entry["file"]:
            words = shlex.split(entry["command"])
            kept = []
            skip = False
            for word in words:
                if skip:
                    skip = False
                    continue
                if word in ("-o", "-c"):
                    skip = True
                    continue
                kept.append(word)
            return kept, entry["directory"]
    return None, None


def whole(build, target, sources, order):
    """Compiles the sources as one unit in the order given; returns the
    errors' lines and the seconds it took."""
    folder = os.path.join(build, "whole_targets")
    os.makedirs(folder, exist_ok=True)
    unit = os.path.join(folder, f"{target}_{order}.cpp")
    with open(unit, "w", encoding="utf-8") as handle:
        handle.write("".join(f'#include "{source}"\n' for source in sources))
    command, directory = compile_command(build, target)
    if command is None:
        return None, 0.0
    start = time.monotonic()
    run = subprocess.run(command + ["-fsyntax-only", "-w", "-ferror-limit=0", unit],
                         cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, check=False)
    seconds = time.monotonic() - start
    errors = [line for line in run.stdout.splitlines() if ERROR.match(line)]
    if run.returncode != 0 and not errors:
        errors = [f"{unit}: the compiler failed without an error line"]
    return errors, seconds


def check_names(build, listing):
    """The names the unity-name check gives for the target of the list."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_unity_names.py")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    run = subprocess.run([sys.executable, script, "--headers", root, listing],
                         stdout=subprocess.PIPE, text=True, check=False)
    names = set()
    for line in run.stdout.splitlines():
        if ": " in line and not line[0].isdigit():
            names.add(line.split(": ", 1)[1].split(" ", 1)[0])
    return names


def main(arguments):
    jobs = 1
    if arguments[:1] == ["--jobs"]:
        jobs = int(arguments[1])
        arguments = arguments[2:]
    build = os.path.abspath(arguments[0])
    folder = os.path.join(build, "unity_sources")
    wanted = set(arguments[1:])
    lists = sorted(os.path.join(folder, name) for name in os.listdir(folder)
                   if not wanted or name[:-4] in wanted)
    work = []
    for listing in lists:
        with open(listing, encoding="utf-8") as handle:
            lines = [line.strip() for line in handle if line.strip()]
        target, sources = lines[0], lines[1:]
        work.append((listing, target, sources))
    faults = 0
    total = 0.0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = {(target, order): pool.submit(whole, build, target,
                                             sources if order == "forward" else sources[::-1],
                                             order)
                for _, target, sources in work for order in ("forward", "reversed")}
        for listing, target, sources in work:
            named = check_names(build, listing)
            failed_names = set()
            for order in ("forward", "reversed"):
                errors, seconds = runs[(target, order)].result()
                total += seconds
                if errors is None:
                    print(f"{target} {order}: no compile command found")
                    continue
                quoted = set()
                for line in errors:
                    quoted |= {name.split("::")[-1] for name in QUOTED.findall(line)}
                failed_names |= quoted
                print(f"{target} {order} ({len(sources)} sources, {seconds:.1f} s): "
                      f"{len(errors)} error(s)"
                      + (f", quoting {', '.join(sorted(quoted))}" if quoted else ""))
                for line in errors[:20]:
                    print(f"    {line}")
            unnamed = {name for name in failed_names
                       if not any(n.split("::")[-1] == name for n in named)}
            compiled_named = {n for n in named if n.split("::")[-1] not in failed_names}
            if failed_names and unnamed == failed_names:
                faults += 1
                print(f"{target}: the whole unit fails and the check names none of its names")
            elif unnamed:
                print(f"{target}: names in the errors the check does not name (they may follow "
                      f"from a named one): {', '.join(sorted(unnamed))}")
            if compiled_named:
                print(f"{target}: named by the check, no error in either order: "
                      f"{', '.join(sorted(compiled_named))}")
    print(f"{len(work)} target(s) compiled whole in both orders, {total:.0f} s of compiling; "
          f"{faults} whose whole unit fails where the check names none of its names")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
