// Colour is a matching rule, so the six card colours must tell apart without colour vision. The
// match table is drawn at phone size (540 x 960, cards about 125 x 175 px), the six card views
// of the two hands are bound to one card in each colour, and every pair is compared as seen
// with protanopia, deuteranopia, tritanopia and in full greyscale.
//
// What is compared is the colour mark in each card's corner, as a silhouette: the pixels that
// stand out from the card's paper (CIEDE2000 above kInkContrast, as the vision sees them). Two
// marks differ by the share of their joint ink that only one of them has (1 - intersection /
// union). They are compared in the same hand slot, the colours taking turns in every slot: the
// slots lie at different fractions of a pixel, and one mark drawn in two slots already differs
// by up to 0.21 in its anti-aliased edge, not a difference a player sees. A player tells two
// marks apart at a glance when a clear part of the figure differs, not a fringe: at 0.25 a
// quarter of a 20 px mark is ink on one card and paper on the other, a whole arm, corner or
// hole. The control is the same mark in the same slot under each shape's symbols: it must stay
// under kSameMarkNoise, so that no symbol reaches into the mark. The simulated cards are saved
// as sheets, colour_sheet_<count>_<shape>.png, in $FENZO_COLOUR_SHEET_DIR or beside the test
// program, to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/display.h"
#include "support/colour_vision.h"
#include "support/match_fixture.h"
#include "table/ui_card.h"

namespace {

namespace video = platform::video;
using test_support::Vision;

constexpr glm::ivec2 kPhone{540, 960};
// A pixel is ink when it stands out this clearly from the paper: well past a just noticeable
// difference (about 2), so that anti-aliasing haze and the paper's gradient are not ink.
constexpr double kInkContrast = 10.0;
// Two marks tell apart at a glance from this share of differing ink on (see above).
constexpr double kMinMarkDistance = 0.25;
// The same mark in the same slot, under another count's symbols, stays under this: nothing of
// the symbols may reach into the mark's box.
constexpr double kSameMarkNoise = 0.10;

constexpr std::array<const char*, 6> kColours{"Yellow", "Green", "Blue", "Grey", "Red", "Brown"};

std::filesystem::path SheetDir() {
  if (const char* dir = std::getenv("FENZO_COLOUR_SHEET_DIR"); dir && *dir) {
    std::filesystem::create_directories(dir);
    return dir;
  }
  return std::filesystem::canonical("/proc/self/exe").parent_path();
}

struct Box {
  glm::ivec2 min, size;
};

class ColourCueTest : public test_support::MatchFixture {
 protected:
  ColourCueTest() {
    ui_.reset();
    ui_ = std::make_unique<platform::ui::UiSystem>(
        *engine_, video::Display::Open({.backend = video::Backend::Offscreen, .size = kPhone}));
  }

  video::Display& display() { return *ui_->display(); }

  // The six card views of both hands, in a fixed order.
  std::vector<Fenzo::UICard*> Views() {
    std::vector<Fenzo::UICard*> views;
    for (int seatId : {0, 1}) {
      for (const auto& view : seat(seatId).hand()) views.push_back(view.get());
    }
    return views;
  }

  // A point in an object's own space as a pixel of the frame read back (screen points have y up
  // from the bottom edge, frame rows run down from the top).
  static glm::vec2 PixelOf(const platform::SceneObject& object, glm::vec2 local) {
    const glm::vec2 p = ScreenPointOf(object, local);
    return {p.x, static_cast<float>(kPhone.y) - p.y};
  }

  // The frame's pixels covered by a rectangle `half` around the object's pivot.
  static Box ScreenBox(const platform::SceneObject& object, glm::vec2 half) {
    const glm::vec2 a = PixelOf(object, -half), b = PixelOf(object, half);
    const glm::ivec2 lo(std::floor(std::min(a.x, b.x)), std::floor(std::min(a.y, b.y)));
    const glm::ivec2 hi(std::ceil(std::max(a.x, b.x)), std::ceil(std::max(a.y, b.y)));
    return {lo, hi - lo};
  }
  static Box MarkBox(const Fenzo::UICard& view) {
    return ScreenBox(*view.rect()->Find("ColorMark"), {20.0f, 20.0f});
  }
  static Box CardBox(const Fenzo::UICard& view) {
    return ScreenBox(*view.rect(), {125.0f, 175.0f});
  }

