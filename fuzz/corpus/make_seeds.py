#!/usr/bin/env python3
"""Writes the hand-made seed inputs of fuzz/corpus/<target>/.

Each seed is a short scripted call sequence in the byte encoding of the
target (see FuzzInput in fuzz/support/fuzz_input.hpp and the Op enums of
fuzz/targets/*.cpp; keep the opcode tables below in step with them). The
fuzzers start from these and mutate them; the replay tests run them as they
are. Run from anywhere: python3 fuzz/corpus/make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# ---- value encodings (FuzzInput) ---------------------------------------------

SPECIAL = {0.0: 0, "-0": 1, 1.0: 2, -1.0: 3, 0.5: 4, 2.0: 5, 0.1: 6, 0.3: 7, 100.0: 8, 800.0: 9,
           600.0: 10, 1e10: 11, -1e10: 12, 1e16: 13, "2^52": 14, "denorm_min": 15, "min": 16,
           "max": 17, "lowest": 18, "inf": 19, "-inf": 20, "nan": 21, "-nan": 22, "below_half": 23}


def d(value):
    """anyDouble: a special, a multiple of 5 in [-640, 635], a quarter, or raw bits."""
    if isinstance(value, str):
        return bytes([SPECIAL[value]])
    v = float(value)
    if v % 5 == 0 and -640 <= v <= 635:
        return bytes([100, int(v) // 5 & 0xFF])
    if (v * 4).is_integer() and -128 <= v * 4 <= 127:
        return bytes([180, int(v * 4) & 0xFF])
    if v in SPECIAL:
        return bytes([SPECIAL[v]])
    return bytes([255]) + struct.pack("<d", v)


def f32(value):
    """anyFloat: a special, an eighth in [-16, 15.875], or raw bits."""
    specials = {0.0: 0, 1.0: 2, -1.0: 3, 0.5: 4, 2.0: 5}
    if value in specials:
        return bytes([specials[value]])
    if float(value * 8) == int(value * 8) and -128 <= value * 8 <= 127:
        return bytes([100, int(value * 8) & 0xFF])
    return bytes([255]) + struct.pack("<f", value)


def order(value):
    """anyOrder: 0..3 in one byte, a signed byte, an extreme, or raw bits."""
    extremes = {-2**31: 0, -2**31 + 1: 1, 2**31 - 2: 2, 2**31 - 1: 3}
    if 0 <= value <= 3:
        return bytes([value])
    if -128 <= value <= 127:
        return bytes([128, value & 0xFF])
    if value in extremes:
        return bytes([200, extremes[value]])
    return bytes([255]) + struct.pack("<i", value)


def ident(value):
    """anyId: 0..15 in one byte, the largest ids, or raw bits."""
    if 0 <= value < 16:
        return bytes([value])
    top = 2**64 - 1
    if top - 3 <= value <= top:
        return bytes([160, top - value])
    return bytes([255]) + struct.pack("<Q", value)


def u8(*values):
    return bytes(values)


def u16(value):
    return struct.pack("<H", value)


def u32(value):
    return struct.pack("<I", value)


def write(target, name, data):
    directory = os.path.join(HERE, target)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name), "wb") as out:
        out.write(data)


# ---- canvas --------------------------------------------------------------------

(C_CREATE, C_CHILD, C_BULK, C_FIND, C_TRANSFORM, C_FLAG, C_RECT, C_STATE, C_OTHER, C_NEXT_ID, C_LAYOUT,
 C_INPUT, C_FAIL, C_VIEWPORT, C_ROUTING, C_REINIT, C_MATH, C_WRITE_ID) = range(18)
C_RAISE = C_NEXT_ID  # writeNextId modes 0 to 3 raise it
DEFAULT_VIEWPORT = u8(1)  # readViewport: flag set -> (0, 0, 800, 600)
MOVE, DOWN, UP, KEY_DOWN, KEY_UP, SCROLL, TOUCH = range(7)


def c_create(name=1):
    return u8(C_CREATE, name)


def c_child(parent_mode, *parent_bytes, name=3):
    # readId modes: 0 element by index, 1 zero, 2 next_id, 3 next_id + k,
    # 4 next_id - 1 - k, 5 anyId.
    return u8(C_CHILD, parent_mode, *parent_bytes, name)


def c_reachable(index):
    return u8(C_FLAG, index, 3, 1)  # all three flags on


def c_rect(index, left, top, right, bottom):
    return u8(C_RECT, index) + d(left) + d(top) + d(right) + d(bottom)


def c_event(kind, x=0.0, y=0.0):
    # Position mode 0 (free), then x, y, button, key, delta.
    return u8(C_INPUT, kind, 0) + d(x) + d(y) + u32(1) + u32(0) + d(0.0)


def c_event_on(kind, index, xi, yi):
    # Position on element `index`: xi, yi pick left/right/centre, top/bottom/centre.
    return u8(C_INPUT, kind, 1, index, xi, yi) + u32(0) + u32(0) + d(0.0)


def c_transform(index, field, value):
    # Fields: anchors l t r b, offsets l t r b, pivot x y, rotation, scale x y.
    return u8(C_TRANSFORM, index, field) + d(value)


def canvas_seeds():
    click = (DEFAULT_VIEWPORT + c_create() + c_reachable(0) + c_rect(0, 100, 100, 300, 150)
             + c_event(MOVE, 150, 120) + c_event(DOWN, 150, 120) + c_event(UP, 150, 120)
             + c_event(DOWN, 0, 0) + c_event(UP, 400, 400) + c_event(MOVE, 400, 400)
             + c_event(KEY_DOWN, 150, 120) + c_event(SCROLL, 150, 120) + c_event(TOUCH, 150, 120))
    write("canvas", "click_road", click)

    overlap = (DEFAULT_VIEWPORT + c_create() + c_create() + c_create()
               + c_reachable(0) + c_reachable(1) + c_reachable(2)
               + c_rect(0, 0, 0, 100, 100) + c_rect(1, 50, 50, 150, 150) + c_rect(2, 200, 200, 210, 210)
               + c_event(MOVE, 75, 75) + c_event(DOWN) + c_event(MOVE, 205, 205) + c_event(UP, 75, 75)
               + c_event_on(MOVE, 1, 1, 1) + c_event_on(MOVE, 0, 0, 0) + c_event_on(UP, 2, 2, 2)
               + u8(C_STATE, 1, 3) + c_event(MOVE, 500, 500) + u8(C_STATE, 2, 4)
               + c_event_on(MOVE, 2, 2, 2) + c_event(MOVE, "nan", 5) + c_event(MOVE, "inf", "-inf"))
    write("canvas", "overlap_and_states", overlap)

    stretch = [(0, 0.0), (1, 0.0), (2, 1.0), (3, 1.0)]
    layout = DEFAULT_VIEWPORT + c_create() + c_child(0, 0) + c_child(0, 1)  # root, child, grandchild
    for field, value in stretch:
        layout += c_transform(0, field, value)
    layout += c_transform(1, 4, 10) + c_transform(1, 5, 10) + c_transform(1, 6, -10) + c_transform(1, 7, -10)
    layout += c_transform(2, 0, 0.5) + c_transform(2, 2, 0.5) + c_transform(2, 10, 0.5) + c_transform(2, 11, 2)
    layout += c_child(3, 1) + c_child(2) + c_child(1) + c_child(5, 255) + struct.pack("<Q", 99)
    layout += u8(C_LAYOUT) + u8(C_LAYOUT) + c_event_on(MOVE, 2, 2, 2)
    layout += u8(C_VIEWPORT) + d("nan") + u8(0) + u8(C_LAYOUT)
    layout += u8(C_VIEWPORT) + d("inf") + u8(2) + u8(C_LAYOUT)
    layout += u8(C_MATH) + d(0.5) * 4 + d(-50) + d(-25) + d(50) + d(25) + d(0.5) * 2 + d(0.1) + d(2) * 2
    layout += u8(3) + d(0) + d(0) + d(800) + d(600) + d(3) + d(0.1) + d(0) + d(1) + d(1.0)
    write("canvas", "layout_hierarchy", layout)

    # Failed creates use up ids; the first create failing leaves no element 1.
    failing = (DEFAULT_VIEWPORT + u8(C_FAIL, 0) + c_create() + c_create() + c_create()
               + u8(C_FAIL, 1) + c_child(1) + c_child(0, 0) + c_child(0, 1)
               + u8(C_FAIL, 4) + c_create() + c_child(2) + u8(C_FAIL, 5)
               + u8(C_BULK, 63, 0x00) + u8(C_FAIL, 3) + u8(C_BULK, 40, 0x55)
               + u8(C_LAYOUT) + u8(C_FIND, 1) + u8(C_FIND, 4, 0) + u8(C_FIND, 0, 3)
               + u8(C_REINIT, 0) + d(-10) + d(-10) + d(10) + d(10) + c_create() + u8(C_LAYOUT))
    write("canvas", "failing_creates", failing)

    # Gaps in the ids, ids near the top, lookups of every kind.
    gaps = DEFAULT_VIEWPORT + u8(C_BULK, 63, 0xFF) + u8(C_BULK, 63, 0xCC) + u8(C_RAISE, 0, 15)
    gaps += u8(C_BULK, 31, 0x3C) + u8(C_RAISE, 2, 40) + u8(C_BULK, 15, 0xF0)
    for index in (0, 7, 50, 100, 150):
        gaps += u8(C_FIND, 0, index)
    gaps += u8(C_FIND, 2) + u8(C_FIND, 3, 2) + u8(C_FIND, 4, 1) + u8(C_FIND, 5, 160, 0)
    gaps += u8(C_RAISE, 1, 3) + c_create() + c_child(2) + c_create() + u8(C_FIND, 4, 0) + u8(C_FIND, 5, 160, 1)
    gaps += u8(C_LAYOUT) + u8(C_ROUTING, 1, 5, 160, 1) + c_event(DOWN) + u8(C_ROUTING, 0, 3, 3) + c_event(UP)
    write("canvas", "id_gaps_and_lookups", gaps)

    # Ids the host rewrites: renamed with their parents (out of order, the
    # tree kept), reversed, folded onto a few values, one taking another's.
    renamed = DEFAULT_VIEWPORT + c_create() + u8(C_BULK, 40, 0x5A)
    for index in (0, 1, 5, 9, 20):
        for field, value in stretch:
            renamed += c_transform(index, field, value)
        renamed += c_transform(index, 4, 3) + c_transform(index, 7, -2)
    renamed += u8(C_LAYOUT) + u8(C_WRITE_ID, 5) + struct.pack("<Q", 0x9E3779B97F4A7C15) + u8(C_LAYOUT)
    renamed += u8(C_FIND, 0, 3) + u8(C_FIND, 0, 30) + u8(C_LAYOUT)
    renamed += u8(C_WRITE_ID, 3) + u8(C_LAYOUT) + u8(C_FIND, 0, 7)
    renamed += u8(C_WRITE_ID, 4, 3, 1) + u8(C_LAYOUT) + u8(C_FIND, 1) + u8(C_FIND, 5, 2)
    renamed += u8(C_WRITE_ID, 0, 4, 2) + u8(C_WRITE_ID, 0, 6, 5, 200) + u8(C_LAYOUT)
    renamed += c_reachable(3) + c_reachable(6) + c_event_on(MOVE, 3, 2, 2) + c_event(DOWN)
    renamed += c_event_on(UP, 6, 2, 2) + c_event_on(MOVE, 6, 2, 2)
    write("canvas", "host_ids_renamed", renamed)

    # A lowered next_id hands ids out again, 0 among them; duplicates then
    # meet in lookups, in the pass and in routing.
    lowered = DEFAULT_VIEWPORT + c_create() + c_create() + c_child(0, 1)
    lowered += u8(C_NEXT_ID, 5, 1) + c_create() + c_child(0, 2) + u8(C_NEXT_ID, 5, 0) + c_create() + c_child(1)
    lowered += u8(C_NEXT_ID, 4, 1) + c_create() + u8(C_NEXT_ID, 6, 0, 1) + c_child(0, 0)
    for index in range(4):
        lowered += c_reachable(index) + c_rect(index, 10 * index, 0, 10 * index + 50, 50)
    lowered += c_transform(2, 2, 1.0) + c_transform(2, 3, 1.0) + u8(C_LAYOUT) + u8(C_LAYOUT)
    lowered += u8(C_FIND, 1) + u8(C_FIND, 0, 4) + u8(C_FIND, 0, 5) + u8(C_FIND, 4, 0)
    lowered += c_event(MOVE, 45, 25) + c_event(DOWN) + c_event(UP, 5, 5) + c_event(MOVE, 15, 5)
    lowered += u8(C_WRITE_ID, 1, 1, 3) + c_event_on(MOVE, 3, 2, 2) + c_event(DOWN) + c_event(UP, 500, 500)
    lowered += u8(C_NEXT_ID, 7) + c_create() + u8(C_LAYOUT)
    write("canvas", "lowered_next_id", lowered)


# ---- draw: the queue and the sort -----------------------------------------------

(D_PUSH, D_QUAD, D_LINE, D_BULK, D_CLEAR, D_SORT, D_WRITE_ORDER, D_FAIL, D_REINIT, D_ROUND,
 D_COLOR) = range(11)


def d_line(order_value, x=0.0):
    return u8(D_LINE) + d(x) + d(0.0) + d(100) + d(100) + d(2.0) + f32(1.0) * 4 + order(order_value)


def d_quad(order_value, blend=0):
    return (u8(D_QUAD) + d(10) + d(20) + d(100) + d(50) + f32(1.0) * 4 + u32(1)
            + d(0.0) + d(0.0) + d(1.0) + d(1.0) + order(order_value) + u8(blend))


def d_bulk(count_low, shift, pattern, parameter, seed):
    # n = (count_low + 1) << shift, for shift 0 to 2: up to 1,024 commands
    # (the byte's trailing one bits are the shift).
    return u8(D_BULK, count_low, (1 << shift) - 1, pattern, parameter) + u32(seed)


def queue_seeds():
    write("queue", "three_lines", d_line(10) + d_line(0) + d_line(5) + u8(D_SORT) + u8(D_SORT))
    write("queue", "stable_ties", d_quad(1) + d_quad(0, 2) + d_quad(1, 3) + u8(D_SORT)
          + d_line(1) + d_line(0) + u8(D_SORT) + u8(D_CLEAR) + d_line(3) + u8(D_SORT))
    write("queue", "extreme_orders", d_line(3) + d_line(-1) + d_line(2**31 - 1) + d_line(-2**31) + d_line(0)
          + u8(D_SORT) + u8(D_WRITE_ORDER) + u32(2) + order(-2**31) + u8(D_SORT))
    # Every bulk pattern at the largest bulk push, and nearly all one order,
    # the lowest or the highest.
    patterns = b""
    for pattern in range(10):
        patterns += d_bulk(255, 2, pattern, 5, 1000 + pattern) + u8(D_SORT) + u8(D_CLEAR)
    patterns += d_bulk(255, 2, 0, 0x81, 9) + u8(D_SORT) + u8(D_CLEAR)
    patterns += d_bulk(255, 2, 0, 0xC1, 10) + u8(D_SORT) + u8(D_CLEAR)
    patterns += d_bulk(200, 1, 0, 3, 7) + d_bulk(255, 2, 2, 1, 8) + u8(D_SORT)
    write("queue", "patterns", patterns)
    # Past one chunk of the queue's sort (7,936 commands): a two-way merge,
    # with a host write into the sorted queue; ascending blocks of 4,096
    # (sorted chunks inside unsorted input); a full queue of 16,384, a
    # four-way merge. Kept apart (queue_large/, replayed by CTest only): the
    # fuzzer would spend most of its time on their mutations, which fill the
    # queue too, while fuzz_sort drives the same merges far faster.
    write("queue_large", "two_way_merge", d_bulk(255, 2, 3, 0, 21) * 9 + u8(D_SORT)
          + u8(D_WRITE_ORDER) + u32(5000) + order(-5) + u8(D_SORT))
    write("queue_large", "sorted_blocks", d_bulk(255, 2, 8, 12, 3) * 12 + u8(D_SORT))
    write("queue_large", "four_way_merge", d_bulk(255, 2, 7, 0, 22) * 16 + u8(D_SORT))
    failing = (u8(D_FAIL, 0) + d_line(1) + d_line(2) + u8(D_FAIL, 2) + d_bulk(99, 1, 0, 2, 5)
               + u8(D_FAIL, 4) + d_line(3) + d_bulk(9, 0, 1, 0, 1) + u8(D_FAIL, 5) + d_line(4)
               + u8(D_SORT) + u8(D_CLEAR) + u8(D_FAIL, 0) + d_line(5) + u8(D_REINIT) + d_line(6))
    write("queue", "failing_pushes", failing)
    maths = b""
    for coord, scale in ((5.0, 1.0), (5.3, 2.0), (1.25, 2.0), (-1.25, 2.0), (0.25, 2.0), (5.0, 0.5),
                         (8.0, 0.5), ("below_half", 1.0), (1.25, -2.0), (1.0, 0.0), ("nan", 1.0), ("inf", 2.0)):
        maths += u8(D_ROUND) + d(coord) + d(scale)
    maths += u8(D_COLOR) + f32(0.0) * 3 + f32(1.0) + f32(1.0) * 4 + f32(0.5)
    maths += u8(D_COLOR) + f32(0.0) * 4 + f32(1.0) * 4 + f32(2.0)
    write("queue", "round_and_colors", maths)


S_APPEND, S_SORT_ALL, S_SORT_RANGE, S_WRITE_KEY, S_REVERSE, S_CLEAR = range(6)
# The key shapes of an append (fuzz_sort.cpp), by number.
SORT_SHAPES = ("few", "ascending_runs", "descending_runs", "any", "sawtooth", "nearly_ascending", "extremes",
               "byte", "ascending_blocks", "far_out_of_place", "span", "up_down", "one_byte", "descending_blocks")


def s_append(n, shape, parameter=5, seed=1):
    # n = (low + 1) << shift, for shift 0 to 6: up to 16,384 keys (the byte's
    # trailing one bits are the shift); larger n as several appends.
    data = b""
    while n > 16384:
        data += s_append(16384, shape, parameter, seed)
        n -= 16384
        seed += 1
    for shift in range(7):
        if n % (1 << shift) == 0 and 1 <= n >> shift <= 256:
            return data + u8(S_APPEND, (n >> shift) - 1, (1 << shift) - 1, shape, parameter) + u32(seed)
    raise ValueError(n)


def s_range(op, first, count):
    return u8(op) + u16(first) + u16(count)


def sort_seeds():
    # The sort over a 6 KiB buffer: chunks of up to 512 records (up to 256 by
    # a counting pass or a packed sort, more by radix passes), two-way merges
    # up to 1,024, four-way merges up to 10,816, then three two-way merges,
    # and a two-way merge over 19,584 records is split. One seed per size
    # class and shape, each sorting twice (the second time sorted input), so
    # that the seeds keep reaching every path when the sort's own thresholds
    # move a little.
    classes = {"small": (3, 100, 256), "chunk": (300, 512), "two_way": (640, 1000),
               "four_way": (4992, 10752), "four_way_as_two_way": (12032, 16384)}
    variants = {0: (5, 0x81, 0xC3), 10: (5, 8, 12, 31)}
    for name, sizes in classes.items():
        for shape, shape_name in enumerate(SORT_SHAPES):
            for parameter in variants.get(shape, (5,)):
                data = b""
                for n in sizes:
                    data += s_append(n, shape, parameter, 100 + shape) + u8(S_SORT_ALL, S_SORT_ALL, S_CLEAR)
                suffix = "" if parameter == 5 else "_%d" % parameter
                write("sort", "%s_%s%s" % (name, shape_name, suffix), data)
    # Merges too large for the buffer are split by a rotation: random keys,
    # ascending input beside random input (uneven runs once the ends are
    # trimmed), and few distinct keys.
    write("sort", "split_any", s_append(32768, 3, 0, 7) + u8(S_SORT_ALL))
    write("sort", "split_uneven", s_append(12288, 1, 3) + s_append(16384, 7, 0, 9)
          + s_range(S_SORT_RANGE, 3, 28000))
    write("sort", "split_uneven_right", s_append(16384, 7, 0, 9) + s_append(12288, 1, 3)
          + s_range(S_SORT_RANGE, 0, 28672))
    write("sort", "split_span", s_append(24064, 10, 9, 8) + s_append(2048, 1, 0, 1) + u8(S_SORT_ALL))
    write("sort", "split_few", s_append(30720, 0, 2, 4) + u8(S_SORT_ALL))
    # A chunk of up to 256 records already in order inside unsorted input:
    # 513 records sort as halves of 256 and 257.
    write("sort", "small_chunk_in_order", s_append(256, 1, 0) + s_append(256, 3, 0, 2) + s_append(1, 3, 0, 3)
          + u8(S_SORT_ALL))
    # Non-increasing input with runs of ties, made by reversing sorted input.
    reversed_ = (s_append(1000, 7, 0, 11) + u8(S_SORT_ALL) + s_range(S_REVERSE, 0, 1000) + u8(S_SORT_ALL)
                 + s_range(S_REVERSE, 100, 400) + s_range(S_SORT_RANGE, 100, 400) + s_range(S_SORT_RANGE, 0, 1000))
    write("sort", "reversed_ties", reversed_)
    # Ranges: sorted prefixes, a host write into sorted input, empty ranges.
    ranges = (s_append(2992, 3, 0, 12) + s_range(S_SORT_RANGE, 0, 1500) + s_range(S_SORT_RANGE, 1500, 1492)
              + u8(S_SORT_ALL) + u8(S_WRITE_KEY) + u16(700) + order(-2**31) + u8(S_SORT_ALL)
              + s_range(S_SORT_RANGE, 5, 0) + s_range(S_SORT_RANGE, 2991, 1) + u8(S_CLEAR, S_SORT_ALL))
    write("sort", "ranges_and_writes", ranges)


def draw_seeds():
    queue_seeds()
    sort_seeds()


# ---- widgets ---------------------------------------------------------------------

(W_INIT, W_HOVER_START, W_HOVER_END, W_PRESSED, W_RELEASED, W_LOST, W_ENABLED, W_COMPUTE, W_APPLY,
 W_WRITE, W_CALLBACK, W_ADD, W_COUNT, W_ITEMS, W_DRAG_PRESSED, W_DRAG_RELEASED, W_DRAG_COMPUTE,
 W_DRAG_PROXY, W_WRITE_DRAG, W_DROP_START, W_DROP_END, W_WRITE_DROP, W_EXPAND, W_COLLAPSE, W_SELECT,
 W_WRITE_DROPDOWN, W_TO_ELEMENT, W_MASK) = range(28)


def point(x, y):
    return d(x) + d(y)


def recording(slot):
    # Callback table: 0 noop, 1..4 recorders, 5 re-entrant press, 6 re-entrant
    # release, 7 re-entrant drag press, 8 re-entrant drag release, 9 disable.
    return b"".join(u8(W_CALLBACK, slot, field, 1 + field) for field in range(4))


def widget_seeds():
    ids = ident(1) + ident(5)
    cycle = ids + recording(0) + recording(1)
    cycle += u8(W_COMPUTE, 0) + u8(W_HOVER_START, 0) + u8(W_HOVER_END, 0)
    cycle += u8(W_PRESSED, 0) + point(100, 200) + u8(W_RELEASED, 0) + point(100, 200)
    cycle += u8(W_HOVER_START, 0) + u8(W_PRESSED, 0) + point(5, 5) + u8(W_HOVER_START, 0)
    cycle += u8(W_RELEASED, 0) + point(7, 7) + u8(W_LOST, 0) + u8(W_ENABLED, 0, 0)
    cycle += u8(W_PRESSED, 0) + point(100, 200) + u8(W_HOVER_START, 0) + u8(W_ENABLED, 0, 1)
    cycle += u8(W_HOVER_START, 0) + u8(W_ENABLED, 1, 0) + u8(W_LOST, 1) + u8(W_RELEASED, 1) + point(1, 2)
    for state in range(10):
        cycle += u8(W_APPLY, 0, state) + u8(W_TO_ELEMENT, state)
    write("widgets", "interactable_cycle", cycle)

    drag = ids + recording(2) + recording(3)
    drag += u8(W_DRAG_COMPUTE, 0) + u8(W_DRAG_PRESSED, 0) + point(100, 100) + u8(W_DRAG_COMPUTE, 0)
    drag += u8(W_WRITE_DRAG, 0, 0, 1) + u8(W_WRITE_DRAG, 0, 3, 7) + u8(W_DRAG_RELEASED, 0) + point(150, 100)
    drag += u8(W_DRAG_RELEASED, 0) + point(1, 1) + u8(W_DRAG_COMPUTE, 0) + u8(W_WRITE_DRAG, 0, 0, 2)
    drag += u8(W_DRAG_COMPUTE, 0) + u8(W_ENABLED, 3, 0) + u8(W_DRAG_PRESSED, 1) + point(0, 0)
    drag += u8(W_ENABLED, 3, 1) + u8(W_DRAG_PRESSED, 1) + point(3, 4) + u8(W_ENABLED, 3, 0)
    drag += u8(W_DRAG_RELEASED, 1) + point(5, 6) + u8(W_DRAG_PROXY, 0) + u8(W_WRITE_DRAG, 1, 4, 160, 0)
    drag += u8(W_DRAG_PROXY, 1) + u8(W_DROP_START, 0, 1) + u8(W_WRITE_DROP, 1, 1, 2) + u8(W_DROP_START, 1, 1)
    drag += u8(W_DROP_END, 1) + u8(W_DROP_END, 0)
    write("widgets", "drag_and_drop", drag)

    reentrant = ids
    for field in range(4):
        reentrant += u8(W_CALLBACK, 0, field, 5 + field % 2) + u8(W_CALLBACK, 2, field, 6 - field % 2)
    reentrant += u8(W_PRESSED, 0) + point(1, 2) + u8(W_RELEASED, 0) + point(3, 4) + u8(W_HOVER_START, 0)
    reentrant += u8(W_DRAG_PRESSED, 0) + point(10, 20) + u8(W_WRITE_DRAG, 0, 0, 1)
    reentrant += u8(W_DRAG_RELEASED, 0) + point(30, 40) + u8(W_DRAG_RELEASED, 0) + point(50, 60)
    # The draggable pressed again from its release callback, released from its
    # press callback, and disabled from inside a press.
    reentrant += u8(W_CALLBACK, 3, 3, 7) + u8(W_CALLBACK, 3, 2, 8)
    reentrant += u8(W_DRAG_PRESSED, 1) + point(1, 1) + u8(W_DRAG_PRESSED, 1) + point(2, 2)
    reentrant += u8(W_WRITE_DRAG, 1, 0, 2) + u8(W_WRITE_DRAG, 1, 3, 9) + u8(W_DRAG_RELEASED, 1) + point(3, 3)
    reentrant += u8(W_CALLBACK, 3, 2, 9) + u8(W_DRAG_PRESSED, 1) + point(4, 4) + u8(W_DRAG_RELEASED, 1) + point(5, 5)
    write("widgets", "reentrant_callbacks", reentrant)

    lists = ids
    for i in range(10):
        lists += u8(W_ADD, 0, 4) + ident(0) + u8(1)  # visibility, target 0, visible
    payloads = [f32(1.0) * 4, f32(0.5), u8(1) + u32(7), u8(2) + u32(3), u8(0), f32(2.0) * 9]
    for kind, payload in enumerate(payloads):
        lists += u8(W_ADD, 1 + kind, kind) + ident(kind + 1) + payload
    lists += u8(W_ITEMS, 0) + u8(W_ITEMS, 1) + u8(W_COUNT, 0, 3) + u8(W_ADD, 0, 1) + ident(2) + f32(0.5)
    lists += u8(W_ITEMS, 0) + u8(W_COUNT, 29, 8) + u8(W_ADD, 29, 0) + ident(1) + f32(1.0) * 4
    lists += u8(W_HOVER_START, 0) + u8(W_PRESSED, 0) + point(0, 0) + u8(W_ENABLED, 0, 0)
    write("widgets", "state_action_lists", lists)

    dropdown = ids + u8(W_EXPAND, 0) + u8(W_COLLAPSE, 0) + u8(W_EXPAND, 0) + u8(W_SELECT, 0) + ident(5)
    dropdown += u8(W_SELECT, 1) + ident(0) + u8(W_EXPAND, 1) + u8(W_EXPAND, 1) + u8(W_COLLAPSE, 0)
    dropdown += u8(W_WRITE_DROPDOWN, 0, 4) + f32(2.0) + u8(W_WRITE_DROPDOWN, 0, 6, 1) + u8(W_SELECT, 0) + ident(9)
    dropdown += u8(W_HOVER_START, 4) + u8(W_PRESSED, 5) + point(1, 1) + u8(W_MASK) + u8(W_INIT, 3, 0) + ident(1)
    write("widgets", "dropdown_and_mask", dropdown)


if __name__ == "__main__":
    canvas_seeds()
    draw_seeds()
    widget_seeds()
