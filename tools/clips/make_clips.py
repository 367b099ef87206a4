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
import random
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
    places = [(64, 178, 52, -14), (150, 134, 68, 0), (236, 178, 52, 14)]  # x, y, radius, tilt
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
                s=L.scale_keys((t0 + 4, 60, "out"), (t0 + 13, 140)),
                o=L.keys((t0 + 4, 90, "linear"), (t0 + 13, 0)),
            )
        )
        # The earned star: pops in turning, overshoots and settles; a glint on its face.
        body = [
            L.shape(L.star(0, 5, r * 1.02), L.fill(GOLD_SHADOW, 80)),
            L.shape(L.star(0, 0, r), gold_fill(0, r), L.stroke(GOLD_DEEP, r * 0.06)),
            L.shape(L.star(0, -r * 0.03, r * 0.62, r * 0.3), L.gradient(
                [(0, GOLD_PALE), (0.5, GOLD_LIGHT), (1, GOLD)], (0, -r * 0.6), (0, r * 0.4))),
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
                    L.shape(L.sparkle(0, 0, 12 if k % 2 else 8), L.fill(GOLD_PALE)),
                    p=L.keys((t0 + 4, [far * 0.45 * math.cos(a), far * 0.45 * math.sin(a)], "out"),
                             (t0 + 14, [far * math.cos(a), far * math.sin(a)])),
                    s=L.keys((t0 + 4, [100, 100], "in"), (t0 + 14, [20, 20])),
                )
            )
        layers.append(L.layer(f"sparks{n}", sparks, t0 + 4, t0 + 15, p=(x, y)))
    return L.composition("stars", SIZE, SIZE, fps, STARS_FRAMES, layers)



def confetti(frames, count, origin, colors, seed=7, reach=120, start=0, life=40):
    """Bits of paper in the card colours thrown up from `origin`, falling back as they fade."""
    rng = random.Random(seed)
    layers = []
    for n in range(count):
        angle = -math.pi / 2 + rng.uniform(-1.45, 1.45)
        speed = reach * rng.uniform(0.6, 1.0)
        spin = rng.uniform(-540, 540)
        color = colors[n % len(colors)]
        w, h = (rng.uniform(11, 15), rng.uniform(6, 8)) if n % 3 else (9, 9)
        piece = L.rect(0, 0, w, h, 2) if n % 3 else L.ellipse(0, 0, 9)
        t0 = start + rng.randint(0, 4)
        t1 = t0 + life

        def where(t, angle=angle, speed=speed, t0=t0):
            u = (t - t0) / life
            # Out fast, slowing, then gravity pulls it down.
            out = 1 - (1 - u) ** 3
            return [origin[0] + math.cos(angle) * speed * out,
                    origin[1] + math.sin(angle) * speed * out + 150 * u * u]

        layers.append(
            L.layer(
                f"confetti{n}",
                [L.shape(piece, L.fill(color))],
                t0,
                min(t1, frames),
                p=L.sampled(where, t0, t1, 4),
                r=L.keys((t0, 0, "linear"), (t1, spin)),
                s=L.keys((t0, [40, 40, 100], "out"), (t0 + 6, [100, 100, 100], "linear"),
                         (t1 - 10, [100, 100, 100], "in"), (t1, [60, 60, 100])),
                o=L.keys((t0, 100, "hold"), (t1 - 12, 100, "linear"), (t1, 0)),
            )
        )
    return layers


def rays(frames, cx, cy, count, inner, outer, color, opacity, turn):
    """A ring of light rays, turning by `turn` degrees over the loop (a whole ray's spacing, so
    the loop is seamless)."""
    wedges = []
    half = math.pi / count * 0.45
    for k in range(count):
        a = 2 * math.pi * k / count
        pts = [(inner * math.cos(a - half * 0.3), inner * math.sin(a - half * 0.3)),
               (outer * math.cos(a - half), outer * math.sin(a - half)),
               (outer * math.cos(a + half), outer * math.sin(a + half)),
               (inner * math.cos(a + half * 0.3), inner * math.sin(a + half * 0.3))]
        wedges.append(L.polygon(pts))
    return L.layer(
        "rays",
        [L.shape(*wedges, L.gradient([(0, color), (1, color)], (0, 0), (outer, 0), radial=True,
                                     opacities=[(0, opacity), (1, 0)]))],
        0,
        frames,
        p=(cx, cy),
        r=L.keys((0, 0, "linear"), (frames, turn)),
    )


