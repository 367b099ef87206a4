"""A small writer of Lottie JSON: shape layers, groups, paths, fills, gradients, strokes and
keyframed properties, in the subset the game's renderer (rlottie) draws well.

Everything is given in painter's order (what is listed first lies at the bottom); Lottie lists
the topmost first, so layers and group items are reversed when written. Keyframes are written
in the older form with start and end values on each key, which every reader understands.

Standard library only.
"""

import math

# Easing between two keys, as Lottie's out (o) and in (i) tangents.
EASES = {
    "linear": ((0.167, 0.167), (0.833, 0.833)),
    "out": ((0.22, 0.61), (0.36, 1.0)),  # fast start, soft landing
    "in": ((0.55, 0.06), (0.68, 0.19)),
    "inout": ((0.65, 0.0), (0.35, 1.0)),
    "sine": ((0.37, 0.0), (0.63, 1.0)),  # gentle both ends: loops that breathe
    "hold": None,
}


def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    return [int(text[i : i + 2], 16) / 255 for i in (0, 2, 4)] + [alpha]


def _value(v):
    return list(v) if isinstance(v, (list, tuple)) else [v]


def static(v):
    return {"a": 0, "k": v}


def keys(*frames):
    """Keyframes: (time, value[, ease to the next key]). The last key's ease is unused."""
    out = []
    for n, frame in enumerate(frames):
        t, v = frame[0], frame[1]
        ease = frame[2] if len(frame) > 2 else "inout"
        if n == len(frames) - 1:
            out.append({"t": t, "s": _value(v)})
            break
        key = {"t": t, "s": _value(v), "e": _value(frames[n + 1][1])}
        if ease == "hold":
            key["h"] = 1
        else:
            (ox, oy), (ix, iy) = EASES[ease]
            key["o"] = {"x": [ox], "y": [oy]}
            key["i"] = {"x": [ix], "y": [iy]}
        out.append(key)
    return {"a": 1, "k": out}


def prop(v):
    """A property from a plain value or from keys()."""
    return v if isinstance(v, dict) else static(v)


def sampled(fn, start, end, step, ease="linear"):
    """Keys from a function of the frame, every `step` frames (curves such as swings)."""
    frames = []
    t = start
    while t < end:
        frames.append((t, fn(t), ease))
        t += step
    frames.append((end, fn(end)))
    return keys(*frames)


# --- Shapes --------------------------------------------------------------------------------------


def ellipse(cx, cy, w, h=None):
    return {"ty": "el", "d": 1, "p": prop([cx, cy]), "s": prop([w, w if h is None else h])}


def rect(cx, cy, w, h, r=0):
    return {"ty": "rc", "d": 1, "p": prop([cx, cy]), "s": prop([w, h]), "r": prop(r)}


def bezier(vertices, ins=None, outs=None, closed=True):
    n = len(vertices)
    ins = ins or [[0, 0]] * n
    outs = outs or [[0, 0]] * n
    return {
        "v": [list(map(_r, v)) for v in vertices],
        "i": [list(map(_r, v)) for v in ins],
        "o": [list(map(_r, v)) for v in outs],
        "c": closed,
    }


def path(shape):
    """A path from bezier() or from keys() of bezier() shapes (a morph)."""
    return {"ty": "sh", "d": 1, "ks": shape if "a" in shape else static(shape)}


def polygon(points, closed=True):
    return path(bezier(points, closed=closed))


def rounded_polygon(points, radius):
    """Closed path through points, each corner rounded by a curve of about `radius`."""
    n = len(points)
    verts, ins, outs = [], [], []
    k = 0.5523  # circle-ish handles
    for i in range(n):
        prev, cur, nxt = points[i - 1], points[i], points[(i + 1) % n]
        d_in, d_out = math.dist(prev, cur), math.dist(cur, nxt)
        r_in, r_out = min(radius, d_in / 2), min(radius, d_out / 2)
        a = (cur[0] + (prev[0] - cur[0]) * r_in / d_in, cur[1] + (prev[1] - cur[1]) * r_in / d_in)
        b = (cur[0] + (nxt[0] - cur[0]) * r_out / d_out, cur[1] + (nxt[1] - cur[1]) * r_out / d_out)
        verts.append(a)
        ins.append((0, 0))
        outs.append(((cur[0] - a[0]) * k, (cur[1] - a[1]) * k))
        verts.append(b)
        ins.append(((cur[0] - b[0]) * k, (cur[1] - b[1]) * k))
        outs.append((0, 0))
    return path(bezier(verts, ins, outs))


def star_points(cx, cy, outer, inner, n=5, turn=0.0):
    pts = []
    for i in range(2 * n):
        a = math.pi * i / n - math.pi / 2 + turn
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, outer, inner=None, radius=None, n=5):
    inner = outer * 0.48 if inner is None else inner
    return rounded_polygon(star_points(cx, cy, outer, inner, n), outer * 0.09 if radius is None else radius)


