#!/usr/bin/env python3
"""Writes the avatars and the match screen's buttons, icons and panels under assets/.

    python3 tools/art/make_ui_art.py [--out assets]

Drawn from geometry in the same style and within the same SVG subset as make_art.py (paths,
rects, circles, ellipses, lines, solid and user-space gradient fills, strokes, opacity,
transforms; nothing else), so the game's rasteriser reads every picture.

Avatars are 256 x 256 round badges meant to read at 48 px: big heads, bold features, and for
each face a different silhouette (hair, hat, scarf) as well as different colours, so that two
faces stay apart in greyscale too. Nothing may leave the badge's circle, since the pictures are
shown round and there are no clip paths: hair and shoulders are kept inside or cut by hand.

Buttons are light enough that the game's pressed look (multiplying by about 0.8) still reads.
Icons are white glyphs with a soft shadow, drawn in the same 128 box as the sound icons.

Standard library only.
"""

import argparse
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_art import num, pt, rounded_polygon, rounded_rect_path, svg_document  # noqa: E402

# --- Colours -----------------------------------------------------------------------------------


def _rgb(color):
    return tuple(int(color[i : i + 2], 16) for i in (1, 3, 5))


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(v))):02x}" for v in rgb)


def shade(color, k):
    """The colour multiplied by k (k < 1 darkens)."""
    return _hex(tuple(v * k for v in _rgb(color)))


def lighten(color, t):
    """The colour mixed toward white by t."""
    return _hex(tuple(v + (255 - v) * t for v in _rgb(color)))


def mix(a, b, t):
    return _hex(tuple(x + (y - x) * t for x, y in zip(_rgb(a), _rgb(b))))


def stops_xml(stops):
    out = []
    for stop in stops:
        offset, color = stop[0], stop[1]
        opacity = f' stop-opacity="{num(stop[2])}"' if len(stop) > 2 else ""
        out.append(f'<stop offset="{num(offset)}" stop-color="{color}"{opacity}/>\n')
    return "".join(out)


def linear(gid, x1, y1, x2, y2, stops):
    return (
        f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{num(x1)}" '
        f'y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}">\n{stops_xml(stops)}</linearGradient>\n'
    )


def radial(gid, cx, cy, r, stops):
    return (
        f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{num(cx)}" '
        f'cy="{num(cy)}" r="{num(r)}">\n{stops_xml(stops)}</radialGradient>\n'
    )


def path(d, fill="none", **attrs):
    extra = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    return f'<path d="{d}" fill="{fill}"{extra}/>\n'


def circle(cx, cy, r, fill="none", **attrs):
    extra = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" fill="{fill}"{extra}/>\n'


def ellipse(cx, cy, rx, ry, fill="none", **attrs):
    extra = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    return (
        f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" '
        f'fill="{fill}"{extra}/>\n'
    )


# --- Avatars -----------------------------------------------------------------------------------

AVATAR = 256
BADGE_C = (128, 128)
BADGE_R = 122
# The head: centre, half width, half height. Hair shapes are drawn for this head.
HEAD_CX, HEAD_CY, HEAD_W, HEAD_H = 128, 116, 50, 58
EYE_Y, EYE_DX = 122, 21
INK = "#3a2a26"  # eyes and line work: a warm near-black
MOUTH = "#8a3434"

SKIN = {
    "porcelain": "#fbdcc8",
    "light": "#f5cba7",
    "warm": "#eab48a",
    "olive": "#d39a6a",
    "tan": "#bf8256",
    "brown": "#9a6139",
    "deep": "#75452a",
    "ebony": "#5a3320",
}

HAIR = {
    "black": "#2b2321",
    "dark": "#4a3024",
    "brown": "#7a4b2a",
    "chestnut": "#9c5a2e",
    "ginger": "#d4692a",
    "blonde": "#f0c45c",
    "platinum": "#e9e1cf",
    "grey": "#b9b6b2",
}


def head_path(cx=HEAD_CX, cy=HEAD_CY, w=HEAD_W, h=HEAD_H):
    """A rounded head that narrows a little toward the chin."""
    top, chin = cy - h, cy + h
    return (
        f"M {pt((cx, top))} "
        f"C {pt((cx + w * 0.58, top))} {pt((cx + w, cy - h * 0.52))} {pt((cx + w, cy - h * 0.02))} "
        f"C {pt((cx + w, cy + h * 0.5))} {pt((cx + w * 0.56, chin))} {pt((cx, chin))} "
        f"C {pt((cx - w * 0.56, chin))} {pt((cx - w, cy + h * 0.5))} {pt((cx - w, cy - h * 0.02))} "
        f"C {pt((cx - w, cy - h * 0.52))} {pt((cx - w * 0.58, top))} {pt((cx, top))} Z"
    )


def on_badge(y, r=BADGE_R):
    """The two points of the badge's circle at height y, left first."""
    dx = math.sqrt(r * r - (y - BADGE_C[1]) ** 2)
    return (BADGE_C[0] - dx, y), (BADGE_C[0] + dx, y)


def torso_path(shoulder_y=186, edge_y=214, r=BADGE_R - 0.5):
    """Shoulders rising from the badge's edge, closed along the badge's circle."""
    left, right = on_badge(edge_y, r)
    return (
        f"M {pt(left)} C 46 {num(shoulder_y + 6)} 70 {num(shoulder_y - 4)} 104 {num(shoulder_y - 6)} "
        f"L 152 {num(shoulder_y - 6)} C 186 {num(shoulder_y - 4)} 210 {num(shoulder_y + 6)} {pt(right)} "
        f"A {num(r)} {num(r)} 0 0 1 {pt(left)} Z"
    )


class Face:
    def __init__(self, **kw):
        self.skin = SKIN[kw.get("skin", "light")]
        self.hair = HAIR[kw.get("hair_color", "brown")]
        self.hair_style = kw.get("hair", "short")
        self.badge = kw.get("badge", "#5fb4f0")
        self.shirt = kw.get("shirt", "#3fae6e")
        self.neck = kw.get("neck", "crew")
        self.eyes = kw.get("eyes", "round")
        self.mouth = kw.get("mouth", "grin")
        self.brows = kw.get("brows", "soft")
        self.extras = kw.get("extras", ())
        self.hat_color = kw.get("hat_color", "#e4483b")
        self.glasses_color = kw.get("glasses_color", INK)
        self.accent = kw.get("accent", "#f7c548")  # earrings, pom, headband
        self.width = kw.get("width", 1.0)  # face width factor