def glow(frames, cx, cy, r, color, strength, pulse=None):
    o = 100 if pulse is None else L.keys((0, pulse[0], "sine"), (frames / 2, pulse[1], "sine"),
                                         (frames, pulse[0]))
    return L.layer(
        "glow",
        [L.shape(L.ellipse(0, 0, r * 2), L.gradient([(0, color), (1, color)], (0, 0), (r, 0),
                                                    radial=True,
                                                    opacities=[(0, strength), (0.55, strength * 0.4), (1, 0)]))],
        0,
        frames,
        p=(cx, cy),
        o=o,
    )


def bob(frames, x, y, amount, phase=0.0):
    """A loop's gentle rise and fall."""
    return L.sampled(
        lambda t: [x, y + amount * math.sin(2 * math.pi * t / frames + phase)], 0, frames, frames / 8,
        "linear")


# --- Win: a gold cup in a burst of light and confetti --------------------------------------------

WIN_FRAMES = 60


def trophy():
    parts = []
    # Handles behind the cup.
    for side in (-1, 1):
        parts.append(L.shape(L.path(L.bezier(
            [(side * 52, -62), (side * 92, -52), (side * 52, 2)],
            [(0, 0), (0, -26), (side * 30, -8)],
            [(side * 24, -10), (0, 30), (0, 0)], closed=False)),
            L.stroke(GOLD_SHADOW, 15), L.stroke(GOLD, 10), name="handle"))
    # The foot: a dark red plinth with a gold band.
    parts.append(L.shape(L.rect(0, 92, 112, 34, 8),
                         L.gradient([(0, RED), (1, RED_DEEPEST)], (0, 75), (0, 109)),
                         L.stroke(GOLD_DEEP, 3), name="plinth"))
    parts.append(L.shape(L.rect(0, 92, 76, 10, 3), L.fill(GOLD), name="plaque"))
    parts.append(L.shape(L.rect(0, 70, 72, 14, 5), gold_fill(70, 7), L.stroke(GOLD_SHADOW, 2)))
    parts.append(L.shape(L.polygon([(-10, 18), (10, 18), (16, 64), (-16, 64)]),
                         L.gradient([(0, GOLD_DEEP), (0.5, GOLD_LIGHT), (1, GOLD_DEEP)], (-16, 0), (16, 0)),
                         name="stem"))
    parts.append(L.shape(L.ellipse(0, 30, 34, 14), gold_fill(30, 7), L.stroke(GOLD_SHADOW, 2)))
    # The bowl.
    bowl = L.path(L.bezier(
        [(-66, -78), (66, -78), (0, 24)],
        [(0, 0), (0, 0), (48, 0)],
        [(0, 0), (0, 62), (-48, 0)]))
    parts.append(L.shape(bowl, L.gradient([(0, GOLD_DEEP), (0.3, GOLD_LIGHT), (0.55, GOLD), (1, GOLD_DEEP)],
                                          (-66, 0), (66, 0)), L.stroke(GOLD_SHADOW, 3), name="bowl"))
    parts.append(L.shape(L.ellipse(0, -78, 132, 20), L.fill(GOLD_DEEP), L.stroke(GOLD_LIGHT, 4),
                         name="rim"))
    parts.append(L.shape(L.ellipse(0, -76, 112, 11), L.fill(GOLD_SHADOW, 70), name="inside"))
    # A cream star on the front, and the light along the bowl's left.
    parts.append(L.shape(L.star(0, -30, 25), L.fill(CREAM), L.stroke(GOLD_DEEP, 3), name="emblem"))
    parts.append(L.shape(L.path(L.bezier(
        [(-50, -66), (-38, -66), (-16, 6)],
        [(0, 0), (0, 0), (-6, -6)],
        [(0, 0), (-2, 42), (-28, -16)])), L.fill(CREAM, 55), name="light"))
    return parts


