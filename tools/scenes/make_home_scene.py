#!/usr/bin/env python3
"""Writes assets/scenes/HomeScene.json: the home screen, its dialogs, the splash and the
transition into a match.

    python3 tools/scenes/make_home_scene.py [--out assets/scenes/HomeScene.json]

The scene is portrait, laid out on a 480-unit-wide canvas (the screen fitter picks the height).
Every control is at least 64 units each way: the canvas is 480 units across, and the narrowest
common phone is 360 dp wide, so 64 units are 48 dp or more wherever the game runs. Dialogs are full-screen backdrops that take every touch, each with its panel, title,
content and buttons wired to the home controller ("Home") by operation name.

Standard library only.
"""

import argparse
import json
import pathlib

BOLD = "fonts/DejaVuSans-Bold.ttf"
REGULAR = "fonts/DejaVuSans.ttf"
GOLD = "#ffe27a"
CREAM = "#fff4d6"
WHITE = "#ffffff"
INK = "#2b1d0e"

# Where the header banner's title sits in each panel, from the panel's centre.
TALL_PANEL = (400, 640)
TALL_TITLE_Y = 285
ALERT_PANEL = (380, 300)
ALERT_TITLE_Y = 116.75


# --- Building blocks --------------------------------------------------------------------------


def rect(pos=(0, 0), size=(0, 0), anchor=None, anchor_min=None, anchor_max=None, pivot=None):
    r = {"pos": list(pos), "size": list(size)}
    if anchor is not None:
        r["anchorMin"] = list(anchor)
        r["anchorMax"] = list(anchor)
    if anchor_min is not None:
        r["anchorMin"] = list(anchor_min)
    if anchor_max is not None:
        r["anchorMax"] = list(anchor_max)
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def full():
    return rect(anchor_min=(0, 0), anchor_max=(1, 1))


