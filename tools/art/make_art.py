#!/usr/bin/env python3
"""Writes the game's card and table art under assets/.

    python3 tools/art/make_art.py [--out assets]

Everything is drawn here from geometry, so the pictures can be changed by editing this file and
running it again. The SVG stays within what the game's rasteriser reads well: paths, rects,
circles, lines, solid and gradient fills, strokes, opacity and transforms. No text, filters,
masks, clip paths, patterns, stylesheets or external references.

Gradients are given in user space: the rasteriser reads bare 0..1 bounding-box coordinates
as user units, which would squeeze the gradient into the first unit of the picture.

Symbols are white with grey detail: the card view tints them by multiplying with the card
colour, so white becomes the colour and grey a darker shade of it.

Standard library only.
"""

import argparse
import json
import math
import pathlib

CARD_W, CARD_H = 250, 350
CARD_RADIUS = 18
SYMBOL_BOX = 100

# Greys of the symbols; after tinting they become shades of the card colour.
SYMBOL_FILL = "#ffffff"
SYMBOL_OUTLINE = "#8c8c8c"
SYMBOL_DETAIL = "#c4c4c4"
OUTLINE_WIDTH = 5

# The six card colours, as written to assets/cards.json (checked by check_palette.py).
CARD_COLORS = {
    "Yellow": "#f8c90f",
    "Green": "#14a36b",
    "Blue": "#2a5bd7",
    "Grey": "#717479",
    "Red": "#f93b1d",
    "Brown": "#6e3c22",
}


def num(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pt(p):
    return f"{num(p[0])} {num(p[1])}"


def svg_document(width, height, body, defs="", raster_scale=None):
    """raster_scale: for a soft picture (a glow, a shade), how much smaller than its place on
    screen the game may rasterise it; it looks the same and costs a fraction to make."""
    scale = f' data-raster-scale="{num(raster_scale)}"' if raster_scale else ""
    head = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(width)}" height="{num(height)}" '
        f'viewBox="0 0 {num(width)} {num(height)}"{scale}>\n'
    )
    defs_block = f"<defs>\n{defs}</defs>\n" if defs else ""
    return head + defs_block + body + "</svg>\n"


def rounded_polygon(points, radius):
    """Closed path through points with each corner cut by a quadratic curve.

    radius is one number for every corner or a list with one per point. Sharp corners need the
    larger radius: a curve tighter than half the outline's width folds the outline into a spike.
    """
    n = len(points)
    radii = radius if isinstance(radius, (list, tuple)) else [radius] * n
    parts = []
    for i in range(n):
        prev, cur, nxt = points[i - 1], points[i], points[(i + 1) % n]
        radius = radii[i]
        d_in = math.dist(prev, cur)
        d_out = math.dist(cur, nxt)
        r_in = min(radius, d_in / 2)
        r_out = min(radius, d_out / 2)
        a = (cur[0] + (prev[0] - cur[0]) * r_in / d_in, cur[1] + (prev[1] - cur[1]) * r_in / d_in)
        b = (cur[0] + (nxt[0] - cur[0]) * r_out / d_out, cur[1] + (nxt[1] - cur[1]) * r_out / d_out)
        parts.append(("L" if parts else "M") + f" {pt(a)} Q {pt(cur)} {pt(b)}")
    return " ".join(parts) + " Z"


def rounded_rect_path(x, y, w, h, r):
    return (
        f"M {pt((x + r, y))} H {num(x + w - r)} A {num(r)} {num(r)} 0 0 1 {pt((x + w, y + r))} "
        f"V {num(y + h - r)} A {num(r)} {num(r)} 0 0 1 {pt((x + w - r, y + h))} "
        f"H {num(x + r)} A {num(r)} {num(r)} 0 0 1 {pt((x, y + h - r))} "
        f"V {num(y + r)} A {num(r)} {num(r)} 0 0 1 {pt((x + r, y))} Z"
    )


def circle_intersections(c1, r1, c2, r2):
    d = math.dist(c1, c2)
    a = (r1**2 - r2**2 + d**2) / (2 * d)
    h = math.sqrt(r1**2 - a**2)
    ux, uy = (c2[0] - c1[0]) / d, (c2[1] - c1[1]) / d
    mid = (c1[0] + a * ux, c1[1] + a * uy)
    return (mid[0] - h * uy, mid[1] + h * ux), (mid[0] + h * uy, mid[1] - h * ux)