def win_clip():
    f = WIN_FRAMES
    layers = [
        glow(f, C, 140, 150, GOLD, 0.55, pulse=(80, 100)),
        rays(f, C, 140, 12, 40, 150, GOLD_PALE, 0.5, 30),
    ]
    layers.append(L.layer("trophy", [L.group(*trophy())], 0, f, p=bob(f, C, 156, 4),
                          s=L.keys((0, [90, 90, 100], "sine"), (f / 2, [93, 93, 100], "sine"),
                                   (f, [90, 90, 100]))))
    layers += confetti(f, 18, (C, 90), [RED, GOLD, BLUE, "#14a36b", CREAM, RED_LIGHT], seed=3,
                       reach=110, start=0, life=50)
    for n, (x, y, r, start) in enumerate([(70, 78, 13, 4), (236, 96, 10, 16), (218, 40, 8, 30),
                                          (88, 196, 9, 42), (246, 198, 12, 52)]):
        layers.append(twinkle(f"twinkle{n}", x, y, r, start, 30, f))
    return L.composition("win", SIZE, SIZE, 30, f, layers)


# --- Lost: a small rain cloud ----------------------------------------------------------------------

LOST_FRAMES = 75


def cloud_shapes():
    puffs = [L.ellipse(-52, 8, 70), L.ellipse(-14, -18, 88), L.ellipse(36, -4, 76),
             L.ellipse(66, 18, 50), L.rect(4, 28, 150, 44, 22)]
    under = [L.ellipse(-52, 14, 70), L.ellipse(-14, -12, 88), L.ellipse(36, 2, 76),
             L.ellipse(66, 24, 50), L.rect(4, 34, 150, 44, 22)]
    face = [
        # Closed, downcast eyes and a small frown.
        L.shape(L.path(L.bezier([(-30, 10), (-14, 10)], [(0, 0), (-5, 6)], [(5, 6), (0, 0)],
                                closed=False)), L.stroke("#5d6878", 4)),
        L.shape(L.path(L.bezier([(14, 10), (30, 10)], [(0, 0), (-5, 6)], [(5, 6), (0, 0)],
                                closed=False)), L.stroke("#5d6878", 4)),
        L.shape(L.path(L.bezier([(-8, 32), (8, 32)], [(0, 0), (5, -5)], [(-5, -5), (0, 0)],
                                closed=False)), L.stroke("#5d6878", 3.5)),
        L.shape(L.ellipse(-40, 26, 14, 7), L.fill("#e9a0a0", 45)),
        L.shape(L.ellipse(40, 26, 14, 7), L.fill("#e9a0a0", 45)),
    ]
    return [
        L.shape(*under, L.fill("#3c4a57", 55), name="shadow"),
        L.shape(*puffs, L.gradient([(0, "#f3f6f9"), (0.6, SLATE_LIGHT), (1, SLATE)], (0, -62), (0, 50)),
                name="cloud"),
        L.shape(L.ellipse(-22, -34, 40, 18), L.fill("#ffffff", 60), name="light"),
    ] + face


def raindrop(x, y, size):
    s = size
    return L.path(L.bezier([(x, y - s * 1.6), (x + s, y + s * 0.2), (x - s, y + s * 0.2)],
                           [(0, 0), (0, -s * 0.7), (0, s * 1.05)],
                           [(0, 0), (0, s * 1.05), (0, -s * 0.7)]))


