// Renders the card and table art the way the game does (SDL_image's SVG rasteriser, symbols
// tinted by colour modulation) into PNG contact sheets, with copies seen through protanopia,
// deuteranopia and tritanopia simulations, and prints how far apart the symbols of each card
// lie. A developer tool for looking at the art at phone size; not part of the game.
//
//   g++ -std=c++20 -O2 tools/art/contact_sheet.cpp $(pkg-config --cflags --libs SDL2_image)
//       -o /tmp/contact_sheet
//   /tmp/contact_sheet assets /tmp/art-check
//   /tmp/contact_sheet assets /tmp/art-check --ui    (only the avatar, control and panel sheets)
//   /tmp/contact_sheet assets /tmp/art-check --home  (only the home screen's sheet)
//
// Writes into the output folder:
//   gallery.png            every SVG at 256 px on a slate background
//   symbols_<px>_x4.png    the six symbols at 16, 24 and 32 px, white and tinted, enlarged 4x
//   sheet_<w>.png          counts (rows) x colours (columns) for cards <w> px wide (110, 55)
//   matrix<n>_<w>.png      shapes (rows) x colours (columns) at count n (1, 5)
//   table_<w>.png          a seated table mock-up for a <w> px wide portrait screen (540, 1080)
//   *_protan.png, *_deutan.png, *_tritan.png   the same sheets under the simulations
//   avatars_<px>.png       every avatar (rows: player, female, male) on the table, and
//   avatars_<px>_grey.png  the same in greyscale (48 px also enlarged 3x: avatars_48_x3.png)
//   controls.png           the round button with each icon at 64, 80 and 96 px, the wide button,
//                          each plain and pressed (multiplied by 0.8)
//   panels.png             the pause dialog and the result panel 400 px wide on the table, the
//                          result panel seated with two avatars in their frames
//   home.png               the home screen's icons on round buttons and bare at 40 px, its
//                          panels plain (a line where the title's centre goes) and dressed, the
//                          tinted choice bars and avatar frames, the emblem on its glow, the
//                          profile button and the help pictures
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kCardWidth = 250;
constexpr double kCardHeight = 350;
constexpr std::array<const char*, 6> kShapes = {"Star", "Drop", "Veg", "Bolt", "Moon", "Triangle"};
constexpr std::array<const char*, 6> kColors = {"Yellow", "Green", "Blue", "Grey", "Red", "Brown"};
constexpr std::array<const char*, 5> kRanks = {"One", "Two", "Three", "Four", "Five"};

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes 2009, severity 1.0, on linear sRGB.
const std::array<std::pair<const char*, Matrix>, 3> kSimulations = {{
    {"protan",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deutan",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritan",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
}};

struct Surface {
  SDL_Surface* s = nullptr;
  explicit Surface(SDL_Surface* surface) : s(surface) {
    if (!s) throw std::runtime_error(SDL_GetError());
  }
  Surface(Surface&& other) noexcept : s(std::exchange(other.s, nullptr)) {}
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface() { SDL_FreeSurface(s); }
};

struct Art {
  std::string root;
  nlohmann::json catalogue;
  nlohmann::json layouts;

  std::string SymbolFile(int shape) const {
    return catalogue["assets"]["symbols"][kShapes[shape]].get<std::string>();
  }
  Uint32 Color(int color) const {
    return std::stoul(catalogue["assets"]["colors"][kColors[color]].get<std::string>().substr(1),
                      nullptr, 16);
  }
  const nlohmann::json& Layout(int count) const {
    std::string name = catalogue["assets"]["templates"][kRanks[count - 1]].get<std::string>();
    return layouts["templates"][name];
  }
};

// The SVG rasterised to fit width x height, keeping its aspect.
Surface LoadSvg(const Art& art, const std::string& file, int width, int height) {
  SDL_RWops* rw = SDL_RWFromFile((art.root + "/" + file).c_str(), "rb");
  if (!rw) throw std::runtime_error(file + ": " + SDL_GetError());
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!s) throw std::runtime_error(file + ": " + IMG_GetError());
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  return Surface(s);
}

