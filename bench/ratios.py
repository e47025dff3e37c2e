#!/usr/bin/env python3
"""Prints the ratio tables of one benchmark run, or of a before and an after run.

Usage:
  python3 bench/ratios.py draw.json canvas.json
  python3 bench/ratios.py --before before_draw.json before_canvas.json -- draw.json canvas.json

The JSON files are Google Benchmark output (`--benchmark_format=json`, with
`--benchmark_repetitions`); bench/compare.sh writes both sets. Medians of the
repetitions are used. Sort times are net: the key rewrite before every call
(`refill` at the same n) is taken off every side. Each cell is the queue's
sort divided by the peer; below 1 the queue is faster.
"""
import json
import sys

SORT_SIZES = [64, 256, 1000, 4096, 10000, 100000]
SORT_SHAPES = ["random", "layers", "sorted", "reversed"]
PEERS = [("stdStableSort", "std::stable_sort"), ("flatStableSort", "flat_stable_sort"),
         ("spinSort", "spinsort"), ("pairsGather", "pairs + gather")]
LAYOUT_SIZES = [1000, 20000, 100000, 1000000]
GAPPED = ["few_gaps", "small_gaps", "large_gaps"]


NS_PER = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(paths):
    """Median real time per benchmark, in nanoseconds."""
    out = {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("aggregate_name", "median") == "median":
                out[b.get("run_name", b["name"])] = b["real_time"] * NS_PER[b.get("time_unit", "ns")]
    return out


def net_sort(t, shape, n, name="queueSort"):
    return t[f"{name}/{shape}/{n}"] - t[f"refill/{n}"]


def draw_tables(t, before):
    for shape in SORT_SHAPES:
        print(f"{shape}:")
        print()
        head = "| n |"
        if before:
            head += " before, ns | after, ns | before ÷ stable_sort | after ÷ stable_sort |"
            peers = PEERS[1:]
        else:
            head += " queue sort, ns | ÷ std::stable_sort |"
            peers = PEERS[1:]
        head += "".join(f" ÷ {label} |" for _, label in peers) + " memcpy ÷ queue sort |"
        print(head)
        print("|---|" + "---|" * (head.count("|") - 2))
        for n in SORT_SIZES:
            ours = net_sort(t, shape, n)
            stable = net_sort(t, shape, n, "stdStableSort")
            cells = []
            if before:
                was = net_sort(before, shape, n)
                cells += [f"{was:,.0f}", f"{ours:,.0f}",
                          f"{was / net_sort(before, shape, n, 'stdStableSort'):.3f}", f"{ours / stable:.3f}"]
            else:
                cells += [f"{ours:,.0f}", f"{ours / stable:.3f}"]
            for name, _ in peers:
                cells.append(f"{ours / net_sort(t, shape, n, name):.3f}")
            cells.append(f"{(t[f'memcpy/{n}'] - t[f'refill/{n}']) / ours:.3f}")
            print(f"| {n:,} | " + " | ".join(cells) + " |")
        print()


def layout_ratio(t, a, b, n):
    x, y = t.get(f"BM_Layout/{a}/{n}"), t.get(f"BM_Layout/{b}/{n}")
    return f"{x / y:.2f}" if x and y else ""


def canvas_tables(t, before):
    print("Layout pass:")
    print()
    cols = [("flat ÷ floor", "flat", "floor_flat"), ("tree ÷ floor", "random_tree", "floor_random_tree"),
            ("tree ÷ flat", "random_tree", "flat"), ("literal ÷ tree", "literal_random_tree", "random_tree"),
            ("shuffled ÷ literal shuffled", "shuffled", "literal_shuffled")]
    cols += [(f"{g.replace('_', ' ')} ÷ floor", g, f"floor_{g}") for g in GAPPED]
    print("| n | " + " | ".join(c[0] + (", before / after" if before else "") for c in cols) + " |")
    print("|---|" + "---|" * len(cols))
    for n in LAYOUT_SIZES:
        cells = []
        for _, a, b in cols:
            now = layout_ratio(t, a, b, n)
            cells.append(f"{layout_ratio(before, a, b, n) or '-'} / {now or '-'}" if before else now)
        print(f"| {n:,} | " + " | ".join(cells) + " |")
    print()
    print("Nanoseconds per element:")
    print()
    shapes = ["flat", "floor_flat", "random_tree", "floor_random_tree"] + GAPPED
    print("| n | " + " | ".join(s + (", before / after" if before else "") for s in shapes) + " |")
    print("|---|" + "---|" * len(shapes))
    for n in LAYOUT_SIZES:
        def per(table, s):
            v = table.get(f"BM_Layout/{s}/{n}")
            return f"{v / n:.2f}" if v else "-"
        cells = [f"{per(before, s)} / {per(t, s)}" if before else per(t, s) for s in shapes]
        print(f"| {n:,} | " + " | ".join(cells) + " |")
    print()
    for n in [1000, 100000]:
        move = t[f"BM_MouseMove/{n}"] / t[f"BM_MouseMovePlainScan/{n}"]
        find = t[f"BM_FindElement/library/{n}"] / t[f"BM_FindElement/find_if/{n}"]
        print(f"n = {n:,}: mouse_move ÷ backward scan {move:.2f}, findElement ÷ find_if {find:.2f}")
    print()


def main(argv):
    before_paths, after_paths = [], argv
    if argv and argv[0] == "--before":
        split = argv.index("--")
        before_paths, after_paths = argv[1:split], argv[split + 1:]
    before = medians(before_paths) if before_paths else None
    t = medians(after_paths)
    if any(k.startswith("queueSort") for k in t):
        draw_tables(t, before)
    if any(k.startswith("BM_Layout") for k in t):
        canvas_tables(t, before)


if __name__ == "__main__":
    main(sys.argv[1:])