def lost_clip():
    f = LOST_FRAMES
    layers = []
    # Rings where the drops land.
    for n, (x, start) in enumerate([(106, 18), (172, 43), (138, 68), (202, 6)]):
        for cycle in range(-1, 2):
            t0 = start + cycle * f
            if t0 + 18 < 0 or t0 > f:
                continue
            layers.append(L.layer(
                f"ripple{n}_{cycle}", [L.shape(L.ellipse(0, 0, 30, 8), L.stroke("#8fb3f0", 2.5))],
                max(t0, 0), min(t0 + 18, f), p=(x, 266),
                s=L.keys((t0, [30, 30, 100], "out"), (t0 + 18, [130, 130, 100])),
                o=L.keys((t0, 80, "linear"), (t0 + 18, 0))))
    # Drops: each falls from under the cloud every 25 frames, staggered.
    for n, (x, offset) in enumerate([(106, 0), (138, 12), (172, 4), (202, 16), (122, 20), (188, 8)]):
        for cycle in range(-1, 4):
            t0 = offset + cycle * 25 - 6
            t1 = t0 + 24
            if t1 < 0 or t0 > f:
                continue
            layers.append(L.layer(
                f"drop{n}_{cycle}",
                [L.shape(raindrop(0, 0, 7), L.gradient([(0, "#b9d0f7"), (1, "#4f7fd8")], (0, -9), (0, 4)))],
                max(t0, 0), min(t1, f), p=L.keys((t0, [x, 186], "in"), (t1, [x, 266])),
                o=L.keys((t0, 0, "linear"), (t0 + 4, 100, "hold"), (t1 - 4, 100, "linear"), (t1, 0))))
    layers.append(L.layer("cloud", [L.group(*cloud_shapes())], 0, f, p=bob(f, C, 122, 3),
                          s=L.keys((0, [116, 116, 100], "sine"), (f / 2, [118, 114, 100], "sine"),
                                   (f, [116, 116, 100]))))
    return L.composition("lost", SIZE, SIZE, 30, f, layers)


# --- Tie: balanced scales with a star on each pan --------------------------------------------------

TIE_FRAMES = 60
BEAM_PIVOT = (150, 92)
BEAM_HALF = 96


