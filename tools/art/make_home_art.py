#!/usr/bin/env python3
"""Writes the home screen's icons, dialogs, buttons, emblem and help pictures under assets/ui/.

    python3 tools/art/make_home_art.py [--out assets]

The same style, palette and SVG subset as make_ui_art.py (whose helpers it uses) and
make_art.py: gold frames, dark green boards, red banners, white glyphs with a soft shadow, and
cards drawn the way the game composes them (face, symbols and colour mark tinted by the card's
colour). No text, clip paths or filters: the game's rasteriser reads none of them.

Panels are panel_dialog.svg's design at other proportions: drawn 640 units wide like it and
scaled down as a whole, so a panel shown at the pause dialog's width has the same frame,
banner and title room. BANNER_CENTRE gives the title's height in each panel's own units.

Pictures that the game tints (button_choice, avatar_choice_frame) are white and light grey
and fully opaque wherever they are drawn, so a multiplied colour reads the same all over.

Standard library only.
"""

import argparse
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_art import (  # noqa: E402
    CARD_COLORS,
    CARD_H,
    CARD_RADIUS,
    CARD_W,
    COLOR_MARK,
    FACE_BORDER,
    MARK_OUTLINE,
    SYMBOL_DETAIL,
    SYMBOL_FILL,
    SYMBOL_OUTLINE,
    circle_path,
    color_marks,
    layouts,
    num,
    pt,
    rounded_polygon,
    rounded_rect_path,
    star_points,
    svg_document,
    symbols,
)
from make_ui_art import (  # noqa: E402
    GOLD,
    GOLD_DARK,
    GOLD_LIGHT,
    GREEN,
    button_wide_svg,
    check_subset,
    circle,
    corner_diamonds,
    framed_board,
    header_banner,
    icon_svg,
    linear,
    path,
    radial,
    shade,
)

# --- Icons -------------------------------------------------------------------------------------
#
# Each glyph is a function of its colour, drawn black as the shadow and white on top. Glyphs are
# one path where they can be: the shadow's parts are drawn one by one at 0.28, so where two
# overlap the shadow would darken.


def glyph_icon(glyph):
    return icon_svg(glyph("#000000"), glyph("#ffffff"))


def around(cx, cy, r, degrees):
    a = math.radians(degrees)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def arrow_arc(cx, cy, r, start, end, width, head):
    """A clockwise arc from start to end (degrees, y down) with an arrow head at its end.

    Returns (arc path, head path); the arc stops short of the head's tip.
    """
    p0, p1 = around(cx, cy, r, start), around(cx, cy, r, end)
    large = 1 if (end - start) % 360 > 180 else 0
    arc = f"M {pt(p0)} A {num(r)} {num(r)} 0 {large} 1 {pt(p1)}"
    a = math.radians(end)
    t = (-math.sin(a), math.cos(a))  # clockwise along the circle
    n = (math.cos(a), math.sin(a))
    tip = (p1[0] + t[0] * head, p1[1] + t[1] * head)
    wing = head * 0.72 + width * 0.2
    pts = [tip, (p1[0] + n[0] * wing, p1[1] + n[1] * wing),
           (p1[0] - n[0] * wing, p1[1] - n[1] * wing)]
    return arc, rounded_polygon(pts, [4, 3, 3])


def icon_settings():
    # A gear: eight flat-topped teeth round a ring, the hole cut out by the even-odd rule.
    cx, cy, outer, root, hole = 64, 64, 54, 41, 17
    pts = []
    teeth = 8
    for i in range(teeth):
        mid = -90 + i * 360 / teeth
        for da, r in ((-17, root), (-10, outer), (10, outer), (17, root)):
            pts.append(around(cx, cy, r, mid + da))
    d = rounded_polygon(pts, 3) + " " + circle_path(cx, cy, hole)
    return glyph_icon(lambda c: path(d, c, fill_rule="evenodd"))


