#!/usr/bin/env python3
"""Prints the ratio tables of one benchmark run.

Usage:
  bench_draw   --benchmark_repetitions=5 --benchmark_format=json > draw.json
  bench_canvas --benchmark_repetitions=5 --benchmark_format=json > canvas.json
  python3 bench/ratios.py draw.json canvas.json

Medians of the repetitions are used. Sort ratios are shown raw (the input
restore copy included on both sides) and net (the `copyOnly` time at the
same n taken off both sides).
"""
import json
import sys


def medians(path):
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") == "median":
            out[b.get("run_name", b["name"])] = b["real_time"]
    return out


def draw_table(t):
    sizes = [64, 1000, 4096, 10000, 100000]
    shapes = ["random", "layers", "sorted", "swaps", "reversed"]
    print("| n | " + " | ".join(shapes) + " |")
    print("|---|" + "---|" * len(shapes))
    for n in sizes:
        copy = t[f"copyOnly/{n}"]
        cells = []
        for shape in shapes:
            ours, ref = t[f"queueSort/{shape}/{n}"], t[f"stdStableSort/{shape}/{n}"]
            cells.append(f"{ours / ref:.3f} / {(ours - copy) / (ref - copy):.3f}")
        print(f"| {n:,} | " + " | ".join(cells) + " |")


def canvas_table(t):
    print("| n | literal / random tree | random tree / flat | chain / flat |")
    print("|---|---|---|---|")
    for n in [1000, 10000, 20000, 100000]:
        flat, tree, chain = (t[f"BM_Layout/{s}/{n}"] for s in ("flat", "random_tree", "chain"))
        literal = t.get(f"BM_Layout/literal_random_tree/{n}")
        speedup = f"{literal / tree:.0f}x" if literal else "-"
        print(f"| {n:,} | {speedup} | {tree / flat:.2f} | {chain / flat:.2f} |")
    print()
    print("| lookup, n | findElement | literal scan |")
    print("|---|---|---|")
    for n in [1000, 100000]:
        print(f"| {n:,} dense ids | {t[f'BM_FindElement/dense_ids/{n}']:.1f} ns"
              f" | {t[f'BM_FindElement/literal_dense_ids/{n}']:.1f} ns |")
        print(f"| {n:,} ids with gaps | {t[f'BM_FindElement/ids_with_gaps/{n}']:.1f} ns | |")


for path in sys.argv[1:]:
    t = medians(path)
    if any(k.startswith("queueSort") for k in t):
        draw_table(t)
    if any(k.startswith("BM_Layout") for k in t):
        canvas_table(t)
    print()