def tie_clip():
    f = TIE_FRAMES
    tilt = lambda t: 4.0 * math.sin(2 * math.pi * t / f)  # noqa: E731

    def tip(t, side):
        a = math.radians(tilt(t))
        return [BEAM_PIVOT[0] + side * BEAM_HALF * math.cos(a),
                BEAM_PIVOT[1] + side * BEAM_HALF * math.sin(a)]

    layers = [glow(f, C, 160, 140, GOLD, 0.35, pulse=(70, 100))]
    # The stand.
    stand = [
        L.shape(L.ellipse(0, 112, 120, 22), L.fill("#000000", 25)),
        L.shape(L.path(L.bezier([(-48, 108), (48, 108), (26, 86), (-26, 86)],
                                [(0, 0), (0, 0), (6, 0), (0, 0)], [(0, 0), (-6, 0), (0, 0), (0, 0)])),
                L.gradient([(0, RED), (1, RED_DEEPEST)], (0, 86), (0, 108)), L.stroke(GOLD_DEEP, 3)),
        L.shape(L.rect(0, 84, 60, 8, 3), gold_fill(84, 4)),
        L.shape(L.rect(0, 10, 12, 150, 5),
                L.gradient([(0, GOLD_DEEP), (0.5, GOLD_LIGHT), (1, GOLD_DEEP)], (-6, 0), (6, 0))),
        L.shape(L.ellipse(0, -64, 26), gold_fill(-64, 13), L.stroke(GOLD_SHADOW, 2)),
        L.shape(L.star(0, -64, 9), L.fill(CREAM)),
    ]
    layers.append(L.layer("stand", [L.group(*stand)], 0, f, p=(150, 156)))
    layers.append(L.layer("beam", [L.group(
        L.shape(L.rect(0, 0, BEAM_HALF * 2 + 8, 10, 5),
                L.gradient([(0, GOLD_LIGHT), (1, GOLD_DEEP)], (0, -5), (0, 5)), L.stroke(GOLD_SHADOW, 2)),
        L.shape(L.ellipse(-BEAM_HALF, 0, 14), L.fill(GOLD), L.stroke(GOLD_SHADOW, 2)),
        L.shape(L.ellipse(BEAM_HALF, 0, 14), L.fill(GOLD), L.stroke(GOLD_SHADOW, 2)),
        L.shape(L.ellipse(0, 0, 20), L.fill(GOLD_LIGHT), L.stroke(GOLD_SHADOW, 2)),
    )], 0, f, p=BEAM_PIVOT, r=L.sampled(tilt, 0, f, 5)))
    for side in (-1, 1):
        pan = [
            L.shape(L.polygon([(0, 0), (-34, 72)], closed=False), L.polygon([(0, 0), (34, 72)], closed=False),
                    L.stroke(GOLD_DEEP, 2.5)),
            L.shape(L.path(L.bezier([(-44, 72), (44, 72), (0, 98)], [(0, 0), (0, 0), (30, 0)],
                                    [(0, 0), (0, 18), (-30, 0)])),
                    L.gradient([(0, GOLD_DEEP), (0.35, GOLD_LIGHT), (1, GOLD_DEEP)], (-44, 0), (44, 0)),
                    L.stroke(GOLD_SHADOW, 2)),
            L.shape(L.ellipse(0, 72, 88, 10), L.fill(GOLD_LIGHT), L.stroke(GOLD_DEEP, 2)),
            # The star each side earned: the same on both.
            L.shape(L.star(0, 48, 24), gold_fill(48, 24), L.stroke(GOLD_SHADOW, 2.5)),
            L.shape(L.star(0, 47, 13, 6.5), L.fill(CREAM, 75)),
        ]
        layers.append(L.layer(f"pan{side}", [L.group(*pan)], 0, f,
                              p=L.sampled(lambda t, side=side: tip(t, side), 0, f, 5)))
    for n, (x, y, r, start) in enumerate([(60, 70, 11, 2), (244, 64, 12, 17), (150, 30, 9, 32),
                                          (40, 214, 8, 46), (262, 220, 9, 24)]):
        layers.append(twinkle(f"twinkle{n}", x, y, r, start, 30, f))
    return L.composition("tie", SIZE, SIZE, 30, f, layers)


# --- Win ribbon: a red banner that unfurls from its middle ----------------------------------------

RIBBON_W, RIBBON_H = 360, 150
RIBBON_FRAMES = 36


def arched(x0, x1, top, bottom, lift):
    """A band from x0 to x1 whose edges arch up by `lift` in the middle."""
    w = x1 - x0
    return L.path(L.bezier(
        [(x0, top), (x1, top), (x1, bottom), (x0, bottom)],
        [(0, 0), (-w * 0.3, -lift), (0, 0), (w * 0.3, -lift)],
        [(w * 0.3, -lift), (0, 0), (-w * 0.3, -lift), (0, 0)]))