def avatar_defs(face):
    badge = face.badge
    return (
        radial("badge", 104, 84, 170, [(0, lighten(badge, 0.35)), (0.55, badge), (1, shade(badge, 0.8))])
        + linear("shirt", 0, 170, 0, 250, [(0, lighten(face.shirt, 0.12)), (1, shade(face.shirt, 0.82))])
        + linear("hair", 0, 40, 0, 200, [(0, lighten(face.hair, 0.18)), (1, shade(face.hair, 0.85))])
    )


def hair_shapes(face):
    """(behind the head, in front of the head) for the face's hair style."""
    c = face.hair
    fill = "url(#hair)"
    hi = lighten(c, 0.35)
    back, front = "", ""
    s = face.hair_style
    if s == "short":
        front = path(
            "M 76 124 C 70 78 92 50 128 50 C 164 50 186 78 180 124 L 174 124 "
            "C 174 106 170 94 164 86 C 148 96 120 98 100 88 C 90 96 84 108 82 124 Z",
            fill,
        ) + path("M 104 66 C 116 60 134 59 148 64", stroke=hi, stroke_width=5,
                 stroke_linecap="round", stroke_opacity="0.55")
    elif s == "side_part":
        front = path(
            "M 76 126 C 66 80 92 46 132 48 C 170 50 190 82 180 126 L 175 126 "
            "C 175 108 172 96 168 88 C 150 90 122 86 108 72 C 102 86 92 98 82 104 "
            "C 81 112 81 120 81 126 Z",
            fill,
        ) + path("M 112 60 C 126 54 146 56 160 64", stroke=hi, stroke_width=5,
                 stroke_linecap="round", stroke_opacity="0.55")
    elif s == "spiky":
        pts = [(76, 124), (72, 86), (82, 78), (78, 58), (98, 62), (100, 40), (118, 52), (130, 32),
               (142, 52), (160, 40), (162, 62), (182, 60), (176, 80), (184, 90), (180, 124),
               (174, 124), (172, 104), (164, 90), (146, 96), (126, 90), (108, 96), (94, 90),
               (84, 104), (82, 124)]
        d = "M " + " L ".join(pt(p) for p in pts) + " Z"
        front = path(d, fill, stroke=c, stroke_width=5, stroke_linejoin="round")
    elif s == "center_long":
        back = path(
            "M 70 112 C 64 62 94 40 128 40 C 162 40 192 62 186 112 L 192 202 "
            "C 172 214 84 214 64 202 Z",
            fill,
        )
        front = path(
            "M 72 140 C 66 80 92 48 128 48 C 164 48 190 80 184 140 L 176 140 "
            "C 174 106 158 80 130 68 C 102 80 84 104 80 140 Z",
            fill,
        ) + path("M 138 64 C 156 72 170 88 176 110", stroke=hi, stroke_width=5,
                 stroke_linecap="round", stroke_opacity="0.5")
    elif s == "wavy_long":
        # Long waves: the back edge bulges in three lobes down each side.
        back = path(
            "M 70 110 C 62 62 94 40 128 40 C 162 40 194 62 186 110 "
            "C 198 126 192 140 196 154 C 204 170 196 186 192 198 C 170 214 86 214 64 198 "
            "C 60 186 52 170 60 154 C 64 140 58 126 70 110 Z",
            fill,
        )
        front = path(
            "M 72 136 C 64 78 94 46 132 48 C 170 50 192 84 184 136 L 177 136 "
            "C 176 110 170 94 160 84 C 140 90 112 84 100 70 C 92 88 84 106 80 136 Z",
            fill,
        ) + path("M 112 60 C 128 54 148 58 162 70", stroke=hi, stroke_width=5,
                 stroke_linecap="round", stroke_opacity="0.5")
    elif s == "bob":
        back = path(
            "M 68 112 C 62 62 94 40 128 40 C 162 40 194 62 188 112 L 190 164 "
            "C 184 176 168 178 158 170 L 98 170 C 88 178 72 176 66 164 Z",
            fill,
        )
        front = path(
            "M 72 118 C 68 70 94 46 128 46 C 162 46 188 70 184 118 L 178 118 L 176 96 "
            "C 152 90 104 90 80 96 L 78 118 Z",
            fill,
        ) + path("M 100 60 C 114 54 140 54 156 60", stroke=hi, stroke_width=5,
                 stroke_linecap="round", stroke_opacity="0.5")
    elif s == "bun":
        back = circle(128, 44, 23, fill) + path(
            "M 114 36 C 122 30 134 30 142 36", stroke=hi, stroke_width=4,
            stroke_linecap="round", stroke_opacity="0.55")
        front = path(
            "M 76 128 C 70 80 94 52 128 52 C 162 52 186 80 180 128 L 175 128 "
            "C 172 102 158 82 130 74 C 104 80 86 100 81 128 Z",
            fill,
        ) + path("M 118 64 C 134 60 152 66 164 78", stroke=hi, stroke_width=4,
                 stroke_linecap="round", stroke_opacity="0.5")
    elif s == "man_bun":
        back = circle(128, 50, 17, fill)
        front = path(
            "M 77 122 C 72 80 94 56 128 56 C 162 56 184 80 179 122 L 174 122 "
            "C 172 104 168 94 160 86 C 142 80 114 80 96 86 C 88 94 84 106 82 122 Z",
            fill,
        ) + path("M 104 70 C 118 64 138 64 152 70", stroke=hi, stroke_width=4,
                 stroke_linecap="round", stroke_opacity="0.5")
    elif s == "ponytail":
        back = path(
            "M 168 70 C 204 62 222 96 212 136 C 206 162 196 182 184 194 "
            "C 188 170 190 150 184 128 C 180 110 176 92 168 82 Z",
            fill,
        )
        front = path(
            "M 76 126 C 70 78 94 50 130 50 C 166 50 188 80 180 126 L 175 126 "
            "C 172 104 164 90 152 82 C 128 90 104 92 92 84 C 86 96 82 110 81 126 Z",
            fill,
        ) + circle(176, 76, 8, face.accent) + path(
            "M 108 62 C 124 56 146 58 160 66", stroke=hi, stroke_width=5,
            stroke_linecap="round", stroke_opacity="0.5")
    elif s in ("afro", "afro_short"):
        big = s == "afro"
        lobes = []
        rx, ry, cy = (70, 66, 104) if big else (60, 52, 100)
        count = 13 if big else 11
        lobe_r = 24 if big else 18
        for i in range(count):
            a = math.radians(170 + i * (200 / (count - 1)))
            lobes.append((128 + rx * math.cos(a), cy + ry * math.sin(a)))
        back = "".join(circle(x, y, lobe_r, fill) for x, y in lobes)
        back += ellipse(128, cy + 4, rx, ry - 6, fill)
        fringe = []
        for i in range(7):
            x = 86 + i * 14
            y = 82 - 10 * math.sin(math.pi * i / 6) + (2 if big else 0)
            fringe.append(circle(x, y, 13 if big else 11, fill))
        front = "".join(fringe) + path(
            "M 96 50 C 112 40 140 38 160 48" if big else "M 102 58 C 116 50 138 50 152 56",
            stroke=hi, stroke_width=6, stroke_linecap="round", stroke_opacity="0.45")
    elif s == "puffs":
        back = circle(70, 70, 30, fill) + circle(186, 70, 30, fill) + path(
            "M 54 56 C 60 48 70 44 80 46", stroke=hi, stroke_width=5, stroke_linecap="round",
            stroke_opacity="0.5") + path("M 170 56 C 176 48 186 44 196 46", stroke=hi,
                                         stroke_width=5, stroke_linecap="round",
                                         stroke_opacity="0.5")
        front = path(
            "M 77 124 C 72 80 94 54 128 54 C 162 54 184 80 179 124 L 174 124 "
            "C 172 104 162 86 146 78 C 136 86 118 86 108 78 C 94 86 86 104 82 124 Z",
            fill,
        )
    elif s == "bald":
        front = (
            path("M 77 130 C 75 112 78 100 84 92 L 92 98 C 87 108 85 118 85 130 Z", fill)
            + path("M 179 130 C 181 112 178 100 172 92 L 164 98 C 169 108 171 118 171 130 Z",
                   fill)
            + ellipse(108, 72, 12, 6, "#ffffff", fill_opacity="0.35",
                      transform="rotate(-24 108 72)")
        )
    elif s == "none":
        pass
    return back, front