  uint32_t At(const std::vector<uint32_t>& frame, glm::ivec2 p) const {
    return frame.at(static_cast<size_t>(p.y) * kPhone.x + static_cast<size_t>(p.x));
  }

  // The mark's ink, as `vision` sees it, over a box of `size` from the mark box's corner.
  std::vector<bool> Ink(const std::vector<uint32_t>& frame, const Fenzo::UICard& view,
                        Vision vision, glm::ivec2 size) const {
    // The paper just inside the face's top edge, where nothing is drawn on any card.
    const glm::vec2 paperAt = PixelOf(*view.rect(), {0.0f, 162.0f});
    const auto paper =
        test_support::ToLab(test_support::Simulate(vision, At(frame, glm::ivec2(paperAt))));
    const glm::ivec2 origin = MarkBox(view).min;
    std::vector<bool> ink;
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const uint32_t seen = test_support::Simulate(vision, At(frame, origin + glm::ivec2(x, y)));
        ink.push_back(test_support::DeltaE2000(test_support::ToLab(seen), paper) > kInkContrast);
      }
    }
    return ink;
  }

  static double Distance(const std::vector<bool>& a, const std::vector<bool>& b) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      both += a[i] && b[i];
      either += a[i] || b[i];
    }
    return either == 0 ? 0.0 : 1.0 - static_cast<double>(both) / static_cast<double>(either);
  }

  // Rows: the visions; columns: the six cards, each cut from the frame and simulated.
  void SaveSheet(const std::vector<uint32_t>& frame, const std::vector<Fenzo::UICard*>& views,
                 const std::string& name) {
    const Box card = CardBox(*views[0]);
    constexpr int kGap = 8;
    const glm::ivec2 size(
        (card.size.x + kGap) * 6 + kGap,
        (card.size.y + kGap) * static_cast<int>(test_support::kVisions.size()) + kGap);
    std::vector<uint32_t> sheet(static_cast<size_t>(size.x) * size.y, 0xff1d5c4au);
    for (size_t row = 0; row < test_support::kVisions.size(); ++row) {
      for (size_t col = 0; col < views.size(); ++col) {
        const glm::ivec2 from = CardBox(*views[col]).min;
        const glm::ivec2 to(kGap + static_cast<int>(col) * (card.size.x + kGap),
                            kGap + static_cast<int>(row) * (card.size.y + kGap));
        for (int y = 0; y < card.size.y; ++y) {
          for (int x = 0; x < card.size.x; ++x) {
            sheet[static_cast<size_t>(to.y + y) * size.x + static_cast<size_t>(to.x + x)] =
                test_support::Simulate(test_support::kVisions[row],
                                       At(frame, from + glm::ivec2(x, y)));
          }
        }
      }
    }
    EXPECT_TRUE(video::Display::SavePixels((SheetDir() / name).string(), sheet, size));
  }
};