Surface Filled(int width, int height, Uint32 rgb) {
  Surface c(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(c.s, nullptr, SDL_MapRGBA(c.s->format, rgb >> 16, (rgb >> 8) & 255, rgb & 255, 255));
  return c;
}

void DrawCentred(SDL_Surface* src, SDL_Surface* dst, double cx, double cy) {
  SDL_Rect r{static_cast<int>(std::lround(cx - src->w / 2.0)),
             static_cast<int>(std::lround(cy - src->h / 2.0)), src->w, src->h};
  SDL_BlitSurface(src, nullptr, dst, &r);
}

void Tint(SDL_Surface* s, Uint32 rgb) {
  SDL_SetSurfaceColorMod(s, rgb >> 16, (rgb >> 8) & 255, rgb & 255);
}

// A face-up card `width` px wide: the face, then one tinted symbol per layout entry.
Surface Card(const Art& art, int width, int count, int shape, int color) {
  const double k = width / kCardWidth;
  Surface face = LoadSvg(art, art.layouts["face"], width, static_cast<int>(kCardHeight * k + 1));
  Surface card(SDL_CreateRGBSurfaceWithFormat(0, face.s->w, face.s->h, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_SetSurfaceBlendMode(face.s, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(face.s, nullptr, card.s, nullptr);
  SDL_SetSurfaceBlendMode(card.s, SDL_BLENDMODE_BLEND);
  for (const auto& entry : art.Layout(count)) {
    int side = static_cast<int>(std::lround(entry["size"].get<double>() * k));
    Surface symbol = LoadSvg(art, art.SymbolFile(shape), side, side);
    Tint(symbol.s, art.Color(color));
    DrawCentred(symbol.s, card.s, entry["x"].get<double>() * k, entry["y"].get<double>() * k);
  }
  return card;
}

double ToLinear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double ToSrgb(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

void Simulate(SDL_Surface* s, const Matrix& m) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x, p += 4) {
      double lin[3] = {ToLinear(p[0] / 255.0), ToLinear(p[1] / 255.0), ToLinear(p[2] / 255.0)};
      for (int i = 0; i < 3; ++i) {
        double v = m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2];
        p[i] = static_cast<Uint8>(std::lround(255 * ToSrgb(v)));
      }
    }
  }
  SDL_UnlockSurface(s);
}

void Save(SDL_Surface* s, const std::string& out, const std::string& name) {
  if (IMG_SavePNG(s, (out + "/" + name + ".png").c_str()) != 0)
    throw std::runtime_error(name + ": " + IMG_GetError());
}

void SaveWithSimulations(SDL_Surface* s, const std::string& out, const std::string& name) {
  Save(s, out, name);
  for (const auto& [tag, matrix] : kSimulations) {
    Surface copy(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    Simulate(copy.s, matrix);
    Save(copy.s, out, name + "_" + tag);
  }
}

// A grid of cards on the table; cell(row, column) gives {count, shape, colour}.
template <typename Cell>
Surface Grid(const Art& art, int width, int rows, int columns, Cell cell) {
  const int height = static_cast<int>(kCardHeight * width / kCardWidth + 1);
  const int gap = width / 8 + 2;
  const int w = columns * (width + gap) + gap, h = rows * (height + gap) + gap;
  Surface sheet = Filled(w, h, 0x23735d);
  Surface table = LoadSvg(art, "table/table.svg", w, h);
  SDL_Rect all{0, 0, w, h};
  SDL_BlitScaled(table.s, nullptr, sheet.s, &all);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      auto [count, shape, color] = cell(row, column);
      Surface card = Card(art, width, count, shape, color);
      SDL_Rect r{gap + column * (width + gap), gap + row * (height + gap), card.s->w, card.s->h};
      SDL_BlitSurface(card.s, nullptr, sheet.s, &r);
    }
  return sheet;
}

// A portrait table with both seats: positions in a 1080 x 1920 layout, cards at scale 0.45 in
// the hands and on the piles and 0.35 on the draw piles.
Surface TableMockup(const Art& art, int width) {
  const double u = width / 1080.0;
  Surface table = LoadSvg(art, "table/table.svg", width, width * 16 / 9);
  const int hand = static_cast<int>(std::lround(kCardWidth * 0.45 * u));
  const int pile = static_cast<int>(std::lround(kCardWidth * 0.35 * u));
  const int avatar = static_cast<int>(150 * u);
  auto put = [&](const Surface& s, double x, double y) { DrawCentred(s.s, table.s, x * u, y * u); };
  auto card = [&](int count, int shape, int color) { return Card(art, hand, count, shape, color); };
  auto back = [&] { return LoadSvg(art, art.layouts["back"], pile, 2 * pile); };

  put(LoadSvg(art, "avatars/female_3.svg", avatar, avatar), 130, 170);
  put(back(), 900, 170);
  put(card(1, 2, 0), 400, 430);
  put(card(3, 3, 5), 540, 430);
  put(card(5, 4, 4), 680, 430);
  for (double x : {390.0, 690.0}) put(LoadSvg(art, "table/pile_slot.svg", hand, 2 * hand), x, 960);
  put(card(3, 4, 0), 390, 960);
  put(card(4, 1, 3), 690, 960);
  put(card(2, 1, 2), 400, 1490);
  put(card(3, 4, 4), 540, 1490);
  put(card(4, 1, 1), 680, 1490);
  put(back(), 180, 1750);
  put(LoadSvg(art, "avatars/player_0.svg", avatar, avatar), 950, 1750);
  return table;
}

void Gallery(const Art& art, const std::string& out) {
  std::vector<std::string> files;
  for (int shape = 0; shape < 6; ++shape) files.push_back(art.SymbolFile(shape));
  files.insert(files.end(), {art.layouts["face"], art.layouts["back"], "table/pile_slot.svg",
                             "ui/avatar_placeholder.svg", "table/table.svg"});
  const int cell = 264, columns = 6;
  const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
  Surface sheet = Filled(columns * cell, rows * cell, 0x556677);
  for (size_t i = 0; i < files.size(); ++i) {
    Surface s = LoadSvg(art, files[i], 256, 256);
    DrawCentred(s.s, sheet.s, (i % columns) * cell + cell / 2.0, (i / columns) * cell + cell / 2.0);
  }
  Save(sheet.s, out, "gallery");
}

void SymbolStrips(const Art& art, const std::string& out) {
  for (int side : {16, 24, 32}) {
    const int step = side + 6;
    Surface strip = Filled(6 * step + 6, 2 * step + 6, 0xfffaf0);
    for (int shape = 0; shape < 6; ++shape) {
      Surface s = LoadSvg(art, art.SymbolFile(shape), side, side);
      SDL_Rect white{6 + shape * step, 6, s.s->w, s.s->h};
      SDL_BlitSurface(s.s, nullptr, strip.s, &white);
      Tint(s.s, art.Color(shape));
      SDL_Rect tinted{6 + shape * step, 6 + step, s.s->w, s.s->h};
      SDL_BlitSurface(s.s, nullptr, strip.s, &tinted);
    }
    Surface big(SDL_CreateRGBSurfaceWithFormat(0, strip.s->w * 4, strip.s->h * 4, 32,
                                               SDL_PIXELFORMAT_RGBA32));
    SDL_BlitScaled(strip.s, nullptr, big.s, nullptr);  // nearest neighbour: the real pixels
    Save(big.s, out, "symbols_" + std::to_string(side) + "_x4");
  }
}

// Boundary pixels of a symbol placed on a face rendered `k` pixels per face unit.
std::vector<std::pair<int, int>> Outline(const Art& art, int shape, const nlohmann::json& entry,
                                         int k) {
  const int side = static_cast<int>(std::lround(entry["size"].get<double>() * k));
  Surface s = LoadSvg(art, art.SymbolFile(shape), side, side);
  const int ox = static_cast<int>(std::lround(entry["x"].get<double>() * k - s.s->w / 2.0));
  const int oy = static_cast<int>(std::lround(entry["y"].get<double>() * k - s.s->h / 2.0));
  auto inside = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= s.s->w || y >= s.s->h) return false;
    return static_cast<const Uint8*>(s.s->pixels)[y * s.s->pitch + x * 4 + 3] > 64;
  };
  std::vector<std::pair<int, int>> points;
  for (int y = 0; y < s.s->h; ++y)
    for (int x = 0; x < s.s->w; ++x)
      if (inside(x, y) &&
          (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)))
        points.push_back({x + ox, y + oy});
  return points;
}