# --- Symbol outlines, in a 100 x 100 box -------------------------------------------------------


def star_points(cx, cy, outer, inner, tips=5, turn=-90.0):
    pts = []
    for i in range(tips * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / tips)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_path():
    outer = 47
    # Centre the star's own height (tip to lower points) in the box.
    cy = 50 + outer * (1 - math.cos(math.radians(36))) / 2
    return rounded_polygon(star_points(50, cy, outer, outer * 0.5), 4)


def drop_path():
    r, cx, cy = 34, 50, 61
    return (
        f"M 50 5 C 60 19 {pt((cx + r, cy - 26))} {pt((cx + r, cy))} "
        f"A {r} {r} 0 0 1 {pt((cx - r, cy))} "
        f"C {pt((cx - r, cy - 26))} 40 19 50 5 Z"
    )


def drop_detail():
    # A highlight on the upper left of the bulb.
    return "M 30 62 C 30 52 34 45 39 39"


def leaf_body():
    # Drawn along the x axis (base at -36, tip at +44), then turned to point up and right.
    return "M -36 0 C -33 -31 18 -36 44 0 C 18 36 -33 31 -36 0 Z"


LEAF_TRANSFORM = "translate(52 48) rotate(-45)"


def bolt_path():
    pts = [(54, 5), (13, 58), (43, 58), (31, 96), (88, 38), (59, 38), (82, 5)]
    return rounded_polygon(pts, [3, 4, 3, 7, 5, 3, 3])


def crescent_path():
    # Outer disc minus a disc shifted up and right.
    big_c, big_r = (51, 50), 44
    cut_c, cut_r = (72, 36), 35
    p2, p1 = circle_intersections(big_c, big_r, cut_c, cut_r)
    return (
        f"M {pt(p1)} A {big_r} {big_r} 0 1 0 {pt(p2)} "
        f"A {cut_r} {cut_r} 0 0 1 {pt(p1)} Z"
    )


def triangle_path():
    side = 92
    height = side * math.sqrt(3) / 2
    top = 50 - height / 2 - 1
    pts = [(50, top), (50 + side / 2, top + height), (50 - side / 2, top + height)]
    return rounded_polygon(pts, 9)


# The closed outline of each symbol but the leaf, which has a stalk and a turn of its own.
SILHOUETTES = {
    "star": star_path,
    "drop": drop_path,
    "bolt": bolt_path,
    "moon": crescent_path,
    "triangle": triangle_path,
}


def outlined(path_d, transform=None):
    t = f' transform="{transform}"' if transform else ""
    return (
        f'<path d="{path_d}"{t} fill="{SYMBOL_FILL}" stroke="{SYMBOL_OUTLINE}" '
        f'stroke-width="{OUTLINE_WIDTH}" stroke-linejoin="round"/>\n'
    )


def detail_line(path_d, width, transform=None):
    t = f' transform="{transform}"' if transform else ""
    return (
        f'<path d="{path_d}"{t} fill="none" stroke="{SYMBOL_DETAIL}" '
        f'stroke-width="{num(width)}" stroke-linecap="round"/>\n'
    )


def symbols():
    leaf = (
        # The stalk first, so the leaf's outline covers its end.
        f'<path d="M -34 0 L -50 0" transform="{LEAF_TRANSFORM}" fill="none" '
        f'stroke="{SYMBOL_OUTLINE}" stroke-width="13" stroke-linecap="round"/>\n'
        f'<path d="M -34 0 L -49 0" transform="{LEAF_TRANSFORM}" fill="none" '
        f'stroke="{SYMBOL_FILL}" stroke-width="6" stroke-linecap="round"/>\n'
        + outlined(leaf_body(), LEAF_TRANSFORM)
        + detail_line("M -28 0 C -8 -3 16 -3 34 0", 4, LEAF_TRANSFORM)
    )
    return {
        "star": outlined(star_path()),
        "drop": outlined(drop_path()) + detail_line(drop_detail(), 5),
        "veg": leaf,
        "bolt": outlined(bolt_path()),
        "moon": outlined(crescent_path()),
        "triangle": outlined(triangle_path()),
    }


