#!/usr/bin/python3
# Types into a running editor window through XTEST and watches the screen around the caret.
# Usage: typing_probe.py PID NAME... where each NAME is a step:
#   keys:start   20 keys one at a time at the caret: per-key latency until the text row changes on screen
#   burst:start  20 keys back to back: time from the last key until the row shows its final state
#   go:End, go:ctrl+End, go:ctrl+Home   a move, with its CPU and the time until the screen settles
# Prints one line per step (NW_BENCH_VERBOSE=1 adds each key's latency). CPU figures come from
# /proc/PID/stat (user + system).
import os
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

TICK = os.sysconf("SC_CLK_TCK")
KEYS = 20
BURST_GAP = 0.03  # seconds between keys in a burst: a fast typist
SETTLE = float(os.environ.get("NW_BENCH_SETTLE", "0.6"))  # no CPU and no change on screen this long
LIMIT = float(os.environ.get("NW_BENCH_LIMIT", "30"))  # give up on a step after this long
VERBOSE = os.environ.get("NW_BENCH_VERBOSE") == "1"  # also list each key's latency

pid = int(sys.argv[1])
d = display.Display()
root = d.screen().root


def cpu():
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def window_of(pid):
    best = None
    atom = d.intern_atom("_NET_WM_PID")
    for w in root.query_tree().children:
        try:
            prop = w.get_full_property(atom, X.AnyPropertyType)
            attrs = w.get_attributes()
        except Exception:
            continue
        if not prop or prop.value[0] != pid or attrs.map_state != X.IsViewable:
            continue
        g = w.get_geometry()
        if best is None or g.width * g.height > best[1]:
            best = (w, g.width * g.height)
    return best[0] if best else None


win = window_of(pid)
if win is None:
    sys.exit("no window")
geo = win.get_geometry()
origin = win.translate_coords(root, 0, 0)
wx0, wy0 = -origin.x, -origin.y
W, H = geo.width, geo.height


def grab(x=0, y=0, w=None, h=None):
    w = W if w is None else w
    h = H if h is None else h
    return root.get_image(wx0 + x, wy0 + y, w, h, X.ZPixmap, 0xFFFFFFFF).data