// Prints, per count and shape, the narrowest gap between two symbols and between a symbol and
// the card's edge, in face units.
void MeasureGaps(const Art& art) {
  const int k = 2;
  double worstGap = 1e9, worstEdge = 1e9;
  for (int count = 1; count <= 5; ++count)
    for (int shape = 0; shape < 6; ++shape) {
      std::vector<std::vector<std::pair<int, int>>> outlines;
      double edge = 1e9;
      for (const auto& entry : art.Layout(count)) {
        outlines.push_back(Outline(art, shape, entry, k));
        for (auto [x, y] : outlines.back())
          edge = std::min({edge, x / double(k), y / double(k), kCardWidth - x / double(k),
                           kCardHeight - y / double(k)});
      }
      double gap = 1e9;
      for (size_t i = 0; i < outlines.size(); ++i)
        for (size_t j = i + 1; j < outlines.size(); ++j)
          for (auto [ax, ay] : outlines[i])
            for (auto [bx, by] : outlines[j]) gap = std::min(gap, std::hypot(ax - bx, ay - by) / k);
      worstEdge = std::min(worstEdge, edge);
      if (count > 1) {
        worstGap = std::min(worstGap, gap);
        std::printf("%-5s %-8s gap %5.1f  edge %5.1f\n", kRanks[count - 1], kShapes[shape], gap,
                    edge);
      } else {
        std::printf("%-5s %-8s            edge %5.1f\n", kRanks[count - 1], kShapes[shape], edge);
      }
    }
  std::printf("narrowest gap between symbols %.1f, to the card edge %.1f (face units)\n", worstGap,
              worstEdge);
}