# --- Colour marks ------------------------------------------------------------------------------
#
# Colour is one of the matching rules, so it must not rest on hue alone: every colour has a mark
# of its own in the face's top left corner, a silhouette that reads without colour vision. The
# marks are tinted like the symbols, and none resembles a symbol or a count. Colours that come
# closest in lightness (Green, Red, Grey, Blue) get the most different silhouettes; the two
# rotations of one figure (plus and cross) go to colours far apart in lightness.

MARK_OUTLINE_WIDTH = 10
# Darker than the symbols' outline: tinted Yellow, the symbols' grey leaves a pale mark in
# greyscale; this one keeps every mark's silhouette dark against the paper.
MARK_OUTLINE = "#4a4a4a"


def mark_outlined(path_d, fill_rule=None):
    rule = f' fill-rule="{fill_rule}"' if fill_rule else ""
    return (
        f'<path d="{path_d}"{rule} fill="{SYMBOL_FILL}" stroke="{MARK_OUTLINE}" '
        f'stroke-width="{MARK_OUTLINE_WIDTH}" stroke-linejoin="round"/>\n'
    )


def circle_path(cx, cy, r):
    return (
        f"M {num(cx - r)} {num(cy)} A {num(r)} {num(r)} 0 1 0 {num(cx + r)} {num(cy)} "
        f"A {num(r)} {num(r)} 0 1 0 {num(cx - r)} {num(cy)} Z"
    )


def plus_points(arm, half_width):
    a, w = arm, half_width
    return [(50 - w, 50 - a), (50 + w, 50 - a), (50 + w, 50 - w), (50 + a, 50 - w),
            (50 + a, 50 + w), (50 + w, 50 + w), (50 + w, 50 + a), (50 - w, 50 + a),
            (50 - w, 50 + w), (50 - a, 50 + w), (50 - a, 50 - w), (50 - w, 50 - w)]