def changed_columns(a, b, w):
    # Columns in which any pixel differs. The caret is one or two columns wide: a blink changes no more.
    if a == b:
        return 0
    stride = w * 4
    cols = set()
    for row in range(len(a) // stride):
        ra, rb = a[row * stride:(row + 1) * stride], b[row * stride:(row + 1) * stride]
        if ra == rb:
            continue
        for c in range(w):
            if ra[c * 4:c * 4 + 4] != rb[c * 4:c * 4 + 4]:
                cols.add(c)
    return len(cols)


def find_caret():
    # The caret blinks: between two shots where nothing else changed, the changed pixels are one narrow
    # column group, the caret's. Shots where more changed (a late repaint, the status bar) are ignored.
    stride = W * 4
    for _ in range(10):
        shots = []
        for _ in range(6):
            shots.append(grab())
            time.sleep(0.15)
        for a, b in zip(shots, shots[1:]):
            if a == b:
                continue
            xs, ys = set(), []
            for row in range(H):
                ra, rb = a[row * stride:(row + 1) * stride], b[row * stride:(row + 1) * stride]
                if ra == rb:
                    continue
                for c in range(W):
                    if ra[c * 4:c * 4 + 4] != rb[c * 4:c * 4 + 4]:
                        xs.add(c)
                        ys.append(row)
            if max(xs) - min(xs) <= 3 and max(ys) - min(ys) < 60:
                return min(xs), min(ys), max(ys)
    sys.exit("caret not found (does it blink?)")


def keycode(name):
    return d.keysym_to_keycode(XK.string_to_keysym(name))


def press(combo):
    parts = combo.split("+")
    mods = [keycode({"ctrl": "Control_L", "shift": "Shift_L"}[p]) for p in parts[:-1]]
    code = keycode(parts[-1])
    for m in mods:
        xtest.fake_input(d, X.KeyPress, m)
    xtest.fake_input(d, X.KeyPress, code)
    xtest.fake_input(d, X.KeyRelease, code)
    for m in reversed(mods):
        xtest.fake_input(d, X.KeyRelease, m)
    d.sync()


def quiet_meter():
    # True once the process used at most one clock tick (the blinking caret's share on a busy machine)
    # over the last SETTLE seconds.
    samples = []

    def quiet():
        now, c = time.monotonic(), cpu()
        samples.append((now, c))
        while len(samples) > 1 and samples[1][0] <= now - SETTLE:
            samples.pop(0)
        return samples[0][0] <= now - SETTLE and c - samples[0][1] <= 1.0 / TICK + 1e-9

    return quiet


def settle(watch, w=None):
    # Waits until the process used no CPU and `watch` showed no change (other than the caret blinking) for
    # SETTLE seconds. Returns the time of the last change seen.
    w = W if w is None else w
    last_img = watch()
    last_change = time.monotonic()
    cpu_quiet = quiet_meter()
    start = time.monotonic()
    while time.monotonic() - start < LIMIT:
        time.sleep(0.02)
        img = watch()
        now = time.monotonic()
        if changed_columns(last_img, img, w) > 4:
            last_img, last_change = img, now
        if now - last_change >= SETTLE and cpu_quiet():
            break
    return last_change


def band():
    # The caret's text row around the caret, with two rows above and below it: typing at a line's end
    # moves the text left of it when the view scrolls, typing before text moves the text right of it, and
    # the first key typed on the last line may scroll the view up by a row, which takes the typed text out
    # of a band of one row.
    x, y0, y1 = find_caret()
    rows = 2 * (y1 - y0 + 1)
    top, bottom = max(0, y0 - rows), min(H - 1, y1 + rows)
    x = max(0, x - 240)
    w = min(W - x, 480)
    return lambda: grab(x, top, w, bottom - top + 1), w


def letters():
    return [chr(ord("a") + (i % 26)) for i in range(KEYS)]


def step_keys():
    watch, w = band()
    settle(watch, w)
    latencies = []
    c0 = cpu()
    for key in letters():
        ref = watch()
        t0 = time.monotonic()
        press(key)
        shown = None
        while time.monotonic() - t0 < LIMIT:
            if changed_columns(ref, watch(), w) > 4:
                shown = time.monotonic() - t0
                break
            time.sleep(0.001)
        latencies.append(shown)
        settle(watch, w)
    spent = cpu() - c0
    ok = [x for x in latencies if x is not None]
    ok.sort()
    worst = "timeout" if len(ok) < len(latencies) else f"{ok[-1] * 1000:.0f}"
    median = ok[len(ok) // 2] * 1000 if ok else float("nan")
    result = f"per-key shown: median {median:.0f} ms, worst {worst} ms; CPU {spent / KEYS * 1000:.0f} ms per key"
    if VERBOSE:
        result += " [" + " ".join("-" if x is None else f"{x * 1000:.0f}" for x in latencies) + "]"
    return result


def step_burst():
    watch, w = band()
    settle(watch, w)
    c0 = cpu()
    for key in letters():
        press(key)
        time.sleep(BURST_GAP)
    t_last = time.monotonic()
    # The row's final state: the last change that was more than the caret blinking.
    prev = watch()
    final = t_last
    cpu_quiet = quiet_meter()
    while time.monotonic() - t_last < LIMIT:
        time.sleep(0.005)
        img = watch()
        now = time.monotonic()
        if changed_columns(prev, img, w) > 4:
            final = now
        prev = img
        if now - final >= SETTLE and cpu_quiet():
            break
    spent = cpu() - c0
    return f"{KEYS} keys: final {(final - t_last) * 1000:.0f} ms after the last key; CPU {spent:.2f} s"


def step_go(combo):
    settle(grab)
    c0 = cpu()
    t0 = time.monotonic()
    press(combo)
    last = settle(grab)
    return f"{combo}: CPU {cpu() - c0:.2f} s, screen settled {(last - t0) * 1000:.0f} ms after the key"


for step in sys.argv[2:]:
    kind, _, arg = step.partition(":")
    if kind == "keys":
        result = step_keys()
    elif kind == "burst":
        result = step_burst()
    elif kind == "go":
        result = step_go(arg)
    else:
        sys.exit(f"unknown step {step}")
    print(f"  {step:<14} {result}", flush=True)