Surface Scaled(SDL_Surface* s, int factor) {
  Surface big(
      SDL_CreateRGBSurfaceWithFormat(0, s->w * factor, s->h * factor, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_BlitScaled(s, nullptr, big.s, nullptr);  // nearest neighbour: the real pixels
  return big;
}

void Greyscale(SDL_Surface* s) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x, p += 4) {
      const double lin = 0.2126 * ToLinear(p[0] / 255.0) + 0.7152 * ToLinear(p[1] / 255.0) +
                         0.0722 * ToLinear(p[2] / 255.0);
      p[0] = p[1] = p[2] = static_cast<Uint8>(std::lround(255 * ToSrgb(lin)));
    }
  }
  SDL_UnlockSurface(s);
}

// The table's felt behind a sheet, as the pictures are seen in the game.
Surface TableSheet(const Art& art, int w, int h) {
  Surface sheet = Filled(w, h, 0x23735d);
  Surface table = LoadSvg(art, "table/table.svg", w, h);
  SDL_Rect all{0, 0, w, h};
  SDL_BlitScaled(table.s, nullptr, sheet.s, &all);
  return sheet;
}

void Put(const Surface& s, SDL_Surface* dst, int x, int y) {
  SDL_Rect r{x, y, s.s->w, s.s->h};
  SDL_BlitSurface(s.s, nullptr, dst, &r);
}

void AvatarSheets(const Art& art, const std::string& out) {
  const std::array<std::pair<const char*, int>, 3> sets = {
      {{"player", 8}, {"female", 4}, {"male", 4}}};
  for (int px : {48, 96, 200}) {
    const int gap = px / 3;
    Surface sheet = TableSheet(art, 8 * (px + gap) + gap, 2 * (px + gap) + gap);
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 8; ++column) {
        const auto& [prefix, index] = row == 0
                                          ? std::pair{sets[0].first, column}
                                          : (column < 4 ? std::pair{sets[1].first, column}
                                                        : std::pair{sets[2].first, column - 4});
        Surface s = LoadSvg(
            art, std::string("avatars/") + prefix + "_" + std::to_string(index) + ".svg", px, px);
        Put(s, sheet.s, gap + column * (px + gap), gap + row * (px + gap));
      }
    const std::string name = "avatars_" + std::to_string(px);
    Save(sheet.s, out, name);
    if (px == 48) Save(Scaled(sheet.s, 3).s, out, name + "_x3");
    Greyscale(sheet.s);
    Save(sheet.s, out, name + "_grey");
  }
}

