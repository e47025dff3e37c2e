#!/usr/bin/env python3
"""Prints the ratio tables of one benchmark run.

Usage:
  bench_draw   --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
               --benchmark_format=json > draw.json
  bench_canvas --benchmark_repetitions=5 --benchmark_format=json > canvas.json
  python3 bench/ratios.py draw.json canvas.json

Medians of the repetitions are used. Sort times are net: the key rewrite
before every call (`refill` at the same n) is taken off every side. Each
cell is the queue's sort divided by the peer; below 1 the queue is faster.
"""
import json
import sys

SORT_SIZES = [64, 256, 1000, 4096, 10000, 100000]
SORT_SHAPES = ["random", "layers", "sorted", "reversed"]
PEERS = [("stdStableSort", "std::stable_sort"), ("flatStableSort", "flat_stable_sort"),
         ("spinSort", "spinsort"), ("pairsGather", "pairs + gather")]


def medians(path):
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") == "median":
            out[b.get("run_name", b["name"])] = b["real_time"]
    return out


def draw_table(t):
    for shape in SORT_SHAPES:
        print(f"{shape}:")
        print()
        print("| n | queue sort, ns | " + " | ".join(f"÷ {label}" for _, label in PEERS)
              + " | memcpy ÷ queue sort |")
        print("|---|---|" + "---|" * (len(PEERS) + 1))
        for n in SORT_SIZES:
            refill = t[f"refill/{n}"]
            ours = t[f"queueSort/{shape}/{n}"] - refill
            cells = [f"{ours:,.0f}"]
            for name, _ in PEERS:
                cells.append(f"{ours / (t[f'{name}/{shape}/{n}'] - refill):.3f}")
            cells.append(f"{(t[f'memcpy/{n}'] - refill) / ours:.3f}")
            print(f"| {n:,} | " + " | ".join(cells) + " |")
        print()


def canvas_table(t):
    print("| n | flat / floor | tree / floor | tree / flat | literal / tree | shuffled / literal |")
    print("|---|---|---|---|---|---|")
    for n in [1000, 20000, 100000, 1000000]:
        def g(s):
            return t.get(f"BM_Layout/{s}/{n}")

        def r(a, b):
            return f"{g(a) / g(b):.2f}" if g(a) and g(b) else "-"

        print(f"| {n:,} | {r('flat', 'floor_flat')} | {r('random_tree', 'floor_random_tree')}"
              f" | {r('random_tree', 'flat')} | {r('literal_random_tree', 'random_tree')}"
              f" | {r('shuffled', 'literal_shuffled')} |")
    print()
    for n in [1000, 100000]:
        move = t[f"BM_MouseMove/{n}"] / t[f"BM_MouseMovePlainScan/{n}"]
        find = t[f"BM_FindElement/library/{n}"] / t[f"BM_FindElement/find_if/{n}"]
        print(f"n = {n:,}: mouse_move / backward scan {move:.2f}, findElement / find_if {find:.2f}")


for path in sys.argv[1:]:
    t = medians(path)
    if any(k.startswith("queueSort") for k in t):
        draw_table(t)
    if any(k.startswith("BM_Layout") for k in t):
        canvas_table(t)
    print()