def eyes(face):
    out = []
    for side in (-1, 1):
        x = 128 + side * EYE_DX
        if face.eyes == "happy":
            out.append(path(f"M {num(x - 8)} {EYE_Y + 2} Q {num(x)} {EYE_Y - 9} {num(x + 8)} {EYE_Y + 2}",
                            stroke=INK, stroke_width=5.5, stroke_linecap="round"))
            continue
        out.append(ellipse(x, EYE_Y, 7, 8.5, INK))
        out.append(circle(x + 2.4, EYE_Y - 3, 2.6, "#ffffff"))
        if face.eyes == "lashes":
            ox = x + side * 6
            out.append(path(f"M {num(ox)} {EYE_Y - 5} L {num(ox + side * 6)} {EYE_Y - 10}",
                            stroke=INK, stroke_width=3.5, stroke_linecap="round"))
    return "".join(out)


def brows(face):
    color = shade(face.hair, 0.8) if face.hair_style not in ("none",) else shade(face.skin, 0.55)
    if face.brows == "dark":
        color = shade(face.hair, 0.6)
    if face.hair_style == "bald":
        color = shade(face.hair, 0.75)
    out = []
    for side in (-1, 1):
        x = 128 + side * EYE_DX
        if face.brows == "bold":
            d = (f"M {num(x - side * 11)} 106 Q {num(x)} 99 {num(x + side * 11)} 104")
            out.append(path(d, stroke=color, stroke_width=7, stroke_linecap="round"))
        elif face.brows == "raised":
            d = (f"M {num(x - side * 9)} 104 Q {num(x + side * 2)} 94 {num(x + side * 11)} 101")
            out.append(path(d, stroke=color, stroke_width=5, stroke_linecap="round"))
        else:
            d = (f"M {num(x - side * 9)} 106 Q {num(x)} 99 {num(x + side * 10)} 104")
            out.append(path(d, stroke=color, stroke_width=5, stroke_linecap="round"))
    return "".join(out)


def mouth(face):
    m = face.mouth
    if m == "grin":
        return path("M 110 148 Q 128 151 146 148 Q 144 168 128 168 Q 112 168 110 148 Z", MOUTH,
                    stroke=MOUTH, stroke_width=3, stroke_linejoin="round") + path(
            "M 113 150 Q 128 153 143 150 L 142 155 Q 128 157 114 155 Z", "#ffffff") + path(
            "M 118 162 Q 128 158 138 162 Q 134 166 128 166 Q 122 166 118 162 Z", "#e0736f")
    if m == "smile":
        return path("M 112 150 Q 128 164 144 150", stroke=MOUTH, stroke_width=6,
                    stroke_linecap="round")
    if m == "smirk":
        return path("M 114 154 Q 130 162 146 148", stroke=MOUTH, stroke_width=6,
                    stroke_linecap="round")
    if m == "open":
        return ellipse(128, 156, 11, 9, MOUTH) + path(
            "M 120 160 Q 128 156 136 160 Q 133 164 128 164 Q 123 164 120 160 Z", "#e0736f")
    return ""


def facial_hair(face):
    c = "url(#hair)"
    out = []
    if "beard" in face.extras:
        out.append(path(
            "M 78 118 C 78 142 84 160 96 172 C 108 184 120 188 128 188 C 136 188 148 184 160 172 "
            "C 172 160 178 142 178 118 L 172 118 C 170 134 164 144 156 146 C 146 140 110 140 100 146 "
            "C 92 144 86 134 84 118 Z",
            c,
        ))
    if "stubble" in face.extras:
        out.append(path(
            "M 82 130 C 84 154 100 176 128 176 C 156 176 172 154 174 130 C 166 148 150 158 128 158 "
            "C 106 158 90 148 82 130 Z",
            face.hair, fill_opacity="0.35",
        ))
    if "goatee" in face.extras:
        out.append(path("M 116 166 C 116 176 122 184 128 184 C 134 184 140 176 140 166 "
                        "C 134 170 122 170 116 166 Z", c))
    if "mustache" in face.extras or "beard" in face.extras:
        out.append(path(
            "M 128 144 C 120 138 106 138 100 146 C 98 152 104 154 110 151 C 116 148 122 148 128 150 "
            "C 134 148 140 148 146 151 C 152 154 158 152 156 146 C 150 138 136 138 128 144 Z",
            c,
        ))
    return "".join(out)


