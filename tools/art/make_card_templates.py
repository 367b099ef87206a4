#!/usr/bin/env python3
"""Writes the five card-view templates, assets/templates/card_<count>.json.

    python3 tools/art/make_card_templates.py [--assets assets]

A template is a scene file with one object at its root: the card's rectangle (the face's own
size, 250 x 350) with a CanvasGroup (whether the card catches pointer hits) and the UICard
component, and under it the face, one symbol image per symbol of the count, the colour mark, and
the back laid over everything (shown means face down). The symbol and mark images carry no
picture: the card view gives them the card's shape and its colour's mark, and tints them with its
colour, when it is prepared.

Template names come from the card catalogue (assets/cards.json, "templates"), symbol and mark
places from assets/cards/layouts.json (centres and sizes in face units, y down from the top edge).

Standard library only.
"""

import argparse
import json
import pathlib
import re

RANKS = ["One", "Two", "Three", "Four", "Five"]


def num(value):
    return int(value) if float(value).is_integer() else value


def full_rect():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def image(sprite=None, hits=False):
    fields = {"raycastTarget": hits}
    if sprite:
        fields["sprite"] = {"asset": sprite}
    fields["preserveAspect"] = True
    return {"type": "Image", "fields": fields}


def card_template(layouts, name, count):
    width, height = layouts["width"], layouts["height"]
    symbols = layouts["templates"][name]
    if len(symbols) != count:
        raise SystemExit(f"{name}: layouts.json places {len(symbols)} symbols, the count is {count}")
    children = [{"name": "Face", "rect": full_rect(), "components": [image(layouts["face"], True)]}]
    def square(place):
        # Face units have y down from the top edge; the rectangle's y is up from its centre.
        return {"pos": [num(place["x"] - width / 2), num(height / 2 - place["y"])],
                "size": [place["size"], place["size"]]}

    for i, symbol in enumerate(symbols, start=1):
        children.append({"name": f"Symbol{i}", "rect": square(symbol), "components": [image()]})
    children.append({"name": "ColorMark", "rect": square(layouts["mark"]), "components": [image()]})
    children.append({"name": "Back", "rect": full_rect(), "components": [image(layouts["back"], True)]})
    card = {
        "name": "Card",
        "rect": {"size": [width, height]},
        "components": [
            {"type": "CanvasGroup"},
            {"type": "UICard", "fields": {
                "_sprites": [{"ref": f"Card/Symbol{i}"} for i in range(1, count + 1)],
                "_colorMark": {"ref": "Card/ColorMark"},
                "_cardBack": {"ref": "Card/Back"},
            }},
        ],
        "children": children,
    }
    return {"objects": [card]}


def dump(document):
    """Indented JSON with short lists of numbers kept on one line, as the scenes are written."""
    text = json.dumps(document, indent=2)
    return re.sub(r"\[\s*([-0-9., \n]+?)\s*\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parents[2] / "assets"))
    args = parser.parse_args()
    assets = pathlib.Path(args.assets)
    layouts = json.loads((assets / "cards" / "layouts.json").read_text())
    catalogue = json.loads((assets / "cards.json").read_text())
    out = assets / "templates"
    out.mkdir(exist_ok=True)
    for count, rank in enumerate(RANKS, start=1):
        name = catalogue["assets"]["templates"][rank]
        text = dump(card_template(layouts, name, count))
        (out / f"{name}.json").write_text(text)
        print(f"wrote {out / (name + '.json')}")


if __name__ == "__main__":
    main()