def icon_help():
    hook = "M 40 44 C 40 26 52 16 64 16 C 78 16 90 26 90 40 C 90 54 80 59 72 64 C 66 68 64 72 64 80"

    def g(c):
        return (path(hook, stroke=c, stroke_width=17, stroke_linecap="round",
                     stroke_linejoin="round")
                + circle(64, 106, 11, c))
    return glyph_icon(g)


def icon_stats():
    # Three bars rising to the right over a base line.
    bars = [(18, 66), (52, 42), (86, 16)]

    def g(c):
        out = "".join(path(rounded_rect_path(x, top, 26, 94 - top, 6), c) for x, top in bars)
        return out + path(rounded_rect_path(10, 102, 108, 12, 6), c)
    return glyph_icon(g)


def icon_star():
    outer = 58
    cy = 64 + outer * (1 - math.cos(math.radians(36))) / 2
    d = rounded_polygon(star_points(64, cy, outer, outer * 0.48), 7)
    return glyph_icon(lambda c: path(d, c))


def icon_reset():
    # A bin: a handle over a lid, and a tapered body with three slots cut out.
    body = rounded_polygon([(30, 44), (98, 44), (91, 114), (37, 114)], 9)
    slots = " ".join(rounded_rect_path(x, 56, 10, 46, 5) for x, _ in ((43, 0), (59, 0), (75, 0)))
    lid = rounded_rect_path(18, 27, 92, 12, 6)
    handle = "M 50 27 V 22 Q 50 16 56 16 H 72 Q 78 16 78 22 V 27"

    def g(c):
        return (path(handle, stroke=c, stroke_width=7, stroke_linejoin="round")
                + path(lid, c) + path(body + " " + slots, c, fill_rule="evenodd"))
    return glyph_icon(g)


def icon_opponent():
    # A person inside two arrows that chase each other round: "someone else".
    cx, cy = 64, 64
    upper, upper_head = arrow_arc(cx, cy, 52, 196, 300, 10, 20)
    lower, lower_head = arrow_arc(cx, cy, 52, 16, 120, 10, 20)
    head = circle_path(64, 48, 15)
    shoulders = "M 38 94 C 38 74 50 67 64 67 C 78 67 90 74 90 94 Q 90 98 86 98 H 42 Q 38 98 38 94 Z"

    def g(c):
        out = ""
        for arc, tip in ((upper, upper_head), (lower, lower_head)):
            out += path(arc, stroke=c, stroke_width=10, stroke_linecap="round") + path(tip, c)
        return out + path(head + " " + shoulders, c)
    return glyph_icon(g)


def cross_points(cx, cy, arm, half_width):
    """A plus sign turned 45 degrees: an X as one outline."""
    a, w = arm, half_width
    plus = [(-w, -a), (w, -a), (w, -w), (a, -w), (a, w), (w, w), (w, a), (-w, a),
            (-w, w), (-a, w), (-a, -w), (-w, -w)]
    c = s = math.sqrt(0.5)
    return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in plus]


def cross_path(cx, cy, arm, half_width):
    # Round the arms' ends; keep the inner corners nearly sharp.
    return rounded_polygon(cross_points(cx, cy, arm, half_width),
                           [half_width * 0.9 if i % 3 != 2 else 2 for i in range(12)])


def icon_close():
    d = cross_path(64, 64, 56, 10)
    return glyph_icon(lambda c: path(d, c))


def tick_path(scale=1.0, dx=0.0, dy=0.0):
    pts = [(24, 66), (52, 94), (104, 36)]
    return "M " + " L ".join(pt((dx + x * scale, dy + y * scale)) for x, y in pts)


def icon_check():
    return glyph_icon(lambda c: path(tick_path(), stroke=c, stroke_width=19,
                                     stroke_linecap="round", stroke_linejoin="round"))


def icon_quit():
    # A door frame open on the right, and an arrow leaving through it.
    frame = "M 72 36 V 22 H 20 V 106 H 72 V 92"
    arrow = rounded_polygon([(46, 55), (84, 55), (84, 38), (114, 64), (84, 90), (84, 73), (46, 73)],
                            [3, 2, 3, 4, 3, 2, 3])

    def g(c):
        return (path(frame, stroke=c, stroke_width=12, stroke_linejoin="round",
                     stroke_linecap="round")
                + path(arrow, c))
    return glyph_icon(g)