def ribbon_clip():
    f = RIBBON_FRAMES
    cx, cy = RIBBON_W / 2, 84
    layers = []
    # The tails: notched ends that slide out from behind the band.
    for side in (-1, 1):
        tail = [
            L.shape(L.polygon([(0, -26), (side * 56, -26), (side * 40, 2), (side * 56, 30), (0, 30)]),
                    L.gradient([(0, RED_DARK), (1, RED_DEEPEST)], (0, -26), (0, 30)),
                    L.stroke(GOLD_DEEP, 2.5)),
            L.shape(L.polygon([(side * 4, -18), (side * 44, -18)], closed=False),
                    L.polygon([(side * 4, 22), (side * 44, 22)], closed=False),
                    L.stroke(GOLD, 2, 70)),
        ]
        fold = L.shape(L.polygon([(0, -26), (side * -22, -14), (side * -22, 0)]), L.fill(RED_DEEPEST))
        layers.append(L.layer(
            f"tail{side}", [L.group(*tail), L.group(fold)], 4, f,
            p=L.keys((4, [cx + side * 50, cy + 16], "out"), (14, [cx + side * 110, cy + 16])),
            o=L.keys((4, 0, "linear"), (7, 100))))
    # The band itself, opening from its middle with a little overshoot.
    band = [
        L.shape(arched(-128, 128, -34, 30, 16), L.fill("#000000", 25), name="shadow"),
        L.shape(arched(-128, 128, -38, 26, 16),
                L.gradient([(0, RED_LIGHT), (0.45, RED), (1, RED_DARK)], (0, -50), (0, 26)),
                L.stroke(GOLD_DEEP, 3), name="band"),
        L.shape(arched(-119, 119, -29, 17, 16), L.stroke(GOLD, 2.5, 85), name="trim"),
        L.shape(arched(-119, 119, -38, -31, 16), L.fill(CREAM, 30), name="light"),
        L.shape(L.star(-100, -8, 11), L.fill(GOLD), L.stroke(GOLD_DEEP, 1.5)),
        L.shape(L.star(100, -8, 11), L.fill(GOLD), L.stroke(GOLD_DEEP, 1.5)),
    ]
    layers.append(L.layer(
        "band", [L.group(*band)], 0, f, p=(cx, cy),
        s=L.keys((0, [4, 70, 100], "out"), (9, [108, 104, 100], "inout"), (14, [97, 99, 100], "inout"),
                 (18, [100, 100, 100]))))
    # A glint running along the band once it is open, and sparks at its ends.
    layers.append(L.layer(
        "glint", [L.shape(L.polygon([(-4, -24), (12, -24), (4, 12), (-12, 12)]), L.fill(CREAM, 40))],
        16, 30, p=L.keys((16, [cx - 104, cy - 12], "inout"), (30, [cx + 104, cy - 12])),
        o=L.keys((16, 0, "linear"), (19, 100, "hold"), (27, 100, "linear"), (30, 0))))
    for n, (x, y, r, t0) in enumerate([(cx - 128, cy - 44, 12, 12), (cx + 128, cy - 44, 12, 14),
                                       (cx - 84, cy + 44, 8, 18), (cx + 90, cy + 44, 9, 20)]):
        layers.append(L.layer(
            f"spark{n}", [L.shape(L.sparkle(0, 0, r), L.fill(GOLD_PALE))], t0, t0 + 14, p=(x, y),
            s=L.scale_keys((t0, 0, "out"), (t0 + 5, 110, "in"), (t0 + 14, 0)),
            r=L.keys((t0, 0, "linear"), (t0 + 14, 90))))
    return L.composition("win_ribbon", RIBBON_W, RIBBON_H, 30, f, layers)


# --- Transition: felt sweeping over the screen, led by a gold edge ---------------------------------

SCREEN_W, SCREEN_H = 1080, 1920
TRANSITION_FRAMES = 45  # 60 fps: covered by 0.7 s, the last frame held
COVERED = 40


