#!/usr/bin/env python3
"""Checks that the six card colours stay apart for colour-blind players.

Each colour of assets/cards.json ("assets"."colors") is passed through a simulation of
protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009, severity 1.0,
applied to linear sRGB), and every pair is compared with CIEDE2000. The check fails when a pair
comes closer than the threshold under any of the four visions. It also reports how far each
colour lies from the card face, since a tinted symbol has to stand out from the face as well.

    python3 tools/art/check_palette.py [--catalogue assets/cards.json] [--min 15]

Standard library only.
"""

import argparse
import itertools
import json
import math
import pathlib
import sys

# Rows give the simulated linear R, G, B from the original linear R, G, B.
SIMULATIONS = {
    "normal": ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)),
    "protanopia": (
        (0.152286, 1.052583, -0.204868),
        (0.114503, 0.786281, 0.099216),
        (-0.003882, -0.048116, 1.051998),
    ),
    "deuteranopia": (
        (0.367322, 0.860646, -0.227968),
        (0.280085, 0.672501, 0.047413),
        (-0.011820, 0.042940, 0.968881),
    ),
    "tritanopia": (
        (1.255528, -0.076749, -0.178779),
        (-0.078411, 0.930809, 0.147602),
        (0.004733, 0.691367, 0.303900),
    ),
}

# The cream in the middle of assets/cards/face.svg, where the symbols sit.
FACE_COLOR = "#fffaf0"

D65_WHITE = (0.95047, 1.0, 1.08883)


def parse_hex(text):
    text = text.lstrip("#")
    if len(text) != 6:
        raise ValueError(f"expected #rrggbb, got #{text}")
    return tuple(int(text[i : i + 2], 16) / 255.0 for i in (0, 2, 4))


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(1.0, max(0.0, c))
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def simulate(rgb, matrix):
    """sRGB (0..1) seen through one simulation, back in sRGB and clipped to the gamut."""
    lin = [to_linear(c) for c in rgb]
    return tuple(to_srgb(sum(m * c for m, c in zip(row, lin))) for row in matrix)


def to_lab(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    xyz = (
        0.4124564 * r + 0.3575761 * g + 0.1804375 * b,
        0.2126729 * r + 0.7151522 * g + 0.0721750 * b,
        0.0193339 * r + 0.1191920 * g + 0.9503041 * b,
    )

    def f(t):
        return t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29

    fx, fy, fz = (f(v / w) for v, w in zip(xyz, D65_WHITE))
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def ciede2000(lab1, lab2):
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    c_mean = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(c_mean**7 / (c_mean**7 + 25**7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360 if c1p else 0.0
    h2p = math.degrees(math.atan2(b2, a2p)) % 360 if c2p else 0.0

    dl = l2 - l1
    dc = c2p - c1p
    if c1p * c2p == 0:
        dh = 0.0
    elif abs(h2p - h1p) <= 180:
        dh = h2p - h1p
    elif h2p - h1p > 180:
        dh = h2p - h1p - 360
    else:
        dh = h2p - h1p + 360
    dhh = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))

    l_mean = (l1 + l2) / 2
    cp_mean = (c1p + c2p) / 2
    if c1p * c2p == 0:
        h_mean = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        h_mean = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        h_mean = (h1p + h2p + 360) / 2
    else:
        h_mean = (h1p + h2p - 360) / 2

    t = (
        1
        - 0.17 * math.cos(math.radians(h_mean - 30))
        + 0.24 * math.cos(math.radians(2 * h_mean))
        + 0.32 * math.cos(math.radians(3 * h_mean + 6))
        - 0.20 * math.cos(math.radians(4 * h_mean - 63))
    )
    d_theta = 30 * math.exp(-(((h_mean - 275) / 25) ** 2))
    r_c = 2 * math.sqrt(cp_mean**7 / (cp_mean**7 + 25**7))
    s_l = 1 + 0.015 * (l_mean - 50) ** 2 / math.sqrt(20 + (l_mean - 50) ** 2)
    s_c = 1 + 0.045 * cp_mean
    s_h = 1 + 0.015 * cp_mean * t
    r_t = -math.sin(math.radians(2 * d_theta)) * r_c
    return math.sqrt(
        (dl / s_l) ** 2
        + (dc / s_c) ** 2
        + (dhh / s_h) ** 2
        + r_t * (dc / s_c) * (dhh / s_h)
    )


def hex_of(rgb):
    return "#" + "".join(f"{round(c * 255):02x}" for c in rgb)


def main():
    repo = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--catalogue", default=str(repo / "assets" / "cards.json"))
    parser.add_argument("--min", type=float, default=15.0, help="smallest CIEDE2000 allowed")
    args = parser.parse_args()

    colors = json.loads(pathlib.Path(args.catalogue).read_text())["assets"]["colors"]
    names = list(colors)
    face = parse_hex(FACE_COLOR)

    failed = False
    for vision, matrix in SIMULATIONS.items():
        seen = {n: simulate(parse_hex(colors[n]), matrix) for n in names}
        labs = {n: to_lab(seen[n]) for n in names}
        face_lab = to_lab(simulate(face, matrix))
        print(f"{vision}:")
        print("  " + "  ".join(f"{n} {hex_of(seen[n])} L{labs[n][0]:.0f}" for n in names))
        pairs = sorted(
            (ciede2000(labs[a], labs[b]), a, b) for a, b in itertools.combinations(names, 2)
        )
        for distance, a, b in pairs[:3]:
            print(f"  {a:>6} / {b:<6} {distance:5.1f}")
        worst = pairs[0][0]
        print(f"  closest pair {worst:.1f}")
        print(
            "  from the face: "
            + ", ".join(f"{n} {ciede2000(labs[n], face_lab):.0f}" for n in names)
        )
        if worst < args.min:
            failed = True
            print(f"  FAIL: {pairs[0][1]} and {pairs[0][2]} closer than {args.min}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