def icon_difficulty():
    # A gauge: three arcs with gaps round the top (flat ends, so the gaps stay open), a needle toward the fast end and its hub.
    cx, cy, r = 64, 84, 50
    arcs = []
    for start, end in ((180, 231), (240, 300), (309, 360)):
        p0, p1 = around(cx, cy, r, start), around(cx, cy, r, end)
        arcs.append(f"M {pt(p0)} A {r} {r} 0 0 1 {pt(p1)}")
    angle = -38
    tip = around(cx, cy, 42, angle)
    side_a, side_b = around(cx, cy, 8, angle - 90), around(cx, cy, 8, angle + 90)
    needle = rounded_polygon([tip, side_b, side_a], [2, 1, 1])
    hub = circle_path(cx, cy, 12)

    def g(c):
        return (path(" ".join(arcs), stroke=c, stroke_width=14)
                + path(needle, c) + path(hub, c))
    return glyph_icon(g)


def icon_edit():
    # A pencil laid along x (tip at the left), turned so it writes toward the lower left.
    tip = rounded_polygon([(-58, 0), (-32, -15), (-32, 15)], [3, 2, 2])
    body = rounded_rect_path(-27, -15, 60, 30, 3)
    cap = rounded_rect_path(38, -15, 20, 30, 8)
    turn = "translate(64 64) rotate(-45)"

    def g(c):
        return f'<g transform="{turn}">\n' + path(tip, c) + path(body, c) + path(cap, c) + "</g>\n"
    return glyph_icon(g)


# --- Panels ------------------------------------------------------------------------------------

DIALOG_W = 640  # the width panel_dialog.svg is drawn at
DIALOG_TOP = 34  # how far its banner rises above the frame
BANNER_Y, BANNER_H = 6, 100


def scaled_panel(w, h, gid):
    """panel_dialog.svg's frame and banner for a w x h panel, drawn at its width and scaled."""
    k = w / DIALOG_W
    dh = h / k
    fdefs, fbody = framed_board(DIALOG_W, dh - DIALOG_TOP, gid)
    diamonds = corner_diamonds(DIALOG_W, dh - DIALOG_TOP - 10, 44)
    bdefs, bbody = header_banner(DIALOG_W, BANNER_Y, BANNER_H, gid)
    body = (
        f'<g transform="scale({num(k)})">\n'
        f'<g transform="translate(0 {DIALOG_TOP})">\n{fbody}{diamonds}</g>\n{bbody}</g>\n'
    )
    return svg_document(w, h, body, fdefs + bdefs)


def banner_centre(w):
    """The height of the banner's middle, where the title goes, in a w wide panel's units."""
    return (BANNER_Y + BANNER_H / 2) * w / DIALOG_W


PANELS = {"panel_tall": (400, 640), "panel_alert": (380, 300)}


# --- Buttons and fields ------------------------------------------------------------------------

RED_FACE = ("#f5866a", "#de4a36", "#b8322c", "#7e201d")
GREY_FACE = ("#97b3b0", "#6e8f8c", "#557472", "#34504f")


def button_choice_svg():
    """A white rounded bar with a soft inner edge, for the game to tint."""
    w, h, r = 300, 64, 18
    defs = linear("choice", 0, 2, 0, h - 2, [(0, "#ffffff"), (0.55, "#f7f7f7"), (1, "#dedede")])
    body = (
        path(rounded_rect_path(1, 1, w - 2, h - 2, r), "url(#choice)", stroke="#bdbdbd",
             stroke_width=2)
        # The inner edge: a lit line under the top and a soft shade above the bottom.
        + path(rounded_rect_path(5, 5, w - 10, h - 10, r - 4), stroke="#ffffff", stroke_width=3)
        + path(f"M {r} {h - 6} H {w - r}", stroke="#c8c8c8", stroke_width=3,
               stroke_linecap="round")
    )
    return svg_document(w, h, body, defs)