def obj(name, r=None, components=(), children=(), active=None, tag=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if tag is not None:
        o["tag"] = tag
    if r is not None:
        o["rect"] = r
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def image(asset, raycast=False, preserve=True, color=None):
    fields = {"sprite": {"asset": asset}, "preserveAspect": preserve, "raycastTarget": raycast}
    if color:
        fields["color"] = {"color": color}
    return {"type": "Image", "fields": fields}


def graphic(color, raycast=False):
    return {"type": "Graphic", "fields": {"color": {"color": color}, "raycastTarget": raycast}}


def text(value, size, color=WHITE, font=BOLD, alignment=4, wrap=False, min_size=None):
    fields = {
        "text": value,
        "font": font,
        "fontSize": size,
        "overflow": 1,
        "alignment": alignment,
        "color": {"color": color},
        "raycastTarget": False,
    }
    if wrap:
        fields["wrap"] = True
    if min_size is not None:
        fields["minFontSize"] = min_size
    return {"type": "TextLabel", "fields": fields}


def click(call, arg=None):
    action = {"ref": "Home", "call": call}
    if arg is not None:
        action["arg"] = arg
    return {"type": "Button", "fields": {"onClick": action}}


def label(name, value, pos, size, font_size, **kw):
    return obj(name, rect(pos, size), [text(value, font_size, **kw)])


def wide_button(name, caption, call, pos, size=(260, 68), art="ui/button_wide.svg", icon=None,
                arg=None, font_size=None):
    w, h = size
    font_size = font_size or h * 0.36
    children = []
    if icon:
        icon_size = h * 0.58
        children.append(obj("Icon", rect((-w / 2 + 22 + icon_size / 2, 2), (icon_size, icon_size)),
                            [image(icon)]))
        children.append(label("Label", caption, (icon_size / 2 + 4, 2), (w - icon_size - 64, h * 0.6),
                              font_size))
    else:
        children.append(label("Label", caption, (0, 2), (w - 48, h * 0.6), font_size))
    # Sized close to the art's 16:5 so the light stretch never shows.
    return obj(name, rect(pos, size), [image(art, raycast=True, preserve=False), click(call, arg)],
               children)


def round_button(name, icon, call, pos, size=64, anchor=None):
    return obj(name, rect(pos, (size, size), anchor=anchor),
               [image("ui/button_round.svg", raycast=True), click(call)],
               [obj("Icon", rect((0, 1), (size * 0.62, size * 0.62)), [image(icon)])])


def dialog(name, title, panel, children, title_y, close=None):
    """A full-screen backdrop that takes every touch, with a panel and its title."""
    w, h = panel
    art = "ui/panel_tall.svg" if panel == TALL_PANEL else "ui/panel_alert.svg"
    items = [obj("Panel", rect((0, 0), panel), [image(art)]),
             label("Title", title, (0, title_y), (w - 110, 46), 30)]
    if close:
        items.append(round_button("Close", "ui/icon_close.svg", close, (w / 2 - 28, h / 2 - 22),
                                  size=68))
    items += children
    return obj(name, full(), [graphic("#000d09d8", raycast=True)], items, active=False)


def alert(name, title, message, buttons):
    w, _ = ALERT_PANEL
    body = [label("Message", message, (0, 18), (w - 70, 104), 22, font=REGULAR, color=CREAM,
                  wrap=True, min_size=16)]
    if len(buttons) == 1:
        caption, call, art = buttons[0]
        body.append(wide_button("Ok", caption, call, (0, -88), (200, 64), art))
    else:
        (c1, call1, art1), (c2, call2, art2) = buttons
        body.append(wide_button("Cancel", c2, call2, (-85, -88), (164, 64), art2))
        body.append(wide_button("Confirm", c1, call1, (85, -88), (164, 64), art1))
    return dialog(name, title, ALERT_PANEL, body, ALERT_TITLE_Y)


# --- The home screen ---------------------------------------------------------------------------


def home_screen():
    profile = obj(
        "Profile", rect((124, -52), (220, 72), anchor=(0, 1)),
        [image("ui/button_profile.svg", raycast=True), click("ShowProfileSettings")],
        [obj("Avatar", rect((-74, 0), (60, 60)), [image("avatars/player_0.svg")]),
         obj("Name", rect((34, 0), (136, 44)),
             [text("", 24, color=WHITE, alignment=3, min_size=15)])])
    settings = round_button("Settings", "ui/icon_settings.svg", "ShowSettingDialog", (-48, -52),
                            size=68, anchor=(1, 1))
    screen = obj(
        "Screen", full(), [{"type": "SafeAreaPadding", "fields": {"bottomDp": 66}}],
        [profile, settings,
         obj("Emblem", rect((0, 178), (208, 150)), [image("ui/emblem_cards.svg")]),
         label("Title", "Fenzo", (0, 58), (420, 76), 70, color=GOLD),
         label("Tagline", "Race the computer to an empty hand", (0, 2), (420, 30), 19,
               font=REGULAR, color=CREAM),
         wide_button("Play", "Play", "PlayGame", (0, -80), (300, 96), icon="ui/icon_play.svg"),
         wide_button("Difficulty", "Difficulty", "ShowPlayMode", (0, -178), (240, 76),
                     icon="ui/icon_difficulty.svg"),
         obj("Version", rect((0, 24), (300, 30), anchor=(0.5, 0)),
             [text("Version 1.1", 17, color="#cfe7d9", font=REGULAR)])])
    store_notice = obj(
        "StoreNotice", rect((0, -112), (0, 48), anchor_min=(0, 1), anchor_max=(1, 1),
                            pivot=(0.5, 1)),
        [{"type": "StoreNotice", "fields": {"_panel": {"ref": "Home/StoreNotice/Panel"}}}],
        [obj("Panel", rect((0, 0), (360, 44)), [graphic("#1b120acc")],
             [label("Text", "Progress will not be kept this time", (0, 0), (344, 40), 19,
                    font=REGULAR, color=GOLD)], active=False)])
    return [obj("Background", full(), [image("table/table.svg", preserve=False)]), screen,
            store_notice]


# --- Dialogs -------------------------------------------------------------------------------------


def settings_dialog():
    switches = [
        round_button("SoundSwitch", "ui/sound_on.svg", "ToggleSound", (-70, 200), size=72),
        label("SoundCaption", "Sound", (-70, 150), (120, 28), 19, color=CREAM),
        round_button("MusicSwitch", "ui/music_on.svg", "ToggleSfx", (70, 200), size=72),
        label("MusicCaption", "Music", (70, 150), (120, 28), 19, color=CREAM),
    ]
    rows = [("Help", "How to play", "ShowHelp", "ui/icon_help.svg", "ui/button_wide.svg"),
            ("Statistics", "Statistics", "ShowPlayerSats", "ui/icon_stats.svg",
             "ui/button_wide.svg"),
            ("ChangeOpponent", "New opponent", "ShowChangeOpponentAlert", "ui/icon_opponent.svg",
             "ui/button_wide.svg"),
            ("RateUs", "Rate us", "ShowRateUs", "ui/icon_star.svg", "ui/button_wide.svg"),
            ("ResetProfile", "Reset profile", "ShowResetDialog", "ui/icon_reset.svg",
             "ui/button_wide_red.svg")]
    # One text size for the whole column, the size the longest caption fits at.
    buttons = [wide_button(name, caption, call, (0, 86 - i * 82), (264, 74), art, icon=icon,
                           font_size=22)
               for i, (name, caption, call, icon, art) in enumerate(rows)]
    return dialog("SettingsDialog", "Settings", TALL_PANEL, switches + buttons, TALL_TITLE_Y,
                  close="HideSettingDialog")


def profile_dialog():
    frames = []
    step = 124
    for i in range(8):
        frames.append(obj(
            f"Frame{i}", rect((62 + i * step, 0), (112, 112), anchor=(0, 0.5)),
            [image("ui/avatar_choice_frame.svg", raycast=True), click("SetPlayerPicture", i)],
            [obj("Avatar", rect((0, 0), (88, 88)), [image(f"avatars/player_{i}.svg")])],
            tag="PictureFrame"))
    content_width = 8 * step
    avatar_list = obj(
        "AvatarList", rect((0, -64), (344, 124)),
        [graphic("#0000002e", raycast=True),
         {"type": "ScrollRect",
          "fields": {"content": {"ref": "Dialogs/ProfileDialog/AvatarList/Content"},
                     "horizontal": True, "vertical": False}}],
        [obj("Content", rect((0, 0), (content_width, 0), anchor_min=(0, 0), anchor_max=(0, 1),
                             pivot=(0, 0.5)), [], frames)])
    name_field = obj(
        "NameField", rect((0, 70), (320, 64)),
        [image("ui/field_name.svg", raycast=True, preserve=False),
         {"type": "InputField",
          "fields": {"textComponent": {"ref": "Dialogs/ProfileDialog/NameField/TextArea/Text"},
                     "placeholder": {
                         "ref": "Dialogs/ProfileDialog/NameField/TextArea/Placeholder"},
                     "characterLimit": 14, "contentType": 0,
                     "caretColor": {"color": "#2b1d0eff"}}}],
        [obj("TextArea", rect((0, 0), (-36, -12), anchor_min=(0, 0), anchor_max=(1, 1)),
             [{"type": "RectMask"}],
             [obj("Placeholder", full(),
                  [text("Your name", 26, color="#8c7b62", font=REGULAR, alignment=3)]),
              obj("Text", full(), [text("", 26, color=INK, font=BOLD, alignment=3)])])])
    body = [
        obj("PreviewFrame", rect((0, 192), (112, 112)), [image("ui/avatar_frame.svg")]),
        obj("Preview", rect((0, 192), (96, 96)), [image("avatars/player_0.svg")]),
        label("NameCaption", "Name", (-100, 119), (120, 26), 19, color=CREAM, alignment=3),
        name_field,
        label("AvatarCaption", "Avatar", (-100, 20), (120, 26), 19, color=CREAM, alignment=3),
        avatar_list,
        wide_button("Back", "Close", "HideProfileSettings", (-88, -226), (170, 64),
                    "ui/button_wide_grey.svg"),
        wide_button("Save", "Save", "SaveAndContinue", (88, -226), (170, 64),
                    icon="ui/icon_check.svg"),
    ]
    profile = dialog("ProfileDialog", "Profile", TALL_PANEL, body, TALL_TITLE_Y)
    # On a short screen the on-screen keyboard would cover the name being typed.
    profile["components"].append({"type": "KeyboardAvoid", "fields": {"margin": 16}})
    return profile


def difficulty_dialog():
    # The buttons' colours are the controller's; only the first child, the label, is tinted.
    body = [label("Hint", "How fast does the computer play?", (0, 206), (340, 30), 20,
                  color=CREAM, font=REGULAR)]
    for i, name in enumerate(("Easy", "Medium", "Hard")):
        body.append(obj(
            name, rect((0, 126 - i * 96), (300, 80)),
            [image("ui/button_choice.svg", raycast=True, preserve=False), click("ChoosePlayMode", i)],
            [label("Label", name, (0, 2), (260, 44), 32)]))
    body.append(wide_button("Save", "Save", "SavePlayMode", (0, -214), (220, 70),
                            icon="ui/icon_check.svg"))
    return dialog("DifficultyDialog", "Difficulty", TALL_PANEL, body, TALL_TITLE_Y,
                  close="HidePlayMode")


HELP = [
    ("text", "Empty your hand and your draw pile before the computer does. There are no "
             "turns: both of you play at the same time, as fast as you can."),
    ("text", "Drag a card from your hand onto one of the two piles in the middle. It fits when "
             "it shares one thing with the pile's top card:"),
    ("picture", "ui/help_rule_count.svg", "the same count,"),
    ("picture", "ui/help_rule_shape.svg", "the same shape,"),
    ("picture", "ui/help_rule_colour.svg", "or the same colour (the corner mark shows it)."),
    ("picture", "ui/help_rule_none.svg", "A card that shares nothing flies back to your hand."),
    ("text", "Every card you play is replaced from your draw pile. When neither of you can "
             "play, a new card is turned onto each pile. Once your draw pile is empty, your "
             "next card fits anywhere."),
    ("text", "If each of you is left with one card that fits nowhere, the match is a draw. "
             "Choose how fast the computer plays under Difficulty."),
]


def help_dialog():
    width = 330
    y = -8
    items = []
    for i, entry in enumerate(HELP):
        if entry[0] == "text":
            lines = max(2, round(len(entry[1]) / 30 + 0.5))
            h = lines * 26 + 8
            items.append(obj(f"Paragraph{i}", rect((0, y - h / 2), (width, h), anchor=(0.5, 1)),
                             [text(entry[1], 20, color=CREAM, font=REGULAR, alignment=0,
                                   wrap=True, min_size=14)]))
            y -= h + 12
        else:
            _, art, caption = entry
            items.append(obj(f"Picture{i}", rect((0, y - 60), (288, 120), anchor=(0.5, 1)),
                             [image(art)]))
            y -= 124
            h = 28 * max(1, round(len(caption) / 28 + 0.5)) + 4
            items.append(obj(f"Caption{i}", rect((0, y - h / 2), (width, h), anchor=(0.5, 1)),
                             [text(caption, 19, color=GOLD, font=BOLD, wrap=True, min_size=14)]))
            y -= h + 14
    content_height = -y + 8
    viewport = obj(
        "Scroll", rect((0, -28), (348, 500)),
        [graphic("#00000000", raycast=True),
         {"type": "ScrollRect",
          "fields": {"content": {"ref": "Dialogs/HelpDialog/Scroll/Content"},
                     "horizontal": False, "vertical": True}}],
        [obj("Content", rect((0, 0), (0, content_height), anchor_min=(0, 1), anchor_max=(1, 1),
                             pivot=(0.5, 1)), [], items)])
    # The text fades out at the foot of the view instead of being cut there.
    fade = obj("Fade", rect((0, -258), (348, 40)), [image("ui/scroll_fade.svg", preserve=False)])
    return dialog("HelpDialog", "How to play", TALL_PANEL, [viewport, fade], TALL_TITLE_Y,
                  close="HideHelp")


def stats_dialog():
    rows = [("EasyWins", "Easy wins"), ("MediumWins", "Medium wins"), ("HardWins", "Hard wins"),
            ("TotalPlayed", "Matches played")]
    body = []
    for i, (name, caption) in enumerate(rows):
        y = 150 - i * 78
        body.append(obj(f"{name}Row", rect((0, y), (320, 64)), [graphic("#00000038")],
                        [label("Caption", caption, (-40, 0), (220, 40), 23, color=CREAM,
                               font=REGULAR, alignment=3),
                         label("Value", "0", (110, 0), (90, 44), 30, color=GOLD, alignment=5)]))
    body.append(wide_button("Ok", "OK", "HidePlayerSats", (0, -212), (200, 64)))
    return dialog("StatsDialog", "Statistics", TALL_PANEL, body, TALL_TITLE_Y,
                  close="HidePlayerSats")


def dialogs():
    green, red, grey = "ui/button_wide.svg", "ui/button_wide_red.svg", "ui/button_wide_grey.svg"
    return [
        settings_dialog(),
        profile_dialog(),
        difficulty_dialog(),
        help_dialog(),
        stats_dialog(),
        alert("InvalidNameAlert", "Name too short",
              "A name needs at least three characters.", [("OK", "HideAlert", green)]),
        alert("QuitAlert", "Quit", "Leave the game for now?",
              [("Quit", "Quit", red), ("Stay", "HideQuit", grey)]),
        alert("ResetAlert", "Reset profile",
              "Your name, your avatar and your statistics will be erased.",
              [("Reset", "ResetProfile", red), ("Cancel", "HideResetProfile", grey)]),
        alert("ChangeOpponentAlert", "New opponent", "Play against someone new?",
              [("Change", "ChangeOpponent", green), ("Cancel", "HideChangeOpponentAlert", grey)]),
        alert("RateUsAlert", "Rate us", "Enjoying Fenzo? A rating helps others find it.",
              [("Rate", "RateUs", green), ("Later", "HideRateUs", grey)]),
        alert("NoInternetAlert", "No connection",
              "Rating needs the internet. Check your connection and try again.",
              [("OK", "HideNoInternetAlert", green)]),
    ]


def splash():
    return obj("Splash", full(), [graphic("#0b3a2a", raycast=True)], [
        obj("Felt", full(), [image("table/table.svg", preserve=False)]),
        obj("Glow", rect((0, 110), (480, 480)), [image("ui/splash_glow.svg")]),
        obj("Emblem", rect((0, 120), (330, 238)), [image("ui/emblem_cards.svg")]),
        label("Title", "Fenzo", (0, -40), (420, 110), 92, color=GOLD),
        label("Tagline", "A card race", (0, -104), (420, 36), 22, color=CREAM, font=REGULAR),
    ], active=False)


# --- The scene ---------------------------------------------------------------------------------


def canvas(order, heights):
    return [{"type": "Canvas",
             "fields": {"referenceResolution": [480, 854], "sortingOrder": order,
                        "worldCamera": {"ref": "UICamera"}}},
            {"type": "UIRootScaler",
             "fields": {"uiCam": {"ref": "UICamera"}, "orientation": 1,
                        "Eighteen_X_Nine": heights[0], "Sixteen_X_Nine": heights[1],
                        "Sixteen_X_Ten": heights[2], "Four_X_Three": heights[3],
                        "Three_X_Two": heights[4]}}]


def ref(path):
    return {"ref": path}


def controller():
    d = "Dialogs/"
    fields = {
        "_splashScreen": ref("Splash/Splash"),
        "_ScreenAnimation": ref("Splash/Transition/Clip"),
        "_transitionOverlay": ref("Splash/Transition"),
        "_versionText": ref("Home/Screen/Version"),
        "_settingsDialog": ref(d + "SettingsDialog"),
        "_helpDialog": ref(d + "HelpDialog"),
        "_quitAlert": ref(d + "QuitAlert"),
        "_resetAlert": ref(d + "ResetAlert"),
        "_changeOpponentAlert": ref(d + "ChangeOpponentAlert"),
        "_rateUsAlert": ref(d + "RateUsAlert"),
        "_noInternetAlert": ref(d + "NoInternetAlert"),
        "_scrollRect": ref(d + "HelpDialog/Scroll/Content"),
        "_playerName": ref(d + "ProfileDialog/NameField"),
        "_playerNameDisplay": ref("Home/Screen/Profile/Name"),
        "_profile_dialog": ref(d + "ProfileDialog"),
        "_profile_dialog_back_button": ref(d + "ProfileDialog/Back"),
        "_saveButtonRect": ref(d + "ProfileDialog/Save"),
        "_playerPicture": ref(d + "ProfileDialog/Preview"),
        "_profileSettingsIcon": ref("Home/Screen/Profile/Avatar"),
        "_profileIcon": ref("Home/Screen/Profile"),
        "_profilePictures": {"asset": "avatars.json"},
        "_avatarScrollRect": ref(d + "ProfileDialog/AvatarList/Content"),
        "_invalidNameAlert": ref(d + "InvalidNameAlert"),
        "_difficultyDialog": ref(d + "DifficultyDialog"),
        "_difficultyButtons": [ref(d + "DifficultyDialog/" + n) for n in ("Easy", "Medium", "Hard")],
        "_soundIcon": ref(d + "SettingsDialog/SoundSwitch/Icon"),
        "_sfxIcon": ref(d + "SettingsDialog/MusicSwitch/Icon"),
        "_satsDialog": ref(d + "StatsDialog"),
        "_easyWins": ref(d + "StatsDialog/EasyWinsRow/Value"),
        "_mediumWins": ref(d + "StatsDialog/MediumWinsRow/Value"),
        "_hardWins": ref(d + "StatsDialog/HardWinsRow/Value"),
        "_totalPlayed": ref(d + "StatsDialog/TotalPlayedRow/Value"),
    }
    return {"type": "MainMenu", "fields": fields}


def scene():
    audio = obj("Audio", components=[{
        "type": "SoundManager",
        "fields": {
            "_bgMusic": "audio/music.wav",
            "_buttonTapEffect": "audio/button_tap.wav",
            "_rightcardDrop": "audio/right_card_drop.wav",
            "_wrongCardDrop": "audio/wrong_card_drop.wav",
            "_cardSlide": "audio/card_slide.wav",
            "_cardSlideLong": "audio/card_slide_long.wav",
            "_gameWonSound": "audio/game_won.wav",
            "_gameFailSound": "audio/game_fail.wav",
            "_soundSprites": ["ui/sound_on.svg", "ui/sound_off.svg"],
            "_sfxSprites": ["ui/music_on.svg", "ui/music_off.svg"],
        }}])
    camera = obj("UICamera", components=[{"type": "UiCamera"}])
    table_heights = (1100, 854, 768, 740, 770)
    # As the match's dialogs: on tall phones the canvas stays wide enough for a 400-unit panel.
    dialog_heights = (960, 854, 854, 854, 854)
    home = obj("Home", components=[controller()] + canvas(0, table_heights),
               children=home_screen())
    dialog_canvas = obj("Dialogs", components=canvas(2, dialog_heights), children=dialogs())
    transition = obj("Transition", full(), [graphic("#00000000", raycast=True)],
                     [obj("Clip", full(), [{"type": "VectorClip",
                                            "fields": {"clip": {"asset": "clips/transition.json"},
                                                       "loopMode": 1, "raycastTarget": False}}])],
                     active=False)
    top = obj("Splash", components=canvas(3, table_heights), children=[splash(), transition])
    ads = obj("AdsManager", components=[{
        "type": "AdsManager",
        "fields": {"testingAds": True,
                   "androidBannerID": "fenzo-android-banner",
                   "androidInterstitialID": "fenzo-android-interstitial",
                   "androidExitInterstitialID": "fenzo-android-exit-interstitial",
                   "androidRewardID": "fenzo-android-rewarded"}}])
    return {"objects": [audio, camera, home, dialog_canvas, top, ads]}


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(root / "assets/scenes/HomeScene.json"))
    args = parser.parse_args()
    pathlib.Path(args.out).write_text(json.dumps(scene(), indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