void Controls(const Art& art, const std::string& out) {
  const std::array<const char*, 6> icons = {"icon_pause", "icon_play", "icon_restart",
                                            "icon_home",  "sound_on",  "music_off"};
  Surface sheet = TableSheet(art, 6 * 112 + 16, 2 * (3 * 110) + 2 * 90 + 16);
  int y = 16;
  for (Uint8 mod : {255, 204}) {
    for (int px : {64, 80, 96}) {
      for (size_t i = 0; i < icons.size(); ++i) {
        Surface button = LoadSvg(art, "ui/button_round.svg", px, px);
        SDL_SetSurfaceColorMod(button.s, mod, mod, mod);
        const int x = 16 + static_cast<int>(i) * 112;
        Put(button, sheet.s, x, y);
        // The icon at 60% of the button, centred on its face (the face sits 2/128 high).
        const int side = px * 6 / 10;
        Surface icon = LoadSvg(art, std::string("ui/") + icons[i] + ".svg", side, side);
        SDL_SetSurfaceColorMod(icon.s, mod, mod, mod);
        DrawCentred(icon.s, sheet.s, x + px / 2.0, y + px * 62 / 128.0);
      }
      y += px + 14;
    }
    for (int height : {48, 64}) {
      Surface wide = LoadSvg(art, "ui/button_wide.svg", height * 16 / 5, height);
      SDL_SetSurfaceColorMod(wide.s, mod, mod, mod);
      Put(wide, sheet.s, 16 + (height == 48 ? 0 : 200), y);
    }
    y += 80;
  }
  Save(sheet.s, out, "controls");
}

void Panels(const Art& art, const std::string& out) {
  Surface sheet = TableSheet(art, 4 * 440 + 40, 720);
  Surface dialog = LoadSvg(art, "ui/panel_dialog.svg", 400, 600);
  Put(dialog, sheet.s, 20, 20);
  // The pause dialog dressed as the match screen shows it: three wide buttons with an icon
  // each, and the two sound switches on round buttons below them.
  Surface dressed = LoadSvg(art, "ui/panel_dialog.svg", 400, 600);
  const std::array<const char*, 3> actions = {"icon_play", "icon_restart", "icon_home"};
  for (size_t i = 0; i < actions.size(); ++i) {
    const double y = 145 + i * 80.0;
    Surface wide = LoadSvg(art, "ui/button_wide.svg", 224, 70);
    DrawCentred(wide.s, dressed.s, 200, y);
    Surface icon = LoadSvg(art, std::string("ui/") + actions[i] + ".svg", 36, 36);
    DrawCentred(icon.s, dressed.s, 200 - 70, y - 3);
  }
  for (auto [x, file] :
       {std::pair{150.0, "ui/sound_on.svg"}, std::pair{250.0, "ui/music_on.svg"}}) {
    Surface round = LoadSvg(art, "ui/button_round.svg", 72, 72);
    DrawCentred(round.s, dressed.s, x, 410);
    Surface icon = LoadSvg(art, file, 42, 42);
    DrawCentred(icon.s, dressed.s, x, 409);
  }
  Put(dressed, sheet.s, 1340, 20);
  Surface result = LoadSvg(art, "ui/panel_result.svg", 400, 700);
  Put(result, sheet.s, 460, 20);
  Surface seated = LoadSvg(art, "ui/panel_result.svg", 400, 700);
  const double k = 400 / 540.0;
  // The avatar seats' centres and radius in the panel's own units (see make_ui_art.py).
  const double seatX = 136, seatTop = 46 + (415 - 102) / 2.0,
               seatBottom = 415 + 56 + (415 - 100) / 2.0;
  const int avatar = static_cast<int>(std::lround(156 * k)), frame = static_cast<int>(176 * k);
  for (auto [seatY, file] :
       {std::pair{seatTop, "avatars/male_1.svg"}, std::pair{seatBottom, "avatars/player_0.svg"}}) {
    Surface a = LoadSvg(art, file, avatar, avatar);
    DrawCentred(a.s, seated.s, seatX * k, seatY * k);
    Surface f = LoadSvg(art, "ui/avatar_frame.svg", frame, frame);
    DrawCentred(f.s, seated.s, seatX * k, seatY * k);
  }
  Put(seated, sheet.s, 900, 20);
  Save(sheet.s, out, "panels");
}