def avatar_choice_frame_svg():
    """A white ring whose inner edge (radius 48) holds a 96 px avatar, for the game to tint."""
    s, c = 120, 60
    defs = linear("ring", 0, 2, 0, 118, [(0, "#ffffff"), (0.6, "#f0f0f0"), (1, "#cfcfcf")])
    body = (
        circle(c, c, 53, stroke="url(#ring)", stroke_width=10)
        + circle(c, c, 58.5, stroke="#a8a8a8", stroke_width=1.5)
        + circle(c, c, 48.5, stroke="#a8a8a8", stroke_width=1.5)
        # A glint along the upper left of the ring.
        + path(f"M {pt(around(c, c, 53, 200))} A 53 53 0 0 1 {pt(around(c, c, 53, 250))}",
               stroke="#ffffff", stroke_width=3, stroke_linecap="round")
    )
    return svg_document(s, s, body, defs)


def field_name_svg():
    w, h, r = 320, 64, 16
    defs = linear("field", 0, 0, 0, h, [(0, "#fbf1dd"), (0.35, "#fffaf0"), (1, "#fffdf8")])
    body = (
        path(rounded_rect_path(1.5, 1.5, w - 3, h - 3, r), "url(#field)", stroke=FACE_BORDER,
             stroke_width=3)
        # Inset: a shade along the inside of the top edge.
        + path(f"M {r} 6 H {w - r}", stroke="#8a6a40", stroke_opacity="0.22", stroke_width=3,
               stroke_linecap="round")
        + path(rounded_rect_path(5, 5, w - 10, h - 10, r - 4), stroke="#e4d5b8", stroke_width=1.5)
    )
    return svg_document(w, h, body, defs)


# Where the profile button's avatar goes: centre and radius in its own units.
PROFILE_AVATAR = (36, 36, 28)


def button_profile_svg():
    w, h = 220, 72
    ax, ay, ar = PROFILE_AVATAR
    body = (
        path(rounded_rect_path(1, 1, w - 2, h - 2, (h - 2) / 2), "#061a14", fill_opacity="0.62",
             stroke="#ffffff", stroke_opacity="0.18", stroke_width=2)
        + path(f"M 76 5 H {w - 36}", stroke="#ffffff", stroke_opacity="0.1", stroke_width=3,
               stroke_linecap="round")
        # The avatar's seat: a gold ring just outside the picture.
        + circle(ax, ay, ar + 2.5, "#000000", fill_opacity="0.35")
        + circle(ax, ay, ar + 2.5, stroke=GOLD, stroke_width=3)
    )
    return svg_document(w, h, body)


# --- Cards, as the game composes them ----------------------------------------------------------


def tinted(fragment, color):
    """A white-and-grey fragment multiplied by color, as the game's colour modulation does."""
    out = fragment
    for grey in (SYMBOL_FILL, SYMBOL_OUTLINE, SYMBOL_DETAIL, MARK_OUTLINE):
        k = int(grey[1:3], 16) / 255
        out = out.replace(f'"{grey}"', f'"{shade(color, k)}"')
    return out


def placed(fragment, cx, cy, size):
    k = size / 100
    return (f'<g transform="translate({num(cx - size / 2)} {num(cy - size / 2)}) '
            f'scale({num(k)})">\n{fragment}</g>\n')


COUNT_LAYOUT = {1: "card_one", 2: "card_two", 3: "card_three", 4: "card_four", 5: "card_five"}
PAPER = "card_paper"


def card_defs():
    return linear(PAPER, 0, 0, 0, CARD_H, [(0, "#fffdf8"), (1, "#fcf4e6")])


def card_face(count, shape, color):
    """A face-up card in its own 250 x 350 units: face, symbols, colour mark."""
    hue = CARD_COLORS[color]
    out = (
        path(rounded_rect_path(1.5, 1.5, CARD_W - 3, CARD_H - 3, CARD_RADIUS), f"url(#{PAPER})",
             stroke=FACE_BORDER, stroke_width=3)
        + path(rounded_rect_path(9, 9, CARD_W - 18, CARD_H - 18, 12), stroke="#eadfcb",
               stroke_width=2)
    )
    symbol = tinted(symbols()[shape], hue)
    for entry in layouts()[COUNT_LAYOUT[count]]:
        out += placed(symbol, entry["x"], entry["y"], entry["size"])
    mark = tinted(color_marks()[color], hue)
    out += placed(mark, COLOR_MARK["x"], COLOR_MARK["y"], COLOR_MARK["size"])
    return out


