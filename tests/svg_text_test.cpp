// Reading a picture's declared size from its text, and narrowing it to a band of its rows.

#include "platform/ui/svg_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::ui::SvgBand;
using platform::ui::SvgDeclaredSize;
using platform::ui::SvgRasterScale;

TEST(SvgText, TheDeclaredSizeIsReadFromTheRootElementInPixelsOnly) {
  const struct {
    const char* svg;
    std::optional<glm::vec2> size;
  } cases[] = {
      {R"(<svg xmlns="x" width="250" height="350" viewBox="0 0 250 350"><rect/></svg>)",
       glm::vec2(250, 350)},
      {R"(<?xml version="1.0"?><svg width="12.5px" height="20px"></svg>)", glm::vec2(12.5f, 20)},
      {R"(<svg width="10cm" height="20"></svg>)", std::nullopt},
      {R"(<svg width="0" height="20"></svg>)", std::nullopt},
      {R"(<svg height="20"></svg>)", std::nullopt},
      {R"(<svg width="10" height="20")", std::nullopt},
      {"not a picture", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SvgDeclaredSize(c.svg), c.size) << c.svg;
}

TEST(SvgText, ASoftPictureAsksForACoarserRasterWithinBounds) {
  const struct {
    const char* svg;
    float scale;
  } cases[] = {
      {R"(<svg width="10" height="10" data-raster-scale="0.5"></svg>)", 0.5f},
      {R"(<svg width="10" height="10"></svg>)", 1.0f},
      {R"(<svg width="10" height="10" data-raster-scale="2"></svg>)", 1.0f},  // never finer
      {R"(<svg width="10" height="10" data-raster-scale="0.01"></svg>)", 0.125f},
      {R"(<svg width="10" height="10" data-raster-scale="0"></svg>)", 1.0f},
      {R"(<svg width="10" height="10" data-raster-scale="-0.5"></svg>)", 1.0f},
      {R"(<svg width="10" height="10" data-raster-scale="half"></svg>)", 1.0f},
      {R"(<g data-raster-scale="0.5"/>)", 1.0f},
      {"not a picture", 1.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(SvgRasterScale(c.svg), c.scale) << c.svg;
}

TEST(SvgText, ABandKeepsTheWidthAndNarrowsTheViewToItsRows) {
  // The view box is twice the picture's own units: a band's rows are scaled into it.
  EXPECT_EQ(SvgBand(R"(<svg width="100" height="200" viewBox="10 20 200 400"><g/></svg>)", 50, 25),
            R"(<svg width="100" height="25" viewBox="10 120 200 50"><g/></svg>)");
  // Without a view box the picture's own units are the view.
  EXPECT_EQ(SvgBand(R"(<svg height="200" width="100"><g/></svg>)", 50, 25),
            R"(<svg height="25" width="100" viewBox="0 50 100 25"><g/></svg>)");
  for (const char* unreadable : {R"(<svg width="100" height="200" viewBox="0 0 100"></svg>)",
                                 R"(<svg width="100" height="2em"></svg>)", "<g/>"}) {
    EXPECT_EQ(SvgBand(unreadable, 0, 10), std::nullopt) << unreadable;
  }
}

// What a string search got wrong: XML allows either quote, white space of any kind between
// attributes, and "<svg" in a comment before the root is not the root.
TEST(SvgText, TheRootElementIsReadAsXml) {
  const struct {
    const char* svg;
    std::optional<glm::vec2> size;
  } cases[] = {
      {"<svg width='30' height=\"40\"></svg>", glm::vec2(30, 40)},
      {"<svg\n  width=\"30\"\r\n\theight = \"40\"\n  viewBox=\"0 0\n 30 40\"\n/>",
       glm::vec2(30, 40)},
      {R"(<!-- <svg width="1" height="1"> --><svg width="30" height="40"/>)", glm::vec2(30, 40)},
      {R"(<!-- <svg width="1" height="1"> --><g/>)", std::nullopt},
      // A look-alike attribute name is not the width.
      {R"(<svg data-width="1" width="30" height="40"/>)", glm::vec2(30, 40)},
  };
  for (const auto& c : cases) EXPECT_EQ(SvgDeclaredSize(c.svg), c.size) << c.svg;
}

TEST(SvgText, ABandRewritesOnlyTheRootsValuesWhereverTheyStand) {
  // Quotes, line breaks and the comment stay as written; a new view box follows the last
  // attribute, also in an element that closes itself.
  EXPECT_EQ(
      SvgBand("<!-- <svg height=\"9\"> -->\n<svg width='100'\n     height='200'/>", 50, 25),
      "<!-- <svg height=\"9\"> -->\n<svg width='100'\n     height='25' viewBox=\"0 50 100 25\"/>");
  EXPECT_EQ(SvgBand("<svg width=\"100\" height=\"200\"\n     viewBox='0 0\n100 200' >", 50, 25),
            std::nullopt);  // not well-formed: never closed
  EXPECT_EQ(
      SvgBand("<svg width=\"100\" height=\"200\"\n     viewBox='0 0\n100 200' ></svg>", 50, 25),
      "<svg width=\"100\" height=\"25\"\n     viewBox='0 50 100 25' ></svg>");
}

}  // namespace
