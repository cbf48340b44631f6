#!/usr/bin/env python3
"""Writes the looping infinity animation of the token balance in assets/jsons.

Two Lottie files, one per theme: a faint infinity track and a brighter stroke
that travels once around it per loop (2 s at 60 frames a second):

    python3 tools/lottie/make_infinity_loop.py [assets/jsons]

Only the standard library is used and the output is deterministic.
"""

import json
import math
import os
import sys

SIZE = 40
FRAME_RATE = 60
FRAMES = 120
# Half the width of the figure and how round its loops are.
HALF_WIDTH = 15.0
ROUNDNESS = 1.45
POINTS = 16

THEMES = {
    # Brand text colour on a light surface; the track is its light tint.
    "infinity_loop.json": {"head": 0xFF1D2AA6, "track": 0xFF6A76E6, "track_opacity": 35},
    # Lighter tints that read on a dark surface.
    "infinity_loop_dark.json": {"head": 0xFFB8BEF5, "track": 0xFF6A76E6, "track_opacity": 45},
}


def rgba(argb):
    return [round(((argb >> shift) & 0xFF) / 255.0, 4) for shift in (16, 8, 0)] + [1]


def lemniscate(t):
    """A point of the figure eight and its derivative at parameter t."""
    s, c = math.sin(t), math.cos(t)
    d = 1 + s * s
    x = HALF_WIDTH * c / d
    y = HALF_WIDTH * ROUNDNESS * s * c / d
    dd = 2 * s * c
    dx = HALF_WIDTH * (-s * d - c * dd) / (d * d)
    dy = HALF_WIDTH * ROUNDNESS * ((c * c - s * s) * d - s * c * dd) / (d * d)
    return (x, y), (dx, dy)


def infinity_path():
    """The closed figure as cubic Bézier vertices with tangents a third of a step long."""
    step = 2 * math.pi / POINTS
    vertices, ins, outs = [], [], []
    for k in range(POINTS):
        (x, y), (dx, dy) = lemniscate(k * step)
        hx, hy = dx * step / 3, dy * step / 3
        vertices.append([round(x, 3), round(y, 3)])
        ins.append([round(-hx, 3), round(-hy, 3)])
        outs.append([round(hx, 3), round(hy, 3)])
    return {"ty": "sh", "nm": "figure", "ks": {"a": 0, "k": {"c": True, "v": vertices,
                                                                  "i": ins, "o": outs}}}


def static(value):
    return {"a": 0, "k": value}


def transform():
    return {"ty": "tr", "p": static([0, 0]), "a": static([0, 0]), "s": static([100, 100]),
            "r": static(0), "o": static(100), "sk": static(0), "sa": static(0)}


def stroke(argb, width, opacity):
    return {"ty": "st", "c": static(rgba(argb)), "o": static(opacity), "w": static(width),
            "lc": 2, "lj": 2, "ml": 4}


def travelling_trim():
    """A third of the figure, its offset going once around per loop at an even pace."""
    offset = {"a": 1, "k": [
        {"t": 0, "s": [0], "o": {"x": [0], "y": [0]}, "i": {"x": [1], "y": [1]}},
        {"t": FRAMES, "s": [360]},
    ]}
    return {"ty": "tm", "s": static(0), "e": static(33), "o": offset, "m": 1}


def animation(name, colours):
    head = {"ty": "gr", "nm": "head",
            "it": [infinity_path(), travelling_trim(), stroke(colours["head"], 3.2, 100),
                   transform()]}
    track = {"ty": "gr", "nm": "track",
             "it": [infinity_path(), stroke(colours["track"], 2.4, colours["track_opacity"]),
                    transform()]}
    layer = {"ddd": 0, "ind": 1, "ty": 4, "nm": "infinity", "sr": 1,
             "ks": {"o": static(100), "r": static(0), "p": static([SIZE / 2, SIZE / 2, 0]),
                    "a": static([0, 0, 0]), "s": static([100, 100, 100])},
             "ao": 0, "shapes": [head, track], "ip": 0, "op": FRAMES, "st": 0, "bm": 0}
    return {"v": "5.7.4", "fr": FRAME_RATE, "ip": 0, "op": FRAMES, "w": SIZE, "h": SIZE,
            "nm": name, "ddd": 0, "assets": [], "layers": [layer]}


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "jsons")
    os.makedirs(out_dir, exist_ok=True)
    for file_name, colours in THEMES.items():
        path = os.path.join(out_dir, file_name)
        with open(path, "w", encoding="utf-8") as out:
            json.dump(animation(os.path.splitext(file_name)[0], colours), out,
                      separators=(",", ":"))
            out.write("\n")
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