def glasses(face):
    out = []
    col = face.glasses_color
    if "glasses" in face.extras:
        for side in (-1, 1):
            out.append(circle(128 + side * EYE_DX, EYE_Y, 15, "#ffffff", fill_opacity="0.18",
                              stroke=col, stroke_width=5))
        out.append(path(f"M {128 - EYE_DX + 15} {EYE_Y - 2} Q 128 {EYE_Y - 8} {128 + EYE_DX - 15} "
                        f"{EYE_Y - 2}", stroke=col, stroke_width=4.5, stroke_linecap="round"))
        out.append(path(f"M {128 - EYE_DX - 15} {EYE_Y - 3} L 79 {EYE_Y - 7}", stroke=col,
                        stroke_width=4, stroke_linecap="round"))
        out.append(path(f"M {128 + EYE_DX + 15} {EYE_Y - 3} L 177 {EYE_Y - 7}", stroke=col,
                        stroke_width=4, stroke_linecap="round"))
    if "square_glasses" in face.extras:
        for side in (-1, 1):
            x = 128 + side * EYE_DX
            out.append(path(rounded_rect_path(x - 16, EYE_Y - 12, 32, 24, 7), "#ffffff",
                            fill_opacity="0.18", stroke=col, stroke_width=5.5))
        out.append(path(f"M {128 - EYE_DX + 16} {EYE_Y - 4} L {128 + EYE_DX - 16} {EYE_Y - 4}",
                        stroke=col, stroke_width=5, stroke_linecap="round"))
        out.append(path(f"M {128 - EYE_DX - 16} {EYE_Y - 6} L 79 {EYE_Y - 8}", stroke=col,
                        stroke_width=4, stroke_linecap="round"))
        out.append(path(f"M {128 + EYE_DX + 16} {EYE_Y - 6} L 177 {EYE_Y - 8}", stroke=col,
                        stroke_width=4, stroke_linecap="round"))
    return "".join(out)


def headwear(face):
    out = []
    hat = face.hat_color
    if "beanie" in face.extras:
        out.append(path("M 72 100 C 68 54 96 32 128 32 C 160 32 188 54 184 100 Z",
                        hat))
        out.append(path("M 128 36 C 150 36 170 50 176 74", stroke=lighten(hat, 0.35),
                        stroke_width=6, stroke_linecap="round", stroke_opacity="0.6"))
        out.append(path(rounded_rect_path(68, 84, 120, 26, 12), shade(hat, 0.82)))
        ribs = " ".join(f"M {x} 89 L {x} 105" for x in range(80, 181, 12))
        out.append(path(ribs, stroke=shade(hat, 0.66), stroke_width=3, stroke_linecap="round"))
        out.append(circle(128, 28, 15, face.accent))
        out.append(circle(123, 23, 5, "#ffffff", fill_opacity="0.45"))
    if "cap" in face.extras:
        out.append(path("M 76 98 C 72 56 98 36 128 36 C 158 36 184 56 180 98 Z", hat))
        out.append(path("M 128 38 L 128 96 M 104 44 C 96 60 94 80 96 96 M 152 44 C 160 60 162 80 160 96",
                        stroke=shade(hat, 0.78), stroke_width=3, stroke_linecap="round"))
        out.append(path(rounded_rect_path(110, 56, 36, 26, 8), "#ffffff", fill_opacity="0.9"))
        out.append(path("M 120 74 L 128 62 L 136 74", stroke=hat, stroke_width=4,
                        stroke_linecap="round", stroke_linejoin="round"))
        out.append(circle(128, 37, 5, shade(hat, 0.8)))
        out.append(path("M 68 98 C 92 88 164 88 188 98 C 192 108 186 114 176 112 "
                        "C 152 104 104 104 80 112 C 70 114 64 108 68 98 Z", shade(hat, 0.78)))
    if "headband" in face.extras:
        out.append(path("M 78 92 C 96 74 160 74 178 92", stroke=face.accent, stroke_width=10,
                        stroke_linecap="round"))
    return "".join(out)


def hijab(face, front):
    """A scarf framing the face: the back drape over the shoulders, the front band round the face."""
    c = face.hat_color
    if not front:
        return path(
            "M 64 124 C 58 62 92 36 128 36 C 164 36 198 62 192 124 C 192 152 196 176 212 196 "
            "C 180 222 76 222 44 196 C 60 176 64 152 64 124 Z",
            c,
        ) + path("M 128 40 C 158 40 182 58 188 96", stroke=lighten(c, 0.3), stroke_width=7,
                 stroke_linecap="round", stroke_opacity="0.55")
    # The band over the forehead and down the cheeks, and the fold under the chin.
    return path(
        "M 74 130 C 70 80 96 58 128 58 C 160 58 186 80 182 130 L 176 130 "
        "C 174 100 158 80 128 80 C 98 80 82 100 80 130 Z",
        shade(c, 0.86),
    ) + path("M 84 170 C 100 186 156 186 172 170 C 168 192 150 200 128 200 C 106 200 88 192 84 170 Z",
             shade(c, 0.86))


