// The order of hits: RaycastAll lists every hit topmost first, and Raycast's topmost hit is the
// first of them, across canvases, siblings and children, whatever lies on top and takes no hit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/raycast.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::SceneObject;
using platform::ui::Graphic;
using platform::ui::RectLayout;

// Refuses every hit inside its rectangle.
class Refusing : public Graphic {
 public:
  bool HitTest(glm::vec2, const platform::ui::UiCamera*) const override { return false; }
};

// Two canvases over a 1080 x 1920 screen, each with full-screen objects stacked on one another;
// the point is the screen's centre, inside all of them.
class HitOrder : public ::testing::Test {
 protected:
  static constexpr glm::vec2 kCentre{540, 960};
  static constexpr RectLayout kFull{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

  SceneObject& Canvas(const char* name, int sortingOrder) {
    SceneObject& root = engine_.CreateObject(name);
    root.AddComponent<platform::ui::Canvas>().SetSortingOrder(sortingOrder);
    return root;
  }
  SceneObject& Add(const char* name, SceneObject& parent) {
    SceneObject& object = engine_.CreateObject(name, &parent);
    object.transform().rect = kFull;
    return object;
  }
  std::vector<std::string> AllHits() {
    std::vector<std::string> names;
    for (const auto& hit : platform::ui::RaycastAll(engine_, kCentre))
      names.push_back(hit.object->name());
    return names;
  }
  std::string Topmost() {
    auto hit = platform::ui::Raycast(engine_, kCentre);
    return hit ? hit->object->name() : "nothing";
  }

  platform::Engine engine_;
  platform::ui::UiSystem ui_{engine_, {1080, 1920}};
};

TEST_F(HitOrder, HitsComeTopmostFirstAndTheTopmostIsTheFirstOfThem) {
  // Created first but sorted above: the overlay canvas lies on top of the table's.
  SceneObject& overlay = Canvas("Overlay", 5);
  SceneObject& table = Canvas("Table", 0);
  SceneObject& felt = Add("Felt", table);
  felt.AddComponent<Graphic>();
  SceneObject& card = Add("Card", felt);
  card.AddComponent<Graphic>();
  Add("Symbol", card).AddComponent<Graphic>();
  Add("Glare", felt).AddComponent<Graphic>();  // a later sibling: above the card and its symbol
  SceneObject& banner = Add("Banner", overlay);
  // What lies on top and takes no hit does not hide what lies below.
  Add("Refusing", overlay).AddComponent<Refusing>();
  Add("Empty", overlay);
  banner.AddComponent<Graphic>();

  EXPECT_EQ(AllHits(), (std::vector<std::string>{"Banner", "Glare", "Symbol", "Card", "Felt"}));
  EXPECT_EQ(Topmost(), "Banner");
  banner.SetActive(false);
  EXPECT_EQ(Topmost(), "Glare");
  overlay.GetComponent<platform::ui::Canvas>()->SetSortingOrder(-1);  // now below the table
  banner.SetActive(true);
  EXPECT_EQ(AllHits(), (std::vector<std::string>{"Glare", "Symbol", "Card", "Felt", "Banner"}));
  EXPECT_EQ(Topmost(), "Glare");
}

}  // namespace