def transition_clip():
    f = TRANSITION_FRAMES
    tilt = -14
    slab_w, slab_h = 4200, 3000
    a = math.radians(abs(tilt))
    # The slab's top edge, measured from its centre, and how much it climbs across the screen.
    edge = slab_h / 2 / math.cos(a)
    slope = SCREEN_W / 2 * math.tan(a)
    start_y = SCREEN_H + edge + slope + 60  # wholly below the screen
    end_y = SCREEN_H / 2  # covers every corner
    top = -slab_h / 2
    layers = [
        # A shadow running just ahead of the edge.
        L.layer("shade", [L.shape(L.rect(0, 0, slab_w, slab_h), L.fill(PANEL))], 0, f,
                p=L.keys((0, [SCREEN_W / 2, start_y], "inout"), (32, [SCREEN_W / 2, end_y - 60])), r=tilt),
    ]
    felt = [
        # The table's felt in one colour: a gradient over the whole screen would cost rlottie a
        # lookup for every pixel of every frame.
        L.shape(L.rect(0, 0, slab_w, slab_h), L.fill(FELT)),
        L.shape(L.rect(0, top + 22, slab_w, 44), gold_fill(top + 22, 22)),
        L.shape(L.rect(0, top + 50, slab_w, 6), L.fill(GOLD_PALE, 80)),
        L.shape(L.rect(0, top + 66, slab_w, 4), L.fill(GOLD, 45)),
    ]
    layers.append(L.layer(
        "felt", [L.group(*felt)], 0, f,
        p=L.keys((2, [SCREEN_W / 2, start_y], "inout"), (34, [SCREEN_W / 2, end_y])), r=tilt))
    # The table's inner border lines, appearing as the felt settles.
    frame = [
        L.shape(L.rect(SCREEN_W / 2, SCREEN_H / 2, SCREEN_W - 68, SCREEN_H - 68, 56),
                L.stroke("#ffffff", 6, 10)),
        L.shape(L.rect(SCREEN_W / 2, SCREEN_H / 2, SCREEN_W - 108, SCREEN_H - 108, 40),
                L.stroke("#ffffff", 3, 6)),
    ]
    layers.append(L.layer("border", [L.group(*frame)], 26, f,
                          o=L.keys((26, 0, "out"), (COVERED, 100))))
    # A medal like the card back's, landing in the middle as the screen closes.
    medal = [
        L.shape(L.ellipse(0, 12, 340), L.fill("#000000", 30)),
        L.shape(L.ellipse(0, 0, 340), L.fill(CREAM), L.stroke(GOLD, 16)),
        L.shape(L.ellipse(0, 0, 272), L.gradient([(0, RED_LIGHT), (0.6, RED), (1, RED_DARK)], (0, -136), (0, 136))),
        L.shape(L.ellipse(0, 0, 236), L.stroke(GOLD_PALE, 5, 70)),
        L.shape(L.star(0, 4, 84), gold_fill(4, 84), L.stroke(GOLD_DEEP, 4)),
        L.shape(L.star(0, 2, 44, 21), L.fill(CREAM, 60)),
    ]
    layers.append(L.layer(
        "medal", [L.group(*medal)], 24, f, p=(SCREEN_W / 2, SCREEN_H / 2),
        s=L.scale_keys((24, 0, "out"), (33, 112, "inout"), (38, 97, "inout"), (COVERED, 100)),
        r=L.keys((24, -40, "out"), (35, 4, "inout"), (COVERED, 0))))
    return L.composition("transition", SCREEN_W, SCREEN_H, 60, f, layers)


CLIPS = {
    "stars.json": stars_clip,
    "win.json": win_clip,
    "lost.json": lost_clip,
    "tie.json": tie_clip,
    "win_ribbon.json": ribbon_clip,
    "transition.json": transition_clip,
}


def check_drawable(node, where="clip"):
    """Refuses what the game's renderer is not asked to draw: image and text layers,
    expressions, precompositions."""
    if isinstance(node, dict):
        if "x" in node and isinstance(node["x"], str):
            raise ValueError(f"{where}: an expression")
        if node.get("ty") in (0, 2, 5) and "ks" in node:
            raise ValueError(f"{where}: a layer that is not shapes")
        for key, value in node.items():
            check_drawable(value, f"{where}.{key}")
    elif isinstance(node, list):
        for n, value in enumerate(node):
            check_drawable(value, f"{where}[{n}]")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(pathlib.Path(__file__).resolve().parents[2] / "assets"))
    args = parser.parse_args()
    folder = pathlib.Path(args.out) / "clips"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in CLIPS.items():
        clip = make()
        check_drawable(clip, name)
        if clip["assets"]:
            raise ValueError(f"{name}: assets (images or precompositions)")
        text = json.dumps(clip, separators=(",", ":")) + "\n"
        (folder / name).write_text(text)
        print(f"{folder / name}: {len(text)} bytes")


if __name__ == "__main__":
    main()