def clothing(face):
    out = [path(torso_path(), "url(#shirt)")]
    skin_dark = shade(face.skin, 0.86)
    if face.neck == "crew":
        out.append(path("M 106 180 C 110 196 146 196 150 180 Z", skin_dark))
        out.append(path("M 104 180 C 110 200 146 200 152 180", stroke=shade(face.shirt, 0.78),
                        stroke_width=5, stroke_linecap="round"))
    elif face.neck == "v":
        out.append(path("M 106 180 L 128 208 L 150 180 Z", skin_dark))
        out.append(path("M 104 180 L 128 210 L 152 180", stroke=shade(face.shirt, 0.78),
                        stroke_width=5, stroke_linecap="round", stroke_linejoin="round"))
    elif face.neck == "collar":
        out.append(path("M 108 180 L 128 204 L 148 180 Z", skin_dark))
        out.append(path("M 104 178 L 128 204 L 112 212 L 98 186 Z", "#ffffff"))
        out.append(path("M 152 178 L 128 204 L 144 212 L 158 186 Z", "#ffffff"))
        if "tie" in face.extras:
            out.append(path("M 122 204 L 134 204 L 138 246 L 128 250 L 118 246 Z", face.accent))
    elif face.neck == "hoodie":
        hood = shade(face.shirt, 0.85)
        out.append(path("M 84 188 C 92 174 104 170 110 174 L 146 174 C 152 170 164 174 172 188 "
                        "C 158 204 98 204 84 188 Z", hood))
        out.append(path("M 104 178 C 112 194 144 194 152 178 Z", skin_dark))
        out.append(path("M 116 194 L 114 226 M 140 194 L 142 226", stroke="#ffffff",
                        stroke_width=4, stroke_linecap="round"))
        out.append(circle(114, 228, 4, "#ffffff") + circle(142, 228, 4, "#ffffff"))
    elif face.neck == "turtle":
        out.append(path(rounded_rect_path(104, 166, 48, 24, 10), shade(face.shirt, 0.9)))
        out.append(path("M 108 176 L 148 176 M 108 183 L 148 183", stroke=shade(face.shirt, 0.75),
                        stroke_width=2.5))
    return "".join(out)


def ears(face):
    skin_dark = shade(face.skin, 0.86)
    out = []
    for side in (-1, 1):
        x = 128 + side * (HEAD_W * face.width - 1)
        out.append(ellipse(x, 124, 10, 13, face.skin))
        out.append(ellipse(x + side * 1, 125, 5, 7, skin_dark))
    return "".join(out)


def earrings(face):
    out = []
    for side in (-1, 1):
        x = 128 + side * (HEAD_W * face.width + 1)
        if "earrings" in face.extras:
            out.append(circle(x, 141, 5.5, face.accent, stroke=shade(face.accent, 0.7),
                              stroke_width=2))
        if "hoops" in face.extras:
            out.append(circle(x, 148, 9, stroke=face.accent, stroke_width=4))
        if "pearls" in face.extras:
            out.append(circle(x, 141, 5.5, "#fbf6ee", stroke="#d8cfc0", stroke_width=1.5))
    return "".join(out)


def avatar_svg(face):
    skin, skin_dark = face.skin, shade(face.skin, 0.86)
    hair_back, hair_front = hair_shapes(face)
    scarf = "hijab" in face.extras
    squeeze = (
        f' transform="translate(128 0) scale({num(face.width)} 1) translate(-128 0)"'
        if face.width != 1.0 else ""
    )
    body = [
        circle(*BADGE_C, BADGE_R, "url(#badge)"),
        # A soft halo behind the head lifts it off the badge.
        circle(128, 112, 88, "#ffffff", fill_opacity="0.14"),
    ]
    if scarf:
        body.append(hijab(face, front=False))
    body.append(f"<g{squeeze}>\n{hair_back}</g>\n")
    if not scarf:
        body.append(path("M 110 150 L 146 150 L 148 186 C 140 194 116 194 108 186 Z", skin_dark))
    body.append(clothing(face))
    if not scarf:
        body.append(ears(face))
    head = (
        # Shade on the lower right, lit on the upper left.
        path(head_path(), skin_dark)
        + path(head_path(126, 114, HEAD_W - 2.5, HEAD_H - 2), skin)
    )
    body.append(f"<g{squeeze}>\n{head}</g>\n")
    if "freckles" in face.extras:
        dots = [(-26, 138), (-20, 142), (-31, 143), (20, 142), (26, 138), (31, 143)]
        body.append("".join(circle(128 + dx, y, 2, shade(skin, 0.72)) for dx, y in dots))
    body.append(circle(128 - 30, 142, 9.5, "#ff6f6f", fill_opacity="0.28"))
    body.append(circle(128 + 30, 142, 9.5, "#ff6f6f", fill_opacity="0.28"))
    body.append(path("M 124 132 Q 128 142 133 136", stroke=shade(skin, 0.7), stroke_width=4,
                     stroke_linecap="round"))
    body.append(facial_hair(face))
    body.append(mouth(face))
    body.append(eyes(face))
    body.append(brows(face))
    body.append(f"<g{squeeze}>\n{hair_front}</g>\n")
    if scarf:
        body.append(hijab(face, front=True))
    body.append(earrings(face))
    body.append(glasses(face))
    body.append(headwear(face))
    # The badge's rim, last, over the shoulders' cut edge.
    body.append(circle(*BADGE_C, BADGE_R, stroke="#ffffff", stroke_width=5, stroke_opacity="0.9"))
    return svg_document(AVATAR, AVATAR, "".join(body), avatar_defs(face))


# The player's set: varied ages, skin tones and silhouettes.
PLAYER_AVATARS = [
    Face(skin="light", hair="short", hair_color="brown", badge="#5fb4f0", shirt="#3fae6e"),
    Face(skin="porcelain", hair="center_long", hair_color="blonde", badge="#f28bb8",
         shirt="#8e63d2", eyes="lashes", extras=("earrings",), accent="#5fc6e8"),
    Face(skin="deep", hair="afro_short", hair_color="black", badge="#ffa347", shirt="#2f7fd0",
         extras=("glasses",), mouth="grin", brows="bold"),
    Face(skin="olive", hair="bun", hair_color="dark", badge="#23a08f", shirt="#f26b5b",
         neck="v", eyes="lashes", mouth="smile", extras=("hoops",)),
    Face(skin="light", hair="short", hair_color="ginger", badge="#5b63d6", shirt="#f0b23a",
         extras=("beanie", "beard"), hat_color="#e4483b", accent="#ffffff", neck="hoodie",
         mouth="smile"),
    Face(skin="warm", hair="bob", hair_color="black", badge="#f7d046", shirt="#e8506a",
         eyes="happy", mouth="grin", neck="turtle"),
    Face(skin="tan", hair="bald", hair_color="grey", badge="#6cc46a", shirt="#4c6ed8",
         neck="collar", extras=("glasses", "mustache"), mouth="smile", brows="bold",
         glasses_color="#7a3b1e"),
    Face(skin="brown", hair="puffs", hair_color="black", badge="#8a5cd6", shirt="#ffb23f",
         extras=("headband",), accent="#ff5c8a", mouth="grin", eyes="lashes"),
]

