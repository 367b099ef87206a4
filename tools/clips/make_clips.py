#!/usr/bin/env python3
"""Writes the game's vector clips (Lottie JSON) under assets/clips/.

    python3 tools/clips/make_clips.py [--out assets]

The result screen's clips (win, lost, tie, stars, win ribbon) and the full-screen transition,
drawn from geometry in the colours of the card and table art: felt greens, cream, gold accents.
Shapes only (no images, text or expressions). Look at them with the clip sheet tool:

    ./build/tools/clips/fenzo_clip_sheet clips/stars.json 160 /tmp/stars.png

Standard library only.
"""

import argparse
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import lottie as L  # noqa: E402

# The art's palette (tools/art/make_art.py).
GOLD = "#f8c90f"
GOLD_LIGHT = "#ffe27a"
GOLD_PALE = "#fff3dc"
GOLD_DEEP = "#c98a0b"
GOLD_SHADOW = "#8a5a06"
CREAM = "#fffaf0"
FELT_LIGHT = "#2f8a70"
FELT = "#23735d"
FELT_DARK = "#124637"
PANEL = "#0b2b22"
RED_LIGHT = "#f0714a"
RED = "#de4a36"
RED_DARK = "#b8322c"
RED_DEEPEST = "#7e1f1c"
BLUE = "#2a5bd7"
SLATE_LIGHT = "#dfe5ec"
SLATE = "#aab5c2"
SLATE_DARK = "#717479"

SIZE = 300  # result clips are square, drawn about 150 reference units on the panel
C = SIZE / 2


def gold_fill(cy, half):
    """A vertical gold gradient over [cy - half, cy + half]: bright top, deep bottom."""
    return L.gradient(
        [(0, GOLD_LIGHT), (0.45, GOLD), (1, GOLD_DEEP)], (0, cy - half), (0, cy + half)
    )


def twinkle(name, x, y, r, start, period, frames, color=GOLD_PALE):
    """A glint that grows, turns a little and fades, once per period, from `start`."""
    scale = []
    t = start % period - period
    while t < frames:
        scale += [(t, 0, "out"), (t + period * 0.25, 100, "in"), (t + period * 0.5, 0, "hold")]
        t += period
    scale = [k for k in scale if -period <= k[0] <= frames + period]
    return L.layer(
        name,
        [L.shape(L.sparkle(0, 0, r), L.fill(color))],
        0,
        frames,
        p=(x, y),
        s=L.scale_keys(*scale),
        r=L.keys((0, 0, "linear"), (frames, 90)),
    )


# --- Stars ---------------------------------------------------------------------------------------

STARS_FRAMES = 36  # frame 35, the last, is the final pose: all three stars earned and filled


def stars_clip():
    fps = 30
    places = [(68, 172, 46, -14), (150, 138, 60, 0), (232, 172, 46, 14)]  # x, y, radius, tilt
    layers = []
    # The empty slots: dark stars with a faint gold rim, there from the first frame.
    for n, (x, y, r, tilt) in enumerate(places):
        layers.append(
            L.layer(
                f"slot{n}",
                [
                    L.shape(L.star(0, 4, r * 1.04), L.fill("#000000", 30)),
                    L.shape(L.star(0, 0, r), L.fill(PANEL), L.stroke(GOLD, r * 0.07, 45)),
                    L.shape(L.star(0, 0, r * 0.62), L.fill(FELT_DARK, 70)),
                ],
                0,
                STARS_FRAMES,
                p=(x, y),
                r=tilt,
            )
        )
    for n, (x, y, r, tilt) in enumerate(places):
        t0 = 3 + n * 8  # one after the other
        # A ring that flashes out as the star lands.
        layers.append(
            L.layer(
                f"ring{n}",
                [L.shape(L.ellipse(0, 0, r * 2), L.stroke(GOLD_PALE, 5))],
                t0 + 4,
                STARS_FRAMES,
                p=(x, y),
                s=L.scale_keys((t0 + 4, 60, "out"), (t0 + 13, 160)),
                o=L.keys((t0 + 4, 90, "linear"), (t0 + 13, 0)),
            )
        )
        # The earned star: pops in turning, overshoots and settles; a glint on its face.
        body = [
            L.shape(L.star(0, 5, r * 1.02), L.fill(GOLD_SHADOW, 80)),
            L.shape(L.star(0, 0, r), gold_fill(0, r), L.stroke(GOLD_DEEP, r * 0.06)),
            L.shape(L.star(0, -r * 0.04, r * 0.6, r * 0.29), L.gradient(
                [(0, CREAM), (1, GOLD_LIGHT)], (0, -r * 0.6), (0, r * 0.4))),
            L.shape(
                L.ellipse(-r * 0.22, -r * 0.32, r * 0.26, r * 0.14), L.fill(CREAM, 80)
            ),
        ]
        layers.append(
            L.layer(
                f"star{n}",
                [L.group(*body, r=0)],
                t0,
                STARS_FRAMES,
                p=(x, y),
                r=L.keys((t0, tilt - 70, "out"), (t0 + 7, tilt + 6, "inout"), (t0 + 12, tilt)),
                s=L.scale_keys((t0, 0, "out"), (t0 + 6, 124, "inout"), (t0 + 10, 92, "inout"),
                               (t0 + 13, 100)),
            )
        )
        # Sparks thrown out from the star.
        sparks = []
        for k in range(6):
            a = math.pi * 2 * k / 6 + n
            far = r * 1.55
            sparks.append(
                L.group(
                    L.shape(L.sparkle(0, 0, 9 if k % 2 else 6), L.fill(GOLD_PALE)),
                    p=L.keys((t0 + 4, [0, 0], "out"), (t0 + 14, [far * math.cos(a), far * math.sin(a)])),
                    s=L.keys((t0 + 4, [100, 100], "in"), (t0 + 14, [20, 20])),
                )
            )
        layers.append(L.layer(f"sparks{n}", sparks, t0 + 4, t0 + 15, p=(x, y)))
    return L.composition("stars", SIZE, SIZE, fps, STARS_FRAMES, layers)


CLIPS = {
    "stars.json": stars_clip,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(pathlib.Path(__file__).resolve().parents[2] / "assets"))
    args = parser.parse_args()
    folder = pathlib.Path(args.out) / "clips"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in CLIPS.items():
        text = json.dumps(make(), separators=(",", ":")) + "\n"
        (folder / name).write_text(text)
        print(f"{folder / name}: {len(text)} bytes")


if __name__ == "__main__":
    main()
