#!/usr/bin/env python3
"""Prints every line and branch of src/ that no test reached.

Usage: coverage_missing.py ROOT/ COVERAGE.lcov COVERAGE.txt

Lines come from the lcov export (llvm-cov merges the instantiations of a
template there); branches from the annotated source (`llvm-cov show
-show-branches=count`), which lists them per instantiation: a side counts as
taken when any instantiation takes it. Run by scripts/coverage.sh.
"""
import re
import sys

BRANCH = re.compile(r"Branch \((\d+):(\d+)\): \[True: ([^,]+), False: ([^\]]+)\]")


def missed_lines(root, lcov_path):
    counts = {}
    file = None
    for record in open(lcov_path):
        record = record.strip()
        if record.startswith("SF:"):
            file = record[3:].replace(root, "", 1)
        elif record.startswith("DA:"):
            number, count = record[3:].split(",")[:2]
            key = (file, int(number))
            counts[key] = counts.get(key, 0) + int(count)
    return ["line   %s:%d" % key for key, count in sorted(counts.items()) if count == 0]


def missed_branches(root, show_path):
    sides = {}
    file = None
    for text in open(show_path):
        if text.startswith("/") and text.rstrip().endswith(":"):
            file = text.rstrip()[:-1].replace(root, "", 1)
            continue
        found = BRANCH.search(text)
        if found:
            key = (file, int(found.group(1)), int(found.group(2)))
            taken = sides.get(key, (False, False))
            sides[key] = (taken[0] or found.group(3) != "0", taken[1] or found.group(4) != "0")
    missing = []
    for (file, line, column), (true_taken, false_taken) in sorted(sides.items()):
        for side, taken in (("true", true_taken), ("false", false_taken)):
            if not taken:
                missing.append("branch %s:%d:%d never %s" % (file, line, column, side))
    return missing


def main():
    root, lcov_path, show_path = sys.argv[1:]
    missing = missed_lines(root, lcov_path) + missed_branches(root, show_path)
    print("\n".join(missing) if missing else "nothing: every line and branch of src/ is reached")


if __name__ == "__main__":
    main()