def turned(points, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return [(50 + (x - 50) * c - (y - 50) * s, 50 + (x - 50) * s + (y - 50) * c) for x, y in points]


def color_marks():
    """The mark of each colour, in a 100 x 100 box, keyed by the colour's name."""
    # Round the arms' ends; keep the inner corners nearly sharp, so the arms stay straight.
    arm_corners = [2 if i % 3 == 2 else 6 for i in range(12)]
    return {
        "Yellow": mark_outlined(rounded_polygon([(50, 3), (82, 50), (50, 97), (18, 50)], 5)),
        "Green": mark_outlined(rounded_polygon(plus_points(43, 15), arm_corners)),
        "Blue": mark_outlined(circle_path(50, 50, 43) + " " + circle_path(50, 50, 25), "evenodd"),
        "Grey": mark_outlined(rounded_rect_path(6, 33, 88, 34, 8)),
        "Red": mark_outlined(rounded_rect_path(33, 6, 34, 88, 8)),
        "Brown": mark_outlined(rounded_polygon(turned(plus_points(47, 14), 45), arm_corners)),
    }


# --- Card face and back ------------------------------------------------------------------------

FACE_BORDER = "#c9bca4"


def face_svg():
    defs = (
        f'<linearGradient id="paper" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" '
        f'y2="{CARD_H}">\n'
        '<stop offset="0" stop-color="#fffdf8"/>\n'
        '<stop offset="1" stop-color="#fcf4e6"/>\n'
        "</linearGradient>\n"
    )
    body = (
        f'<path d="{rounded_rect_path(1.5, 1.5, CARD_W - 3, CARD_H - 3, CARD_RADIUS)}" '
        f'fill="url(#paper)" stroke="{FACE_BORDER}" stroke-width="3"/>\n'
        f'<path d="{rounded_rect_path(9, 9, CARD_W - 18, CARD_H - 18, 12)}" fill="none" '
        'stroke="#eadfcb" stroke-width="2"/>\n'
    )
    return svg_document(CARD_W, CARD_H, body, defs)


def clip_segment(p, q, x0, y0, x1, y1):
    """The part of segment p-q inside the rectangle, or None (Liang-Barsky)."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    t0, t1 = 0.0, 1.0
    for edge_p, edge_q in ((-dx, p[0] - x0), (dx, x1 - p[0]), (-dy, p[1] - y0), (dy, y1 - p[1])):
        if edge_p == 0:
            if edge_q < 0:
                return None
            continue
        t = edge_q / edge_p
        if edge_p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return None
    return (p[0] + t0 * dx, p[1] + t0 * dy), (p[0] + t1 * dx, p[1] + t1 * dy)


def symbol_at(name, cx, cy, size, color, outline=None):
    """A symbol in a fixed colour, placed on another picture (the card back's medallion)."""
    scale = size / SYMBOL_BOX
    place = f"translate({num(cx - size / 2)} {num(cy - size / 2)}) scale({num(scale)})"
    stroke = outline or color
    if name == "veg":
        return (
            f'<g transform="{place}">\n'
            f'<path d="M -34 0 L -50 0" transform="{LEAF_TRANSFORM}" fill="none" '
            f'stroke="{stroke}" stroke-width="11" stroke-linecap="round"/>\n'
            f'<path d="{leaf_body()}" transform="{LEAF_TRANSFORM}" fill="{color}" '
            f'stroke="{stroke}" stroke-width="{OUTLINE_WIDTH}" stroke-linejoin="round"/>\n'
            "</g>\n"
        )
    return (
        f'<path d="{SILHOUETTES[name]()}" transform="{place}" fill="{color}" stroke="{stroke}" '
        f'stroke-width="{OUTLINE_WIDTH}" stroke-linejoin="round"/>\n'
    )


def back_svg():
    inset = 12
    fx0, fy0, fx1, fy1 = inset, inset, CARD_W - inset, CARD_H - inset
    defs = (
        f'<radialGradient id="field" gradientUnits="userSpaceOnUse" cx="{CARD_W / 2}" '
        f'cy="{CARD_H / 2}" r="190">\n'
        '<stop offset="0" stop-color="#f0714a"/>\n'
        '<stop offset="0.6" stop-color="#de4a36"/>\n'
        '<stop offset="1" stop-color="#b8322c"/>\n'
        "</radialGradient>\n"
        f'<radialGradient id="medal" gradientUnits="userSpaceOnUse" cx="{CARD_W / 2}" '
        f'cy="{CARD_H / 2 - 12}" r="80">\n'
        '<stop offset="0" stop-color="#fffdf6"/>\n'
        '<stop offset="1" stop-color="#f6e7cc"/>\n'
        "</radialGradient>\n"
    )
    body = [
        f'<path d="{rounded_rect_path(1.5, 1.5, CARD_W - 3, CARD_H - 3, CARD_RADIUS)}" '
        f'fill="#fffaf0" stroke="{FACE_BORDER}" stroke-width="3"/>\n',
        f'<path d="{rounded_rect_path(fx0, fy0, fx1 - fx0, fy1 - fy0, 10)}" fill="url(#field)"/>\n',
    ]

    # A diamond lattice across the field, cut to the field's rectangle by hand.
    step = 26
    lattice = []
    for k in range(-20, 21):
        c = CARD_W / 2 + k * step
        for p, q in (((c - 400, CARD_H / 2 - 400 * 1.25), (c + 400, CARD_H / 2 + 400 * 1.25)),
                     ((c - 400, CARD_H / 2 + 400 * 1.25), (c + 400, CARD_H / 2 - 400 * 1.25))):
            seg = clip_segment(p, q, fx0 + 6, fy0 + 6, fx1 - 6, fy1 - 6)
            if seg and math.dist(*seg) > 1:
                lattice.append(f"M {pt(seg[0])} L {pt(seg[1])}")
    body.append(
        f'<path d="{" ".join(lattice)}" fill="none" stroke="#ffffff" stroke-opacity="0.16" '
        'stroke-width="2"/>\n'
    )
    # Small dots in the middle of each diamond.
    dots = []
    half = step / 2
    for i in range(-12, 13):
        for j in range(-12, 13):
            x = CARD_W / 2 + i * half
            y = CARD_H / 2 + j * half * 1.25
            if (i + j) % 2 == 0:
                continue
            if fx0 + 12 < x < fx1 - 12 and fy0 + 12 < y < fy1 - 12:
                dots.append(f'<circle cx="{num(x)}" cy="{num(y)}" r="2.2"/>')
    body.append('<g fill="#ffe6b8" fill-opacity="0.35">\n' + "\n".join(dots) + "\n</g>\n")

    # A cream inner frame.
    body.append(
        f'<path d="{rounded_rect_path(fx0 + 7, fy0 + 7, fx1 - fx0 - 14, fy1 - fy0 - 14, 6)}" '
        'fill="none" stroke="#fff3dc" stroke-opacity="0.8" stroke-width="2.5"/>\n'
    )
    # Corner flowers: four petals round a dot.
    corners = [(x, y) for y in (fy0 + 24, fy1 - 24) for x in (fx0 + 24, fx1 - 24)]
    for cx, cy in corners:
        petals = []
        for a in range(0, 360, 90):
            petals.append(
                f'<ellipse cx="{num(cx)}" cy="{num(cy - 7)}" rx="4.5" ry="7" '
                f'transform="rotate({a} {num(cx)} {num(cy)})"/>'
            )
        body.append('<g fill="#fff3dc">\n' + "\n".join(petals) + "\n</g>\n")
        body.append(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="3.5" fill="#f8c90f"/>\n')

    # The medallion: the six symbols round a star.
    mx, my = CARD_W / 2, CARD_H / 2
    body.append(
        f'<circle cx="{num(mx)}" cy="{num(my)}" r="76" fill="#b8322c" fill-opacity="0.45"/>\n'
        f'<circle cx="{num(mx)}" cy="{num(my)}" r="68" fill="url(#medal)" stroke="#f8c90f" '
        'stroke-width="5"/>\n'
        f'<circle cx="{num(mx)}" cy="{num(my)}" r="58" fill="none" stroke="#e8d3ae" '
        'stroke-width="2"/>\n'
    )
    ring = ["star", "drop", "veg", "bolt", "moon", "triangle"]
    colors = list(CARD_COLORS.values())
    for i, name in enumerate(ring):
        a = math.radians(-90 + i * 60)
        body.append(
            symbol_at(name, mx + 38 * math.cos(a), my + 38 * math.sin(a), 30, colors[i], "#5a3a2a")
        )
    body.append(
        f'<circle cx="{num(mx)}" cy="{num(my)}" r="15" fill="#de4a36" stroke="#b8322c" '
        'stroke-width="2"/>\n'
    )
    body.append(
        f'<path d="{rounded_polygon(star_points(mx, my + 0.8, 11, 5), 1.2)}" fill="#fff3dc"/>\n'
    )
    return svg_document(CARD_W, CARD_H, "".join(body), defs)


# --- Symbol layouts ----------------------------------------------------------------------------


def layouts():
    """Centre and side of each symbol's square on the face, per count."""
    cx, cy = CARD_W / 2, CARD_H / 2

    def at(x, y, size):
        def tidy(v):
            v = round(v, 1)
            return int(v) if v == int(v) else v

        return {"x": tidy(x), "y": tidy(y), "size": size}

    return {
        "card_one": [at(cx, cy, 190)],
        "card_two": [at(cx, cy - 84, 156), at(cx, cy + 84, 156)],
        # Three, four and five keep their top left symbol (a moon's full side faces that corner)
        # clear of the colour mark: squares a little smaller and drawn in from the corners.
        "card_three": [at(cx - 48, cy - 88, 96), at(cx, cy, 96), at(cx + 48, cy + 88, 96)],
        "card_four": [
            at(cx - 55, cy - 75, 100),
            at(cx + 55, cy - 75, 100),
            at(cx - 55, cy + 75, 100),
            at(cx + 55, cy + 75, 100),
        ],
        "card_five": [
            at(cx - 54, cy - 88, 88),
            at(cx + 54, cy - 88, 88),
            at(cx, cy, 88),
            at(cx - 54, cy + 88, 88),
            at(cx + 54, cy + 88, 88),
        ],
    }


# The colour mark's square in the top left corner: the one corner that every symbol's silhouette
# leaves empty, in every count's layout (a triangle or a leaf reaches the other three).
# Drawn well into the corner, just inside the face's inner border line.
COLOR_MARK = {"x": 31, "y": 31, "size": 40}


def layouts_json():
    doc = {
        "face": "cards/face.svg",
        "back": "cards/back.svg",
        "width": CARD_W,
        "height": CARD_H,
        "templates": layouts(),
    }
    lines = ["{"]
    lines.append(f'  "face": "{doc["face"]}",')
    lines.append(f'  "back": "{doc["back"]}",')
    lines.append(f'  "width": {CARD_W},')
    lines.append(f'  "height": {CARD_H},')
    lines.append(f'  "mark": {json.dumps(COLOR_MARK)},')
    lines.append('  "templates": {')
    names = list(doc["templates"])
    for i, name in enumerate(names):
        entries = ", ".join(json.dumps(e) for e in doc["templates"][name])
        comma = "," if i + 1 < len(names) else ""
        lines.append(f'    "{name}": [{entries}]{comma}')
    lines.append("  }")
    lines.append("}")
    return "\n".join(lines) + "\n"


# --- Table, pile slot, avatar ------------------------------------------------------------------

TABLE_W, TABLE_H = 1080, 1920


FELT_RADIUS = 1150
FELT_STOPS = [(0.0, (0x2F, 0x8A, 0x70)), (0.55, (0x23, 0x73, 0x5D)), (1.0, (0x12, 0x46, 0x37))]
# A faint white glow over the felt's middle: 7 % at the centre, none from this radius out.
FELT_GLOW_RADIUS, FELT_GLOW_OPACITY = 520, 0.07


def felt_colour(radius):
    """The felt at `radius` from the centre, its glow laid over it."""
    t = min(radius / FELT_RADIUS, 1.0)
    for (t0, c0), (t1, c1) in zip(FELT_STOPS, FELT_STOPS[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0)
            base = [a + (b - a) * f for a, b in zip(c0, c1)]
            break
    glow = FELT_GLOW_OPACITY * max(0.0, 1.0 - radius / FELT_GLOW_RADIUS)
    return "#" + "".join(f"{round(c * (1 - glow) + 255 * glow):02x}" for c in base)


def table_svg():
    # The glow is folded into the felt's own gradient (a stop every quarter of its radius is
    # within a third of a colour step of the two laid one over the other): one full-screen fill
    # to rasterise instead of two.
    radii = [FELT_GLOW_RADIUS * i / 4 for i in range(5)]
    stops = [(r / FELT_RADIUS, felt_colour(r)) for r in radii]
    stops += [(t, felt_colour(t * FELT_RADIUS)) for t, _ in FELT_STOPS[1:]]
    defs = (
        f'<radialGradient id="felt" gradientUnits="userSpaceOnUse" cx="{TABLE_W / 2}" '
        f'cy="{TABLE_H / 2}" r="{FELT_RADIUS}">\n'
        + "".join(f'<stop offset="{t:.4g}" stop-color="{c}"/>\n' for t, c in stops)
        + "</radialGradient>\n"
    )
    body = [
        f'<rect x="0" y="0" width="{TABLE_W}" height="{TABLE_H}" fill="url(#felt)"/>\n',
        f'<path d="{rounded_rect_path(34, 34, TABLE_W - 68, TABLE_H - 68, 56)}" fill="none" '
        'stroke="#ffffff" stroke-opacity="0.10" stroke-width="6"/>\n',
        f'<path d="{rounded_rect_path(54, 54, TABLE_W - 108, TABLE_H - 108, 40)}" fill="none" '
        'stroke="#ffffff" stroke-opacity="0.06" stroke-width="3"/>\n',
    ]
    # A quiet band of small diamonds along the inner line.
    diamonds = []
    for x in range(120, TABLE_W - 119, 60):
        for y in (44, TABLE_H - 44):
            diamonds.append(f"M {x} {y - 7} L {x + 7} {y} L {x} {y + 7} L {x - 7} {y} Z")
    for y in range(120, TABLE_H - 119, 60):
        for x in (44, TABLE_W - 44):
            diamonds.append(f"M {x} {y - 7} L {x + 7} {y} L {x} {y + 7} L {x - 7} {y} Z")
    body.append(
        f'<path d="{" ".join(diamonds)}" fill="#ffffff" fill-opacity="0.07"/>\n'
    )
    # The centre ring where the two shared piles lie.
    body.append(
        f'<ellipse cx="{TABLE_W / 2}" cy="{TABLE_H / 2}" rx="430" ry="300" fill="none" '
        'stroke="#ffffff" stroke-opacity="0.06" stroke-width="4"/>\n'
    )
    return svg_document(TABLE_W, TABLE_H, "".join(body), defs)


def pile_slot_svg():
    body = (
        f'<path d="{rounded_rect_path(5, 5, CARD_W - 10, CARD_H - 10, CARD_RADIUS)}" '
        'fill="#ffffff" fill-opacity="0.07" stroke="#ffffff" stroke-opacity="0.35" '
        'stroke-width="6"/>\n'
        f'<path d="{rounded_rect_path(20, 20, CARD_W - 40, CARD_H - 40, 10)}" fill="none" '
        'stroke="#ffffff" stroke-opacity="0.14" stroke-width="3" stroke-dasharray="14 10"/>\n'
    )
    return svg_document(CARD_W, CARD_H, body)


def avatar_svg():
    size = 200
    c, r = (100, 100), 94
    defs = (
        '<radialGradient id="disc" gradientUnits="userSpaceOnUse" cx="100" cy="70" r="130">\n'
        '<stop offset="0" stop-color="#dfe5ec"/>\n'
        '<stop offset="1" stop-color="#aab5c2"/>\n'
        "</radialGradient>\n"
    )
    # Shoulders: a large disc below the head, cut where it leaves the picture's circle.
    bust_c, bust_r = (100, 196), 66
    left, right = sorted(circle_intersections(c, r, bust_c, bust_r))
    bust = (
        f"M {pt(left)} A {bust_r} {bust_r} 0 0 1 {pt(right)} "
        f"A {r} {r} 0 0 1 {pt(left)} Z"
    )
    body = (
        f'<circle cx="{c[0]}" cy="{c[1]}" r="{r}" fill="url(#disc)"/>\n'
        f'<path d="{bust}" fill="#f6f8fa"/>\n'
        '<circle cx="100" cy="84" r="36" fill="#f6f8fa"/>\n'
        # The rim last, over the shoulders' lower edge.
        f'<circle cx="{c[0]}" cy="{c[1]}" r="{r}" fill="none" stroke="#8994a3" '
        'stroke-width="5"/>\n'
    )
    return svg_document(size, size, body, defs)


def symbol_svg(inner):
    return svg_document(SYMBOL_BOX, SYMBOL_BOX, inner)


def update_catalogue_colors(path):
    """Rewrites only the colour values of the catalogue, keeping its layout line by line."""
    text = path.read_text()
    for name, value in CARD_COLORS.items():
        marker = f'      "{name}": "#'
        start = text.index(marker, text.index('"colors"')) + len(marker) - 1
        text = text[:start] + value + text[start + 7 :]
    path.write_text(text)


def main():
    repo = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(repo / "assets"))
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    (out / "cards").mkdir(parents=True, exist_ok=True)
    (out / "table").mkdir(parents=True, exist_ok=True)
    (out / "ui").mkdir(parents=True, exist_ok=True)

    for name, inner in symbols().items():
        (out / "cards" / f"{name}.svg").write_text(symbol_svg(inner))
    for color, inner in color_marks().items():
        (out / "cards" / f"mark_{color.lower()}.svg").write_text(symbol_svg(inner))
    (out / "cards" / "face.svg").write_text(face_svg())
    (out / "cards" / "back.svg").write_text(back_svg())
    (out / "cards" / "layouts.json").write_text(layouts_json())
    (out / "table" / "table.svg").write_text(table_svg())
    (out / "table" / "pile_slot.svg").write_text(pile_slot_svg())
    (out / "ui" / "avatar_placeholder.svg").write_text(avatar_svg())
    catalogue = out / "cards.json"
    if catalogue.exists():
        update_catalogue_colors(catalogue)


if __name__ == "__main__":
    main()