def sparkle_points(cx, cy, r, waist=0.18):
    """A four-pointed glint."""
    w = r * waist
    return [(cx, cy - r), (cx + w, cy - w), (cx + r, cy), (cx + w, cy + w), (cx, cy + r),
            (cx - w, cy + w), (cx - r, cy), (cx - w, cy - w)]


def sparkle(cx, cy, r):
    return polygon(sparkle_points(cx, cy, r))


def fill(color, opacity=100):
    c = hex_color(color) if isinstance(color, str) else color
    return {"ty": "fl", "c": prop(c), "o": prop(opacity), "r": 1}


def stroke(color, width, opacity=100, cap=2, join=2):
    c = hex_color(color) if isinstance(color, str) else color
    return {"ty": "st", "c": prop(c), "o": prop(opacity), "w": prop(width), "lc": cap, "lj": join,
            "ml": 4}


def gradient(stops, start, end, radial=False, opacities=None, stroke_width=None):
    """Linear (or radial: start is the centre, end a point on the edge) gradient fill. `stops`
    are (offset, "#rrggbb"); `opacities`, if given, (offset, 0..1) stops of alpha."""
    flat = []
    for offset, color in stops:
        flat += [offset] + hex_color(color)[:3]
    if opacities:
        for offset, alpha in opacities:
            flat += [offset, alpha]
    item = {
        "ty": "gs" if stroke_width else "gf",
        "o": static(100),
        "r": 1,
        "g": {"p": len(stops), "k": static(flat)},
        "s": prop(list(start)),
        "e": prop(list(end)),
        "t": 2 if radial else 1,
        "h": static(0),
        "a": static(0),
    }
    if stroke_width:
        item.update({"w": prop(stroke_width), "lc": 2, "lj": 2, "ml": 4})
    return item


def trim(start=0, end=100, offset=0):
    return {"ty": "tm", "s": prop(start), "e": prop(end), "o": prop(offset), "m": 1}


def transform(p=(0, 0), a=(0, 0), s=100, r=0, o=100, tr=False):
    s = s if isinstance(s, dict) else static([s, s] if not isinstance(s, (list, tuple)) else list(s))
    t = {
        "p": prop(list(p)) if not isinstance(p, dict) else p,
        "a": prop(list(a)) if not isinstance(a, dict) else a,
        "s": s,
        "r": prop(r),
        "o": prop(o),
    }
    if tr:
        t["ty"] = "tr"
        t["sk"] = static(0)
        t["sa"] = static(0)
    return t


GEOMETRY = ("sh", "el", "rc", "sr", "tm")
PAINTS = ("fl", "st", "gf", "gs")


def group(*items, p=(0, 0), a=(0, 0), s=100, r=0, o=100, name="g"):
    """Either whole groups in painter's order (the last lies on top), or shapes followed by the
    paints that cover them (a paint listed later lies above the earlier ones). Lottie wants paths
    before the paints that fill them and the topmost paint or group first."""
    kinds = {item["ty"] for item in items}
    if "gr" in kinds:
        assert kinds == {"gr"}, "a group holds groups or shapes, not both"
        ordered = list(reversed(items))
    else:
        ordered = [i for i in items if i["ty"] in GEOMETRY]
        ordered += list(reversed([i for i in items if i["ty"] in PAINTS]))
    return {"ty": "gr", "nm": name, "it": ordered + [transform(p, a, s, r, o, tr=True)]}


def shape(*items, name="s"):
    return group(*items, name=name)


def scale_keys(*frames):
    """Uniform scale keys: (time, percent[, ease])."""
    return keys(*[(f[0], [f[1], f[1], 100]) + tuple(f[2:]) for f in frames])


def layer(name, groups, ip, op, p=(0, 0), a=(0, 0), s=100, r=0, o=100, parent=None):
    ks = transform(p, a, s, r, o)
    for k in ("p", "a"):
        if ks[k]["a"] == 0:
            ks[k]["k"] = list(ks[k]["k"]) + [0]
    if ks["s"]["a"] == 0 and len(ks["s"]["k"]) == 2:
        ks["s"]["k"] = list(ks["s"]["k"]) + [100]
    out = {
        "ddd": 0,
        "ty": 4,
        "nm": name,
        "sr": 1,
        "ks": ks,
        "ao": 0,
        "shapes": list(reversed(groups)),
        "ip": ip,
        "op": op,
        "st": 0,
        "bm": 0,
    }
    if parent is not None:
        out["parent"] = parent
    return out


def composition(name, w, h, fps, frames, layers):
    """Layers in painter's order (the last lies on top)."""
    indexed = []
    for n, l in enumerate(layers):
        l = dict(l)
        l["ind"] = n + 1
        indexed.append(l)
    return {
        "v": "5.5.2",
        "fr": fps,
        "ip": 0,
        "op": frames,
        "w": w,
        "h": h,
        "nm": name,
        "ddd": 0,
        "assets": [],
        "layers": list(reversed(indexed)),
    }


def _r(v):
    return round(v, 2)
