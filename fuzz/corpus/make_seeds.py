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

(C_CREATE, C_CHILD, C_BULK, C_FIND, C_TRANSFORM, C_FLAG, C_RECT, C_STATE, C_OTHER, C_RAISE, C_LAYOUT,
 C_INPUT, C_FAIL, C_VIEWPORT, C_ROUTING, C_REINIT, C_MATH) = range(17)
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


# ---- draw ------------------------------------------------------------------------

(D_PUSH, D_QUAD, D_LINE, D_BULK, D_CLEAR, D_SORT, D_WRITE_ORDER, D_FAIL, D_REINIT, D_ROUND,
 D_COLOR) = range(11)


def d_line(order_value, x=0.0):
    return u8(D_LINE) + d(x) + d(0.0) + d(100) + d(100) + d(2.0) + f32(1.0) * 4 + order(order_value)


def d_quad(order_value, blend=0):
    return (u8(D_QUAD) + d(10) + d(20) + d(100) + d(50) + f32(1.0) * 4 + u32(1)
            + d(0.0) + d(0.0) + d(1.0) + d(1.0) + order(order_value) + u8(blend))


def d_bulk(count_low, shift, pattern, parameter, seed):
    # n = (count_low + 1) << (shift % 7)
    return u8(D_BULK, count_low, shift, pattern, parameter) + u32(seed)


def draw_seeds():
    write("draw", "three_lines", d_line(10) + d_line(0) + d_line(5) + u8(D_SORT) + u8(D_SORT))
    write("draw", "stable_ties", d_quad(1) + d_quad(0, 2) + d_quad(1, 3) + u8(D_SORT)
          + d_line(1) + d_line(0) + u8(D_SORT) + u8(D_CLEAR) + d_line(3) + u8(D_SORT))
    write("draw", "extreme_orders", d_line(3) + d_line(-1) + d_line(2**31 - 1) + d_line(-2**31) + d_line(0)
          + u8(D_SORT) + u8(D_WRITE_ORDER) + u32(2) + order(-2**31) + u8(D_SORT))
    # Chunks (up to 7,936 commands), merges, ascending and descending input.
    chunks = b""
    for pattern in range(10):
        chunks += d_bulk(255, 6, pattern, 5, 1000 + pattern) + u8(D_SORT) + u8(D_CLEAR)
    # Nearly all one order, the lowest or the highest, in a two-way merge.
    chunks += d_bulk(217, 6, 0, 0x81, 9) + u8(D_SORT) + u8(D_CLEAR)
    chunks += d_bulk(217, 6, 0, 0xC1, 10) + u8(D_SORT) + u8(D_CLEAR)
    chunks += d_bulk(200, 5, 0, 3, 7) + d_bulk(255, 6, 2, 1, 8) + u8(D_SORT)
    write("draw", "patterns_and_chunks", chunks)
    # Four ascending blocks of 16,384: each quarter of the queue is in order,
    # the queue is not.
    write("draw", "sorted_quarters", d_bulk(255, 6, 8, 14, 3) * 4 + u8(D_SORT))
    # An ascending first half, a random second half, over the four-way
    # merge's span.
    write("draw", "sorted_half", d_bulk(255, 6, 8, 19, 3) * 4 + d_bulk(255, 6, 3, 0, 5) * 4 + u8(D_SORT))
    # Over 2 x 209,664 commands with keys over the whole range: the top merge
    # is too large for the sort's buffer and is split by a rotation.
    # Kept apart (draw_large/, replayed by CTest only): each run takes seconds.
    large = b"".join(d_bulk(255, 6, 3, 0, 42 + k) for k in range(30))  # 491,520 commands
    write("draw_large", "large_split_merge", large + u8(D_SORT))
    failing = (u8(D_FAIL, 0) + d_line(1) + d_line(2) + u8(D_FAIL, 2) + d_bulk(99, 3, 0, 2, 5)
               + u8(D_FAIL, 4) + d_line(3) + d_bulk(9, 0, 1, 0, 1) + u8(D_FAIL, 5) + d_line(4)
               + u8(D_SORT) + u8(D_CLEAR) + u8(D_FAIL, 0) + d_line(5) + u8(D_REINIT) + d_line(6))
    write("draw", "failing_pushes", failing)
    maths = b""
    for coord, scale in ((5.0, 1.0), (5.3, 2.0), (1.25, 2.0), (-1.25, 2.0), (0.25, 2.0), (5.0, 0.5),
                         (8.0, 0.5), ("below_half", 1.0), (1.25, -2.0), (1.0, 0.0), ("nan", 1.0), ("inf", 2.0)):
        maths += u8(D_ROUND) + d(coord) + d(scale)
    maths += u8(D_COLOR) + f32(0.0) * 3 + f32(1.0) + f32(1.0) * 4 + f32(0.5)
    maths += u8(D_COLOR) + f32(0.0) * 4 + f32(1.0) * 4 + f32(2.0)
    write("draw", "round_and_colors", maths)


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