def card_shadow(opacity=0.3):
    return path(rounded_rect_path(0, 0, CARD_W, CARD_H, CARD_RADIUS), "#000000",
                fill_opacity=num(opacity))


def card_at(cx, cy, height, angle, face, shadow=(6, 10)):
    """A card (face fragment in card units) centred at cx, cy, height px tall, turned angle."""
    k = height / CARD_H
    place = (f"translate({num(cx)} {num(cy)}) rotate({num(angle)}) scale({num(k)}) "
             f"translate({num(-CARD_W / 2)} {num(-CARD_H / 2)})")
    out = ""
    if shadow:
        dx, dy = shadow
        out += (f'<g transform="translate({num(dx * k)} {num(dy * k)}) {place}">\n'
                f"{card_shadow()}</g>\n")
    return out + f'<g transform="{place}">\n{face}</g>\n'


EMBLEM_W, EMBLEM_H = 360, 260
EMBLEM_CARD_H = 176
EMBLEM_TURN = 20  # degrees between the middle card and each side card
EMBLEM_SPREAD = 86  # how far each side card's centre lies from the middle one, across


def emblem_cards_svg():
    # A fan round a point below the cards; the middle card lies on top.
    reach = EMBLEM_SPREAD / math.sin(math.radians(EMBLEM_TURN))
    top = 22 + EMBLEM_CARD_H / 2  # the middle card's centre
    pivot = (EMBLEM_W / 2, top + reach)
    out = ""
    for angle, (count, shape, color) in ((-EMBLEM_TURN, (1, "drop", "Blue")),
                                         (EMBLEM_TURN, (1, "bolt", "Red")),
                                         (0, (1, "star", "Yellow"))):
        a = math.radians(angle)
        cx = pivot[0] + reach * math.sin(a)
        cy = pivot[1] - reach * math.cos(a)
        out += card_at(cx, cy, EMBLEM_CARD_H, angle, card_face(count, shape, color),
                       shadow=(8, 14))
    return svg_document(EMBLEM_W, EMBLEM_H, out, card_defs())


def splash_glow_svg():
    s = 480
    defs = radial("glow", 240, 240, 240, [
        (0, "#fff1c4", 0.75), (0.3, "#ffd98a", 0.45), (0.65, "#f8b050", 0.16), (1, "#f29a3a", 0)])
    # Nothing in it is sharp: a raster half the size, stretched, looks the same.
    return svg_document(s, s, circle(240, 240, 240, "url(#glow)"), defs, raster_scale=0.5)


def scroll_fade_svg():
    """The foot of a scrolled text on the dialog board: the text fades out instead of being cut."""
    w, h = 348, 40
    defs = linear("fade", 0, 0, 0, h, [(0, "#0d3228", 0), (1, "#0d3228", 1)])
    return svg_document(w, h, path(f"M0 0H{w}V{h}H0Z", "url(#fade)"), defs)


# --- Help pictures -----------------------------------------------------------------------------

HELP_W, HELP_H = 360, 150
HELP_CARD_H = 134
PILE_X, HAND_X, CARD_Y = 62, 298, 76
BADGE_X, BADGE_Y = 180, 52


def pile(face):
    # Two cards under the top one, turned a little, so it reads as the pile on the table.
    under = (path(rounded_rect_path(1.5, 1.5, CARD_W - 3, CARD_H - 3, CARD_RADIUS), "#f3ead8",
                  stroke=FACE_BORDER, stroke_width=3))
    return (card_at(PILE_X - 3, CARD_Y + 1, HELP_CARD_H, -8, under, shadow=(4, 8))
            + card_at(PILE_X + 2, CARD_Y, HELP_CARD_H, 5, under, shadow=None)
            + card_at(PILE_X, CARD_Y, HELP_CARD_H, 0, face, shadow=None))