FEMALE_AVATARS = [
    Face(skin="porcelain", hair="ponytail", hair_color="ginger", badge="#3a86dc",
         shirt="#2fae8e", extras=("freckles",), accent="#ffd34d", eyes="lashes", mouth="grin"),
    Face(skin="tan", hair="none", badge="#f5c342", shirt="#d9534f", extras=("hijab",),
         hat_color="#2c9c8c", eyes="lashes", mouth="smile", neck="none"),
    Face(skin="light", hair="wavy_long", hair_color="platinum", badge="#a98be0",
         shirt="#e0657a", extras=("glasses", "pearls"), glasses_color="#b0325a", mouth="smile",
         neck="v"),
    Face(skin="ebony", hair="afro", hair_color="black", badge="#ff8a6b", shirt="#f2d14c",
         extras=("hoops",), accent="#f7c548", eyes="lashes", mouth="grin", neck="v"),
]

MALE_AVATARS = [
    Face(skin="olive", hair="spiky", hair_color="black", badge="#ee5d55", shirt="#3c4f8f",
         neck="hoodie", mouth="grin", brows="bold"),
    Face(skin="brown", hair="short", hair_color="black", badge="#f5c342", shirt="#e46b34",
         extras=("cap", "beard"), hat_color="#2d7fd6", mouth="smile"),
    Face(skin="porcelain", hair="side_part", hair_color="blonde", badge="#3f4fb8",
         shirt="#5c8fe0", neck="collar", extras=("square_glasses", "tie"), accent="#e4483b",
         mouth="smirk", glasses_color="#2b2321"),
    Face(skin="warm", hair="man_bun", hair_color="dark", badge="#3fbfae", shirt="#7a5bc2",
         extras=("beard",), mouth="smile", brows="bold", neck="crew"),
]


# --- Buttons and icons -------------------------------------------------------------------------

GOLD_LIGHT, GOLD, GOLD_DARK = "#ffe27a", "#f8c90f", "#c98f08"
GREEN_LIGHT, GREEN, GREEN_DARK = "#6fd49a", "#3cb371", "#1f7a4d"


def button_round_svg():
    s = 128
    defs = (
        linear("rim", 0, 4, 0, 124, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])
        + linear("face", 0, 14, 0, 112, [(0, GREEN_LIGHT), (0.55, GREEN), (1, "#2a9a5e")])
    )
    body = (
        # A soft drop shadow, then the gold rim with its darker lip, then the green dome.
        circle(64, 68, 60, "#000000", fill_opacity="0.22")
        + circle(64, 66, 59, shade(GOLD_DARK, 0.9))
        + circle(64, 62, 59, "url(#rim)")
        + circle(64, 64, 49, "#1e7048")
        + circle(64, 62, 48, "url(#face)")
        + path("M 28 52 C 34 30 52 22 64 22 C 76 22 94 30 100 52 C 90 40 76 36 64 36 "
               "C 52 36 38 40 28 52 Z", "#ffffff", fill_opacity="0.3")
        + circle(64, 62, 59, stroke="#fff4c2", stroke_width=2, stroke_opacity="0.6")
    )
    return svg_document(s, s, body, defs)


# The green face of the wide button: its gradient from top to bottom, and the well under it.
GREEN_FACE = (GREEN_LIGHT, GREEN, "#2a9a5e", "#1e7048")


def button_wide_svg(face=GREEN_FACE):
    """The wide gold-rimmed button; face gives its colours (light, middle, low, well)."""
    light, middle, low, well = face
    w, h = 384, 120
    defs = (
        linear("rim", 0, 4, 0, 116, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])
        + linear("face", 0, 14, 0, 102, [(0, light), (0.55, middle), (1, low)])
    )
    r = 52
    body = (
        path(rounded_rect_path(4, 10, w - 8, h - 12, r), "#000000", fill_opacity="0.22")
        + path(rounded_rect_path(4, 6, w - 8, h - 12, r), shade(GOLD_DARK, 0.9))
        + path(rounded_rect_path(4, 2, w - 8, h - 12, r), "url(#rim)")
        + path(rounded_rect_path(14, 12, w - 28, h - 32, r - 10), well)
        + path(rounded_rect_path(14, 10, w - 28, h - 32, r - 10), "url(#face)")
        # A glossy highlight band along the top.
        + path(rounded_rect_path(40, 17, w - 80, 22, 11), "#ffffff", fill_opacity="0.2")
        + path(rounded_rect_path(4, 2, w - 8, h - 12, r), stroke="#fff4c2", stroke_width=2,
               stroke_opacity="0.6")
    )
    return svg_document(w, h, body, defs)


ICON_SHADOW = '<g transform="translate(0 5)" opacity="0.28">\n{}</g>\n'


def icon_svg(glyph_black, glyph_white):
    """A white glyph over the same glyph in black, shifted down as its shadow."""
    return svg_document(128, 128, ICON_SHADOW.format(glyph_black) + glyph_white)


def icon_pause():
    def g(c):
        return path(rounded_rect_path(34, 26, 22, 76, 8), c) + path(
            rounded_rect_path(72, 26, 22, 76, 8), c)
    return icon_svg(g("#000000"), g("#ffffff"))


def icon_play():
    d = rounded_polygon([(42, 24), (104, 64), (42, 104)], 10)

    def g(c):
        return path(d, c)
    return icon_svg(g("#000000"), g("#ffffff"))


def icon_restart():
    # A clockwise turn from the upper right round to the top, the arrow head pointing on.
    cx, cy, r = 64, 68, 36
    a0, a1 = math.radians(-35), math.radians(-100)
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    arc = f"M {pt(p0)} A {r} {r} 0 1 1 {pt(p1)}"
    t = (-math.sin(a1), math.cos(a1))  # the clockwise direction at the arc's end
    n = (math.cos(a1), math.sin(a1))
    tip = (p1[0] + t[0] * 30, p1[1] + t[1] * 30)
    head = [tip, (p1[0] + n[0] * 21, p1[1] + n[1] * 21), (p1[0] - n[0] * 21, p1[1] - n[1] * 21)]
    head_d = rounded_polygon(head, [5, 4, 4])

    def g(c):
        return path(arc, stroke=c, stroke_width=15, stroke_linecap="round") + path(head_d, c)
    return icon_svg(g("#000000"), g("#ffffff"))


