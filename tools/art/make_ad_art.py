#!/usr/bin/env python3
"""Writes the house ads that the desktop advertising service shows, under assets/ads/.

    python3 tools/art/make_ad_art.py [--out assets]

The game advertises itself: the felt of the table, fanned cards and the six symbols in the
card colours, and a play button. The "Ad" mark is laid over each creative by the service, as
text, since these pictures keep to what the game's rasteriser reads well (see make_art.py):
no text, filters, masks or clip paths.

Sizes are in density-independent units: the two banners are the standard 320 x 50 and the
full 468 x 60; the full-screen creatives are portrait 360 x 640 and are fitted inside the screen
keeping their shape.

Standard library only.
"""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_art import (  # noqa: E402
    CARD_COLORS,
    num,
    rounded_rect_path,
    svg_document,
    symbol_at,
)

FELT_LIGHT = "#2f8a70"
FELT_DARK = "#124637"
FACE = "#fbf6ea"
FACE_BORDER = "#c9bca4"
GOLD = "#f8c90f"
INK = "#1c2a26"

SYMBOL_ORDER = [
    ("star", "Yellow"),
    ("drop", "Blue"),
    ("veg", "Green"),
    ("bolt", "Red"),
    ("moon", "Grey"),
    ("triangle", "Brown"),
]


def felt(width, height, gid="felt"):
    defs = (
        f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="0" '
        f'x2="{num(width)}" y2="{num(height)}">\n'
        f'<stop offset="0" stop-color="{FELT_LIGHT}"/>\n'
        f'<stop offset="1" stop-color="{FELT_DARK}"/>\n'
        "</linearGradient>\n"
    )
    body = f'<rect x="0" y="0" width="{num(width)}" height="{num(height)}" fill="url(#{gid})"/>\n'
    return defs, body


def card(cx, cy, w, h, angle, symbol, color):
    """A card face turned by `angle` degrees about its centre, one symbol in its middle."""
    r = w * 0.08
    return (
        f'<g transform="rotate({num(angle)} {num(cx)} {num(cy)})">\n'
        f'<path d="{rounded_rect_path(cx - w / 2 + 2, cy - h / 2 + 3, w, h, r)}" '
        'fill="#000000" fill-opacity="0.25"/>\n'
        f'<path d="{rounded_rect_path(cx - w / 2, cy - h / 2, w, h, r)}" fill="{FACE}" '
        f'stroke="{FACE_BORDER}" stroke-width="{num(max(w * 0.02, 1))}"/>\n'
        + symbol_at(symbol, cx, cy, w * 0.62, CARD_COLORS[color])
        + "</g>\n"
    )


def play_button(cx, cy, r):
    tri = (
        f"M {num(cx - r * 0.3)} {num(cy - r * 0.45)} L {num(cx + r * 0.5)} {num(cy)} "
        f"L {num(cx - r * 0.3)} {num(cy + r * 0.45)} Z"
    )
    return (
        f'<circle cx="{num(cx)}" cy="{num(cy + r * 0.08)}" r="{num(r)}" fill="#000000" '
        'fill-opacity="0.25"/>\n'
        f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" fill="{GOLD}" stroke="#ffffff" '
        f'stroke-width="{num(r * 0.12)}"/>\n'
        f'<path d="{tri}" fill="{INK}" stroke="{INK}" stroke-width="{num(r * 0.1)}" '
        'stroke-linejoin="round"/>\n'
    )


def banner(width, height):
    defs, body = felt(width, height)
    parts = [body]
    # A small fan on the left, leaving the top-left corner to the "Ad" mark.
    ch = height * 0.78
    cw = ch * 0.714
    fan_x = height * 0.95 + cw * 0.5
    for i, (angle, (symbol, color)) in enumerate(zip((-14, 0, 14), SYMBOL_ORDER[1:4])):
        parts.append(card(fan_x + (i - 1) * cw * 0.42, height * 0.53, cw, ch, angle, symbol, color))
    # The six symbols in a row, then the play button.
    size = height * 0.42
    start = fan_x + cw * 1.4
    end = width - height * 1.1
    step = (end - start) / (len(SYMBOL_ORDER) - 1)
    for i, (symbol, color) in enumerate(SYMBOL_ORDER):
        parts.append(symbol_at(symbol, start + i * step, height / 2, size, CARD_COLORS[color],
                               "#ffffff"))
    parts.append(play_button(width - height * 0.55, height / 2, height * 0.34))
    return svg_document(width, height, "".join(parts), defs)


def full_screen(width, height, reward):
    defs, body = felt(width, height)
    parts = [body]
    # A ring of the six symbols above, a fan of three cards in the middle, the play button below.
    ring_y = height * 0.2
    for i, (symbol, color) in enumerate(SYMBOL_ORDER):
        x = width * (0.14 + i * 0.144)
        parts.append(symbol_at(symbol, x, ring_y + (8 if i % 2 else -8), width * 0.11,
                               CARD_COLORS[color], "#ffffff"))
    cw = width * 0.34
    ch = cw * 1.4
    cy = height * 0.48
    for i, (angle, (symbol, color)) in enumerate(zip((-16, 0, 16), SYMBOL_ORDER[0:3])):
        parts.append(card(width / 2 + (i - 1) * cw * 0.55, cy + abs(i - 1) * 10, cw, ch, angle,
                          symbol, color))
    if reward:
        # A stack of gold coins beside the fan: what watching to the end earns.
        for k in range(5):
            y = height * 0.74 - k * 9
            parts.append(
                f'<ellipse cx="{num(width * 0.78)}" cy="{num(y)}" rx="30" ry="11" fill="{GOLD}" '
                'stroke="#b48a00" stroke-width="2.5"/>\n'
            )
    parts.append(play_button(width / 2, height * 0.82, width * 0.11))
    return svg_document(width, height, "".join(parts), defs)


def close_button(size=44):
    c = size / 2
    arm = size * 0.17
    cross = (
        f"M {num(c - arm)} {num(c - arm)} L {num(c + arm)} {num(c + arm)} "
        f"M {num(c + arm)} {num(c - arm)} L {num(c - arm)} {num(c + arm)}"
    )
    return svg_document(
        size,
        size,
        f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(c - 2)}" fill="#000000" fill-opacity="0.6" '
        'stroke="#ffffff" stroke-width="2.5"/>\n'
        f'<path d="{cross}" fill="none" stroke="#ffffff" stroke-width="4" '
        'stroke-linecap="round"/>\n',
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default="assets", type=pathlib.Path)
    args = parser.parse_args()
    folder = args.out / "ads"
    folder.mkdir(parents=True, exist_ok=True)
    files = {
        "banner_320x50.svg": banner(320, 50),
        "banner_468x60.svg": banner(468, 60),
        "interstitial.svg": full_screen(360, 640, reward=False),
        "rewarded.svg": full_screen(360, 640, reward=True),
        "close.svg": close_button(),
    }
    for name, text in files.items():
        (folder / name).write_text(text)
        print(folder / name)


if __name__ == "__main__":
    main()