TEST_F(ColourCueTest, SixColoursTellApartByTheirMarkUnderEveryVision) {
  LoadMatch();
  RunUntilOpeningCardsLanded();
  StopCountdown();
  RunFor(1.0);
  const std::vector<Fenzo::UICard*> views = Views();
  ASSERT_EQ(views.size(), kColours.size());
  const Fenzo::CardsData& catalogue = *game().cardsData();

  const size_t slots = views.size();
  const size_t visions = test_support::kVisions.size();
  // ink[layout][colour][slot][vision], each colour drawn once in every slot.
  std::vector<std::vector<std::vector<std::vector<std::vector<bool>>>>> ink;
  const glm::ivec2 markSize = MarkBox(*views[0]).size;
  EXPECT_GE(markSize.x, 16) << "a mark this small is not read at a glance";

  // The mark sits in the same corner of every count's layout; the symbols around it differ.
  // Each view keeps the count of the card it was dealt (its template); the shapes change here.
  const std::array<const char*, 6> layouts{"One Star", "Three Triangle", "Four Moon",
                                           "Five Veg", "Five Bolt",      "Two Drop"};
  for (const char* countAndShape : layouts) {
    SCOPED_TRACE(countAndShape);
    auto& layoutInk =
        ink.emplace_back(kColours.size(), std::vector<std::vector<std::vector<bool>>>(
                                              slots, std::vector<std::vector<bool>>(visions)));
    for (size_t turn = 0; turn < slots; ++turn) {
      for (size_t slot = 0; slot < slots; ++slot) {
        const size_t colour = (slot + turn) % kColours.size();
        views[slot]->PrepareCard(
            test_support::MakeCard(std::string(kColours[colour]) + " " + countAndShape), catalogue);
        views[slot]->SetFaceUp();
      }
      RunFrame();
      const std::vector<uint32_t> frame = display().ReadFrame();
      ASSERT_EQ(frame.size(), static_cast<size_t>(kPhone.x) * kPhone.y);
      if (turn == 0) {
        std::string sheet = std::string("colour_sheet_") + countAndShape + ".png";
        std::replace(sheet.begin(), sheet.end(), ' ', '_');
        SaveSheet(frame, views, sheet);
      }
      for (size_t slot = 0; slot < slots; ++slot) {
        for (size_t v = 0; v < visions; ++v) {
          layoutInk[(slot + turn) % kColours.size()][slot][v] =
              Ink(frame, *views[slot], test_support::kVisions[v], markSize);
        }
      }
    }

    for (size_t v = 0; v < visions; ++v) {
      const Vision vision = test_support::kVisions[v];
      double closest = 1.0;
      std::string closestPair;
      for (size_t i = 0; i < kColours.size(); ++i) {
        for (size_t j = i + 1; j < kColours.size(); ++j) {
          for (size_t slot = 0; slot < slots; ++slot) {
            const double d = Distance(layoutInk[i][slot][v], layoutInk[j][slot][v]);
            EXPECT_GE(d, kMinMarkDistance) << kColours[i] << " / " << kColours[j] << " in slot "
                                           << slot << " under " << VisionName(vision);
            if (d < closest) {
              closest = d;
              closestPair = std::string(kColours[i]) + " / " + kColours[j];
            }
          }
        }
      }
      std::printf("  %-15s %-12s closest %-14s %.2f\n", countAndShape,
                  std::string(VisionName(vision)).c_str(), closestPair.c_str(), closest);
    }
  }

  // The control: one colour's mark in one slot is the same under every shape's symbols. Printed
  // beside it, for the record, how far one mark drawn in two slots already lies.
  for (size_t v = 0; v < visions; ++v) {
    double farthest = 0.0, otherSlot = 0.0;
    for (size_t colour = 0; colour < kColours.size(); ++colour) {
      for (size_t slot = 0; slot < slots; ++slot) {
        for (size_t layout = 1; layout < layouts.size(); ++layout) {
          const double d = Distance(ink[0][colour][slot][v], ink[layout][colour][slot][v]);
          EXPECT_LT(d, kSameMarkNoise)
              << kColours[colour] << " in slot " << slot << ": " << layouts[0] << " / "
              << layouts[layout] << " under " << VisionName(test_support::kVisions[v]);
          farthest = std::max(farthest, d);
        }
        otherSlot = std::max(otherSlot, Distance(ink[0][colour][0][v], ink[0][colour][slot][v]));
      }
    }
    std::printf("  same mark       %-12s same slot %.2f, other slot %.2f\n",
                std::string(VisionName(test_support::kVisions[v])).c_str(), farthest, otherSlot);
  }
}

}  // namespace