def icon_home():
    roof = rounded_polygon([(64, 16), (116, 62), (12, 62)], 8)
    # The walls as one outline that runs round the open door, so the door shows what lies under.
    walls = (
        "M 37 52 H 91 A 9 9 0 0 1 100 61 V 99 A 9 9 0 0 1 91 108 H 75 V 81 "
        "A 9 9 0 0 0 66 72 H 62 A 9 9 0 0 0 53 81 V 108 H 37 A 9 9 0 0 1 28 99 V 61 "
        "A 9 9 0 0 1 37 52 Z"
    )
    chimney = rounded_rect_path(86, 24, 14, 28, 4)

    def g(c):
        return path(chimney, c) + path(roof, c) + path(walls, c)
    return icon_svg(g("#000000"), g("#ffffff"))


# --- Panels ------------------------------------------------------------------------------------

BOARD_TOP, BOARD_BOTTOM = "#16503f", "#0b2b22"


def framed_board(w, h, gid, frame=16, radius=40):
    """A gold-framed dark green board with a drop shadow; returns (defs, body)."""
    defs = (
        linear(f"{gid}_frame", 0, 0, 0, h, [(0, GOLD_LIGHT), (0.35, GOLD), (1, GOLD_DARK)])
        + linear(f"{gid}_board", 0, frame, 0, h - frame,
                 [(0, BOARD_TOP), (0.5, "#0f3a2e"), (1, BOARD_BOTTOM)])
    )
    body = (
        path(rounded_rect_path(4, 12, w - 8, h - 14, radius), "#000000", fill_opacity="0.3")
        + path(rounded_rect_path(4, 4, w - 8, h - 14, radius), shade(GOLD_DARK, 0.8))
        + path(rounded_rect_path(4, 2, w - 8, h - 14, radius), f"url(#{gid}_frame)")
        + path(rounded_rect_path(4, 2, w - 8, h - 14, radius), stroke="#fff4c2",
               stroke_width=2.5, stroke_opacity="0.7")
        + path(rounded_rect_path(frame, frame - 2, w - 2 * frame, h - 2 * frame - 8,
                                 radius - frame + 6), f"url(#{gid}_board)")
        + path(rounded_rect_path(frame, frame - 2, w - 2 * frame, h - 2 * frame - 8,
                                 radius - frame + 6), stroke="#000000", stroke_opacity="0.35",
               stroke_width=3)
        + path(rounded_rect_path(frame + 10, frame + 8, w - 2 * frame - 20, h - 2 * frame - 28,
                                 radius - frame - 2), stroke=GOLD, stroke_opacity="0.22",
               stroke_width=2)
    )
    return defs, body


def corner_diamonds(w, h, inset, size=7, opacity=0.3):
    d = []
    for x in (inset, w - inset):
        for y in (inset, h - inset):
            d.append(f"M {num(x)} {num(y - size)} L {num(x + size)} {num(y)} L {num(x)} "
                     f"{num(y + size)} L {num(x - size)} {num(y)} Z")
    return path(" ".join(d), GOLD, fill_opacity=num(opacity))


def header_banner(w, y, h, gid):
    """A red banner across the panel's top, over the frame, with notched tails; room for a title."""
    x0, x1 = 20, w - 20
    tail, notch = 40, 16
    defs = linear(f"{gid}_ban", 0, y, 0, y + h, [(0, "#f0714a"), (0.5, "#de4a36"), (1, "#b8322c")])
    drop = 12  # the tails hang a little lower than the band, behind it

    def tail_path(edge, inner, sign):
        out_x = edge - sign * tail
        return (f"M {num(inner)} {num(y + drop)} L {num(out_x)} {num(y + drop)} "
                f"L {num(out_x + sign * notch)} {num(y + drop + h / 2)} "
                f"L {num(out_x)} {num(y + drop + h)} L {num(inner)} {num(y + drop + h)} Z")

    left_band, right_band = x0 + tail, x1 - tail
    body = (
        path(tail_path(left_band, left_band + 30, 1), "#9c2a26")
        + path(tail_path(right_band, right_band - 30, -1), "#9c2a26")
        # The folds where the band turns under into its tails.
        + path(f"M {num(left_band)} {num(y + h)} L {num(left_band + 20)} {num(y + h + drop)} "
               f"L {num(left_band + 20)} {num(y + h)} Z", "#6e1c1a")
        + path(f"M {num(right_band)} {num(y + h)} L {num(right_band - 20)} {num(y + h + drop)} "
               f"L {num(right_band - 20)} {num(y + h)} Z", "#6e1c1a")
        + path(rounded_rect_path(left_band, y + 4, right_band - left_band, h, 12), "#000000",
               fill_opacity="0.25")
        + path(rounded_rect_path(left_band, y, right_band - left_band, h, 12), f"url(#{gid}_ban)",
               stroke=GOLD, stroke_width=4)
        + path(f"M {num(left_band + 16)} {num(y + 12)} L {num(right_band - 16)} {num(y + 12)}",
               stroke="#ffffff", stroke_width=3, stroke_opacity="0.35", stroke_linecap="round")
        + path(f"M {num(left_band + 16)} {num(y + h - 11)} L {num(right_band - 16)} {num(y + h - 11)}",
               stroke="#ffd9a0", stroke_width=2, stroke_opacity="0.45", stroke_linecap="round",
               stroke_dasharray="2 8")
    )
    return defs, body


def panel_dialog_svg():
    w, h = 640, 800
    top = 34  # the banner rises above the frame
    fdefs, fbody = framed_board(w, h - top, "dlg")
    fbody = f'<g transform="translate(0 {top})">\n{fbody}</g>\n'
    diamonds = f'<g transform="translate(0 {top})">\n' + corner_diamonds(w, h - top - 10, 44) + "</g>\n"
    bdefs, bbody = header_banner(w, 6, 100, "dlg")
    return svg_document(w, h, fbody + diamonds + bbody, fdefs + bdefs)


def socket(cx, cy, r, gid):
    """A recessed round seat for an avatar with a gold ring."""
    defs = radial(f"{gid}_sock", cx, cy - r * 0.4, r * 1.3,
                  [(0, "#1f5f4b"), (1, "#08211a")])
    body = (
        circle(cx, cy + 4, r + 10, "#000000", fill_opacity="0.3")
        + circle(cx, cy, r + 8, GOLD_DARK)
        + circle(cx, cy - 2, r + 8, GOLD)
        + circle(cx, cy - 2, r + 8, stroke="#fff4c2", stroke_width=2, stroke_opacity="0.7")
        + circle(cx, cy, r, f"url(#{gid}_sock)")
    )
    return defs, body