def play_arrow():
    """A cream arrow from the hand card on the right to the pile on the left."""
    y = 106
    d = rounded_polygon([(112, y), (136, y - 18), (136, y - 7), (246, y - 7), (246, y + 7),
                         (136, y + 7), (136, y + 18)], [3, 3, 2, 3, 3, 2, 3])
    return (path(d, "#000000", fill_opacity="0.28", transform="translate(0 3)")
            + path(d, "#fff3dc", stroke="#8a6a40", stroke_width=1.5, stroke_linejoin="round"))


def badge(fill, rim, glyph):
    return (circle(BADGE_X, BADGE_Y + 3, 25, "#000000", fill_opacity="0.3")
            + circle(BADGE_X, BADGE_Y, 25, fill, stroke="#ffffff", stroke_width=3.5)
            + circle(BADGE_X, BADGE_Y, 20.5, stroke=rim, stroke_width=1.5, stroke_opacity="0.6")
            + glyph)


def tick_badge():
    k = 0.3
    glyph = path(tick_path(k, BADGE_X - 64 * k, BADGE_Y - 64 * k + 1), stroke="#ffffff",
                 stroke_width=7, stroke_linecap="round", stroke_linejoin="round")
    return badge(GREEN, "#1f7a4d", glyph)


def cross_badge():
    return badge("#de4a36", "#9c2a26", path(cross_path(BADGE_X, BADGE_Y, 14, 3.6), "#ffffff"))


def help_svg(top, hand, fits):
    body = (pile(card_face(*top)) + card_at(HAND_X, CARD_Y, HELP_CARD_H, 0, card_face(*hand),
                                            shadow=(4, 8))
            + play_arrow() + (tick_badge() if fits else cross_badge()))
    return svg_document(HELP_W, HELP_H, body, card_defs())


HELP = {
    # The pile's top card, the hand card (count, shape, colour), and whether it may be played.
    "help_rule_count": ((3, "star", "Yellow"), (3, "drop", "Blue"), True),
    "help_rule_shape": ((2, "bolt", "Red"), (4, "bolt", "Green"), True),
    "help_rule_colour": ((1, "moon", "Blue"), (4, "triangle", "Blue"), True),
    "help_rule_none": ((3, "star", "Yellow"), (2, "drop", "Red"), False),
}


def pictures():
    out = {
        "icon_settings": icon_settings(),
        "icon_help": icon_help(),
        "icon_stats": icon_stats(),
        "icon_star": icon_star(),
        "icon_reset": icon_reset(),
        "icon_opponent": icon_opponent(),
        "icon_close": icon_close(),
        "icon_check": icon_check(),
        "icon_quit": icon_quit(),
        "icon_difficulty": icon_difficulty(),
        "icon_edit": icon_edit(),
    }
    for name, (w, h) in PANELS.items():
        out[name] = scaled_panel(w, h, name.split("_")[1])
    out["button_wide_red"] = button_wide_svg(RED_FACE)
    out["button_wide_grey"] = button_wide_svg(GREY_FACE)
    out["button_choice"] = button_choice_svg()
    out["avatar_choice_frame"] = avatar_choice_frame_svg()
    out["field_name"] = field_name_svg()
    out["button_profile"] = button_profile_svg()
    out["emblem_cards"] = emblem_cards_svg()
    out["splash_glow"] = splash_glow_svg()
    out["scroll_fade"] = scroll_fade_svg()
    for name, (top, hand, fits) in HELP.items():
        out[name] = help_svg(top, hand, fits)
    return out


def main():
    repo = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(repo / "assets"))
    args = parser.parse_args()
    ui = pathlib.Path(args.out) / "ui"
    ui.mkdir(parents=True, exist_ok=True)
    for name, text in pictures().items():
        check_subset(name, text)
        (ui / f"{name}.svg").write_text(text)
    for name, (w, _) in PANELS.items():
        print(f"{name}: title centre at y {num(banner_centre(w))}")


if __name__ == "__main__":
    main()