void Tinted(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) {
  SDL_SetSurfaceColorMod(s, r, g, b);
  SDL_SetSurfaceAlphaMod(s, a);
}

// A line across a picture at height y (in pixels), to check where a label would sit.
void Mark(SDL_Surface* s, int y) {
  SDL_Rect r{0, y, s->w, 1};
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 0, 255, 255, 255));
}

void HomeSheet(const Art& art, const std::string& out) {
  const std::array<const char*, 13> icons = {
      "icon_settings", "icon_help",  "icon_stats", "icon_star", "icon_reset",
      "icon_opponent", "icon_close", "icon_check", "icon_quit", "icon_difficulty",
      "icon_edit",     "icon_play",  "icon_home"};
  Surface sheet = TableSheet(art, 1900, 1700);
  // Icons: on a round button at 80 px, bare at 40 px on the board's green, and pressed.
  Surface board = Filled(13 * 100 + 20, 60, 0x0f3a2e);
  Put(board, sheet.s, 10, 120);
  for (size_t i = 0; i < icons.size(); ++i) {
    const int x = 20 + static_cast<int>(i) * 100;
    Surface button = LoadSvg(art, "ui/button_round.svg", 80, 80);
    Put(button, sheet.s, x, 20);
    Surface icon = LoadSvg(art, std::string("ui/") + icons[i] + ".svg", 48, 48);
    DrawCentred(icon.s, sheet.s, x + 40, 20 + 80 * 62 / 128.0);
    Surface small = LoadSvg(art, std::string("ui/") + icons[i] + ".svg", 40, 40);
    Put(small, sheet.s, x, 130);
  }
  // Wide buttons, plain and pressed.
  int bx = 20;
  for (const char* file :
       {"ui/button_wide.svg", "ui/button_wide_red.svg", "ui/button_wide_grey.svg"})
    for (Uint8 mod : {255, 204}) {
      Surface wide = LoadSvg(art, file, 224, 70);
      Tinted(wide.s, mod, mod, mod);
      Put(wide, sheet.s, bx, 200);
      bx += 240;
    }
  // The panels plain, with a line at the title's centre (35 of 640 and 33.25 of 380 units).
  Surface tall = LoadSvg(art, "ui/panel_tall.svg", 400, 640);
  Mark(tall.s, 35);
  Put(tall, sheet.s, 20, 290);
  Surface alert = LoadSvg(art, "ui/panel_alert.svg", 380, 300);
  Mark(alert.s, 33);
  Put(alert, sheet.s, 440, 290);
  Surface dialog = LoadSvg(art, "ui/panel_dialog.svg", 400, 500);
  Mark(dialog.s, 35);
  Put(dialog, sheet.s, 440, 610);
  // The tall panel dressed as a profile dialog: name field, avatar choices, choice bars, buttons.
  Surface dressed = LoadSvg(art, "ui/panel_tall.svg", 400, 640);
  Surface field = LoadSvg(art, "ui/field_name.svg", 320, 64);
  DrawCentred(field.s, dressed.s, 200, 130);
  for (int i = 0; i < 3; ++i) {
    const double cx = 80 + i * 120.0;
    Surface a = LoadSvg(art, "avatars/player_" + std::to_string(i) + ".svg", 96, 96);
    DrawCentred(a.s, dressed.s, cx, 240);
    Surface f = LoadSvg(art, "ui/avatar_choice_frame.svg", 120, 120);
    if (i == 0)
      Tinted(f.s, 255, 255, 255);
    else
      Tinted(f.s, 50, 130, 150);
    DrawCentred(f.s, dressed.s, cx, 240);
  }
  for (int i = 0; i < 3; ++i) {
    Surface c = LoadSvg(art, "ui/button_choice.svg", 300, 64);
    if (i == 1)
      Tinted(c.s, 255, 190, 120);
    else
      Tinted(c.s, 0, 0, 0, 37);
    DrawCentred(c.s, dressed.s, 200, 345 + i * 72.0);
  }
  Surface ok = LoadSvg(art, "ui/button_wide_red.svg", 160, 50);
  DrawCentred(ok.s, dressed.s, 290, 570);
  Surface cancel = LoadSvg(art, "ui/button_wide_grey.svg", 160, 50);
  DrawCentred(cancel.s, dressed.s, 110, 570);
  Put(dressed, sheet.s, 860, 290);
  // The help dialog's pictures on the board, at their size and twice it.
  Surface helpBoard = Filled(380, 4 * 160 + 10, 0x0f3a2e);
  Put(helpBoard, sheet.s, 1290, 290);
  const std::array<const char*, 4> help = {"help_rule_count", "help_rule_shape", "help_rule_colour",
                                           "help_rule_none"};
  for (size_t i = 0; i < help.size(); ++i) {
    Surface h = LoadSvg(art, std::string("ui/") + help[i] + ".svg", 360, 150);
    Put(h, sheet.s, 1300, 300 + static_cast<int>(i) * 160);
  }
  // The icons large, on the board, to judge their detail.
  Surface iconBoard = Filled(13 * 130 + 20, 140, 0x0f3a2e);
  Put(iconBoard, sheet.s, 10, 1550);
  for (size_t i = 0; i < icons.size(); ++i) {
    Surface big = LoadSvg(art, std::string("ui/") + icons[i] + ".svg", 120, 120);
    Put(big, sheet.s, 20 + static_cast<int>(i) * 130, 1560);
  }
  // One help picture twice its size, to judge the cards' detail.
  Surface bigBoard = Filled(740, 320, 0x0f3a2e);
  Put(bigBoard, sheet.s, 20, 1220);
  Surface helpPicture = LoadSvg(art, "ui/help_rule_colour.svg", 360, 150);
  Put(Scaled(helpPicture.s, 2), sheet.s, 30, 1230);
  // The splash: the glow behind the emblem; the emblem small; the profile button with an avatar.
  Surface glow = LoadSvg(art, "ui/splash_glow.svg", 480, 480);
  Put(glow, sheet.s, 1400, 1010);
  Surface emblem = LoadSvg(art, "ui/emblem_cards.svg", 360, 260);
  Put(emblem, sheet.s, 1460, 1010 + 240 - 130);
  Surface emblemSmall = LoadSvg(art, "ui/emblem_cards.svg", 180, 130);
  Put(emblemSmall, sheet.s, 1100, 1250);
  Surface profile = LoadSvg(art, "ui/button_profile.svg", 220, 72);
  Surface pa = LoadSvg(art, "avatars/player_3.svg", 56, 56);
  DrawCentred(pa.s, profile.s, 36, 36);
  Put(profile, sheet.s, 800, 1250);
  Save(sheet.s, out, "home");
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  return nlohmann::json::parse(in);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Art art;
    art.root = argc > 1 ? argv[1] : "assets";
    const std::string out = argc > 2 ? argv[2] : "/tmp/art-check";
    art.catalogue = ReadJson(art.root + "/cards.json");
    art.layouts = ReadJson(art.root + "/cards/layouts.json");

    if (argc > 3 && std::string(argv[3]) == "--ui") {
      AvatarSheets(art, out);
      Controls(art, out);
      Panels(art, out);
      return 0;
    }
    if (argc > 3 && std::string(argv[3]) == "--home") {
      HomeSheet(art, out);
      return 0;
    }
    MeasureGaps(art);
    Gallery(art, out);
    SymbolStrips(art, out);
    for (int width : {110, 55}) {
      const std::string w = std::to_string(width);
      // The shape walks along the diagonal so every shape meets every count.
      Surface sheet = Grid(art, width, 5, 6, [](int row, int column) {
        return std::array<int, 3>{row + 1, (row + 1 + column) % 6, column};
      });
      SaveWithSimulations(sheet.s, out, "sheet_" + w);
      for (int count : {1, 5}) {
        Surface matrix = Grid(art, width, 6, 6, [count](int row, int column) {
          return std::array<int, 3>{count, row, column};
        });
        SaveWithSimulations(matrix.s, out, "matrix" + std::to_string(count) + "_" + w);
      }
    }
    for (int width : {540, 1080}) {
      Surface table = TableMockup(art, width);
      SaveWithSimulations(table.s, out, "table_" + std::to_string(width));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contact_sheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