def panel_result_svg():
    w, h = 540, 840
    fdefs, fbody = framed_board(w, h, "res", radius=44)
    mid = (h - 10) / 2
    # Each participant's half: a slightly lighter plate, an avatar seat on its left; the name,
    # score and result clip go on its right.
    plate_top = path(rounded_rect_path(38, 46, w - 76, mid - 46 - 56, 24), "#ffffff",
                     fill_opacity="0.05", stroke="#ffffff", stroke_opacity="0.08", stroke_width=2)
    plate_bottom = path(rounded_rect_path(38, mid + 56, w - 76, mid - 46 - 56 + 2, 24), "#ffffff",
                        fill_opacity="0.05", stroke="#ffffff", stroke_opacity="0.08",
                        stroke_width=2)
    r = 78
    sdefs_a, sock_a = socket(136, 46 + (mid - 102) / 2, r, "top")
    sdefs_b, sock_b = socket(136, mid + 56 + (mid - 100) / 2, r, "bot")
    # The divider: a band across the middle and a round medallion for the "vs" label.
    band_defs = linear("res_band", 0, mid - 26, 0, mid + 26,
                       [(0, "#ffe58a"), (0.5, GOLD), (1, "#d9a00a")])
    band = (
        path(f"M 10 {num(mid - 22)} L {w - 10} {num(mid - 22)} L {w - 10} {num(mid + 22)} "
             f"L 10 {num(mid + 22)} Z", "url(#res_band)")
        + path(f"M 10 {num(mid - 16)} L {w - 10} {num(mid - 16)}", stroke="#fff6cc",
               stroke_width=2.5, stroke_opacity="0.8")
        + path(f"M 10 {num(mid + 17)} L {w - 10} {num(mid + 17)}", stroke="#a06f05",
               stroke_width=2.5, stroke_opacity="0.6")
    )
    mx, my = w / 2, mid
    medal_defs = radial("res_medal", mx, my - 22, 70, [(0, "#e8574a"), (1, "#a8262a")])
    medal = (
        circle(mx, my + 5, 52, "#000000", fill_opacity="0.3")
        + path(f"M {num(mx)} {num(my - 62)} L {num(mx + 62)} {num(my)} L {num(mx)} {num(my + 62)} "
               f"L {num(mx - 62)} {num(my)} Z", GOLD_DARK, transform="translate(0 3)")
        + path(f"M {num(mx)} {num(my - 62)} L {num(mx + 62)} {num(my)} L {num(mx)} {num(my + 62)} "
               f"L {num(mx - 62)} {num(my)} Z", GOLD, stroke="#fff4c2", stroke_width=2,
               stroke_linejoin="round")
        + circle(mx, my, 44, "url(#res_medal)", stroke="#7a1a1e", stroke_width=3)
        + path(f"M {num(mx - 30)} {num(my - 16)} C {num(mx - 18)} {num(my - 36)} {num(mx + 18)} "
               f"{num(my - 36)} {num(mx + 30)} {num(my - 16)}", stroke="#ffffff",
               stroke_opacity="0.3", stroke_width=5, stroke_linecap="round")
    )
    body = (fbody + corner_diamonds(w, h - 10, 40) + plate_top + plate_bottom + sock_a + sock_b
            + band + medal)
    return svg_document(w, h, body, fdefs + sdefs_a + sdefs_b + band_defs + medal_defs)


def avatar_frame_svg():
    """A ring round an avatar; white and light grey, so that a tint colours it.

    Its inner edge lies at 113 of 128 units from the centre: an avatar drawn at 0.88 of the
    frame's side fills it.
    """
    s = 256
    defs = linear("ring", 0, 0, 0, 256, [(0, "#ffffff"), (0.6, "#f1f1f1"), (1, "#c9c9c9")])
    body = (
        circle(128, 128, 121, stroke="#000000", stroke_opacity="0.25", stroke_width=12,
               transform="translate(0 3)")
        + circle(128, 128, 120, stroke="url(#ring)", stroke_width=14)
        + circle(128, 128, 127, stroke="#9a9a9a", stroke_width=2)
        + circle(128, 128, 113, stroke="#9a9a9a", stroke_opacity="0.8", stroke_width=2)
        # A glint along the ring's upper left.
        + path("M 15.24 86.96 A 120 120 0 0 1 86.96 15.24", stroke="#ffffff", stroke_width=5,
               stroke_linecap="round")
    )
    return svg_document(s, s, body, defs)


# What the game's rasteriser draws; anything else would be dropped or drawn wrongly.
ALLOWED_TAGS = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "line", "linearGradient",
                "radialGradient", "stop"}


def check_subset(name, text):
    import xml.etree.ElementTree as ET

    root = ET.fromstring(text)
    for element in root.iter():
        tag = element.tag.split("}")[-1]
        if tag not in ALLOWED_TAGS:
            raise SystemExit(f"{name}: <{tag}> is outside what the game draws")
        if tag.endswith("Gradient") and element.get("gradientUnits") != "userSpaceOnUse":
            raise SystemExit(f"{name}: gradient {element.get('id')} is not in user space")


def main():
    repo = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(repo / "assets"))
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    (out / "avatars").mkdir(parents=True, exist_ok=True)
    (out / "ui").mkdir(parents=True, exist_ok=True)

    sets = {"player": PLAYER_AVATARS, "female": FEMALE_AVATARS, "male": MALE_AVATARS}
    for prefix, faces in sets.items():
        for i, face in enumerate(faces):
            text = avatar_svg(face)
            check_subset(f"{prefix}_{i}", text)
            (out / "avatars" / f"{prefix}_{i}.svg").write_text(text)
    ui = {
        "button_round": button_round_svg(),
        "button_wide": button_wide_svg(),
        "icon_pause": icon_pause(),
        "icon_play": icon_play(),
        "icon_restart": icon_restart(),
        "icon_home": icon_home(),
        "panel_dialog": panel_dialog_svg(),
        "panel_result": panel_result_svg(),
        "avatar_frame": avatar_frame_svg(),
    }
    for name, text in ui.items():
        check_subset(name, text)
        (out / "ui" / f"{name}.svg").write_text(text)


if __name__ == "__main__":
    main()
