/*
 * Checks the ExtensionUtils helpers on real objects in an engine whose clock is virtual:
 * transforms, layers, collider and renderer switches, particle emission and delayed calls. The
 * tests build their objects through the fixture's engine, call one helper and read the state back.
 * Game time moves only when a test runs frames, at kFps to the second, so a delay becomes an exact
 * frame count and the delayed-call tests can check the frame before a call is due as well as the
 * frame it fires on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <ostream>
#include <string>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particle_emitter.h"
#include "platform/renderer.h"
#include "util/extension_utils.h"

namespace {

namespace eu = ExtensionUtils;
using platform::SceneObject;

// Shared by the engine's options and the frame arithmetic in the tests. The counts in DelayCase
// are written out for 60, so they must change along with it.
constexpr int kFps = 60;

// An empty component, there to own delayed calls and sequences.
class Host : public platform::Component {};

// Never finishes by itself. The count goes up only after a wait, so it equals the number of frames
// the sequence was resumed in, and a gap in it shows that the sequence was stopped.
platform::Sequence CountFrames(int& frames) {
  for (;;) {
    co_await platform::WaitForNextFrame{};
    ++frames;
  }
}

class SceneUtilsTest : public testing::Test {
 protected:
  SceneObject& Make(const char* name, SceneObject* parent = nullptr) {
    return engine.CreateObject(name, parent);
  }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame();
  }

  platform::Engine engine{platform::EngineOptions{.virtualClock = true, .framesPerSecond = kFps}};
};

// The same rotation, whichever sign the quaternion carries.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
  // For unit quaternions the dot product is the cosine of half the angle between them, and q and
  // -q are the same rotation, hence the absolute value. A tolerance of 1e-5 on that cosine lets
  // through about half a degree.
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f)
      << "actual euler " << glm::degrees(glm::eulerAngles(actual)).x << ", "
      << glm::degrees(glm::eulerAngles(actual)).y << ", "
      << glm::degrees(glm::eulerAngles(actual)).z;
}

glm::quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// ---- Transforms -----------------------------------------------------------------------

TEST_F(SceneUtilsTest, ResetTransformationPutsAChildAtTheWorldOrigin) {
  // The parent is moved, turned and scaled, so merely zeroing the child's local position would
  // leave it at (3, -2, 5) and fail the world check below.
  auto& parent = Make("Parent");
  parent.transform().localPosition = {3, -2, 5};
  parent.transform().SetEulerAngles({0, 0, 40});
  parent.transform().localScale = {2, 2, 2};
  auto& child = Make("Child", &parent);
  child.transform().localPosition = {1, 1, 1};
  child.transform().SetEulerAngles({10, 20, 30});
  child.transform().localScale = {0.5f, 3, 1};

  eu::ResetTransformation(child.transform());

  const glm::vec3 world = child.transform().position();
  EXPECT_NEAR(world.x, 0, 1e-5f);
  EXPECT_NEAR(world.y, 0, 1e-5f);
  EXPECT_NEAR(world.z, 0, 1e-5f);
  // Rotation and scale are checked in local terms, unlike the position: the child still takes on
  // the parent's 40 degree roll and double size.
  EXPECT_EQ(child.transform().localRotation, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(child.transform().localScale, glm::vec3(1));
}

// expectedYaw is measured from +z towards +x, in degrees: a point at (5, 0, 0) seen from the
// origin is at 90, one at (-1, 0, 1) at -45.
struct LookAtYCase {
  const char* name;
  glm::vec3 parentEuler;
  glm::vec3 startEuler;  // world
  glm::vec3 position;    // world
  glm::vec3 point;
  float expectedYaw;
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure, where it would
// otherwise dump the struct's bytes.
void PrintTo(const LookAtYCase& c, std::ostream* os) {
  *os << c.name;
}

class LookAtYTest : public SceneUtilsTest, public testing::WithParamInterface<LookAtYCase> {};

TEST_P(LookAtYTest, TurnsOnlyAboutTheVerticalAxis) {
  const LookAtYCase& c = GetParam();
  auto& parent = Make("Parent");
  // The parent is turned first, because the position and angles given to the child afterwards are
  // world values and must be converted through the parent's final pose.
  parent.transform().SetEulerAngles(c.parentEuler);
  auto& object = Make("Object", &parent);
  object.transform().SetPosition(c.position);
  object.transform().SetEulerAngles(c.startEuler);

  eu::LookAtY(object.transform(), c.point);

  // Compared in world space, so under the rolled parent the child's local rotation has to cancel
  // the 90 degree roll.
  ExpectSameRotation(object.transform().rotation(), Yaw(c.expectedYaw));
  EXPECT_NEAR(object.transform().position().y, c.position.y, 1e-5f);  // not moved
}

// Only the horizontal part of point minus position counts. From (2, 1, 2) to (2, -3, 7) it is (0,
// 5) in x and z, so yaw 0; from (1, 0, 0) to (1, 4, -5) it is (0, -5), so 180. The tilted starts
// must also end upright, with pitch and roll gone.
INSTANTIATE_TEST_SUITE_P(
    Points, LookAtYTest,
    testing::Values(
        LookAtYCase{"Right", {}, {}, {}, {5, 0, 0}, 90},
        LookAtYCase{"Behind", {}, {}, {}, {0, 0, -3}, 180},
        LookAtYCase{"FrontLeft", {}, {}, {}, {-1, 0, 1}, -45},
        LookAtYCase{"HighPointFromATiltedStart", {}, {30, 0, 45}, {}, {0, 10, 4}, 0},
        LookAtYCase{"FromAnOffsetPosition", {}, {0, 70, 0}, {2, 1, 2}, {2, -3, 7}, 0},
        LookAtYCase{"UnderARolledParent", {0, 0, 90}, {10, 20, 30}, {1, 0, 0}, {1, 4, -5}, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneUtilsTest, LookAtYKeepsTheRotationForAPointStraightAbove) {
  auto& object = Make("Object");
  object.transform().localPosition = {1, 0, 2};
  object.transform().SetEulerAngles({0, 30, 0});

  // The point is (0, 8, 0) away, with no horizontal direction to turn to, so the starting yaw of
  // 30 must survive.
  eu::LookAtY(object.transform(), {1, 8, 2});

  ExpectSameRotation(object.transform().rotation(), Yaw(30));
}

// ---- Layers and switches --------------------------------------------------------------

TEST_F(SceneUtilsTest, SetLayerRecursivelyReachesDirectChildrenOnly) {
  auto& root = Make("Root");
  auto& active = Make("Active", &root);
  auto& hidden = Make("Hidden", &root);
  hidden.SetActive(false);
  auto& grandchild = Make("Grandchild", &active);
  // A layer unlike the 8 set below, so that the last check can tell an untouched grandchild from
  // one that was reached.
  grandchild.SetLayer(3);

  eu::SetLayerRecursively(root, 8);

  EXPECT_EQ(root.layer(), 8);
  EXPECT_EQ(active.layer(), 8);
  EXPECT_EQ(hidden.layer(), 8);
  EXPECT_EQ(grandchild.layer(), 3);
}

// Root (two shapes) -> Shown -> ShownChild, and Root -> Hidden -> HiddenChild, where Hidden
// is switched off itself and HiddenChild is only off through its parent.
template <typename Shape>
void ExpectSwitchSkipsInactiveBranches(platform::Engine& engine,
                                       void (*setRecursively)(SceneObject&, bool)) {
  auto& root = engine.CreateObject("Root");
  auto& shown = engine.CreateObject("Shown", &root);
  auto& shownChild = engine.CreateObject("ShownChild", &shown);
  auto& hidden = engine.CreateObject("Hidden", &root);
  auto& hiddenChild = engine.CreateObject("HiddenChild", &hidden);
  hidden.SetActive(false);
  // Root carries two, so a helper that switched only the first component of an object would fail.
  Shape* reached[] = {&root.AddComponent<Shape>(), &root.AddComponent<Shape>(),
                      &shown.AddComponent<Shape>(), &shownChild.AddComponent<Shape>()};
  // These keep their own enabled flag at true throughout the loop: an inactive object does not
  // clear the flags of its components.
  Shape* skipped[] = {&hidden.AddComponent<Shape>(), &hiddenChild.AddComponent<Shape>()};

  // Off comes first because the shapes start enabled. That pass is the one that would expose a
  // skipped shape being reached; the second shows that the reached ones come back on.
  for (bool on : {false, true}) {
    setRecursively(root, on);
    for (auto* shape : reached) EXPECT_EQ(shape->enabled(), on) << shape->gameObject().name();
    for (auto* shape : skipped) EXPECT_TRUE(shape->enabled()) << shape->gameObject().name();
  }

  // A hidden object still switches its own, though none of its descendants count as active.
  setRecursively(hidden, false);
  EXPECT_FALSE(skipped[0]->enabled());
  EXPECT_TRUE(skipped[1]->enabled());
}

TEST_F(SceneUtilsTest, SetCollisionRecursivelySkipsInactiveBranches) {
  ExpectSwitchSkipsInactiveBranches<platform::Collider>(engine, eu::SetCollisionRecursively);
}

TEST_F(SceneUtilsTest, SetVisualRecursivelySkipsInactiveBranches) {
  ExpectSwitchSkipsInactiveBranches<platform::Renderer>(engine, eu::SetVisualRecursively);
}

// Each helper is run with the other kind present: the first must leave the renderer on, and the
// second must not turn the collider back on.
TEST_F(SceneUtilsTest, SwitchesLeaveOtherComponentKindsAlone) {
  auto& root = Make("Root");
  auto& renderer = root.AddComponent<platform::Renderer>();
  auto& collider = root.AddComponent<platform::Collider>();

  eu::SetCollisionRecursively(root, false);
  EXPECT_TRUE(renderer.enabled());
  eu::SetVisualRecursively(root, false);
  EXPECT_FALSE(collider.enabled());
  EXPECT_FALSE(renderer.enabled());
}

// ---- Particle emitters ----------------------------------------------------------------

TEST_F(SceneUtilsTest, EmissionRateSetsTheMaximumAndKeepsTheRestOfTheCurve) {
  auto& emitter = Make("Sparks").AddComponent<platform::ParticleEmitter>();
  // The two constants differ, so reading 8 shows that the rate is the curve's maximum, not its
  // minimum of 2 or the mean of 5.
  emitter.rateOverTime = {platform::MinMaxCurve::Mode::TwoConstants, 2.0f, 8.0f};

  EXPECT_EQ(eu::GetEmissionRate(emitter), 8.0f);
  eu::SetEmissionRate(emitter, 25.5f);

  EXPECT_EQ(eu::GetEmissionRate(emitter), 25.5f);
  EXPECT_EQ(emitter.rateOverTime.mode, platform::MinMaxCurve::Mode::TwoConstants);
  EXPECT_EQ(emitter.rateOverTime.constantMin, 2.0f);
}

TEST_F(SceneUtilsTest, EnableEmissionSwitchesEmissionOnly) {
  auto& emitter = Make("Sparks").AddComponent<platform::ParticleEmitter>();
  eu::EnableEmission(emitter, false);
  EXPECT_FALSE(emitter.emissionEnabled);
  // The component's own enabled flag is separate from emission and must stay set.
  EXPECT_TRUE(emitter.enabled());
  eu::EnableEmission(emitter, true);
  EXPECT_TRUE(emitter.emissionEnabled);
}

// ---- Delayed calls --------------------------------------------------------------------

struct DelayCase {
  const char* name;
  float delay;
  // The delay times kFps, but at least one: 2.25 s gives 135 frames, and a delay of zero still
  // waits for the next frame.
  int framesToFire;  // at kFps
};
void PrintTo(const DelayCase& c, std::ostream* os) {
  *os << c.name;
}

class InvokeDelayedTest : public SceneUtilsTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(InvokeDelayedTest, FiresOnceTheDelayOfGameTimeHasPassed) {
  auto& host = Make("Host").AddComponent<Host>();
  RunFrames(3);  // start mid-run, not at time zero
  const double start = platform::time::GameTime();
  int calls = 0;

  eu::InvokeDelayed(
      &host, [&] { ++calls; }, GetParam().delay);
  // Stops one frame short of the deadline. With zero delay this runs no frames at all, so the
  // check after it shows that the callback is not called from inside InvokeDelayed.
  RunFrames(GetParam().framesToFire - 1);
  EXPECT_EQ(calls, 0);
  engine.RunFrame();
  EXPECT_EQ(calls, 1);
  // Virtual frame times are whole nanoseconds, so a frame of 1/60 s is a hair short.
  EXPECT_NEAR(platform::time::GameTime() - start,
              static_cast<double>(GetParam().framesToFire) / kFps, 1e-9);
  // A further second, to show that the call is not repeated.
  RunFrames(kFps);
  EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Delays, InvokeDelayedTest,
                         testing::Values(DelayCase{"HalfSecond", 0.5f, 30},
                                         DelayCase{"OneSecond", 1.0f, 60},
                                         DelayCase{"UnevenSeconds", 2.25f, 135},
                                         DelayCase{"ZeroNextFrame", 0.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneUtilsTest, InvokeDelayedStandsStillWhileTheTimeScaleIsZero) {
  auto& host = Make("Host").AddComponent<Host>();
  bool fired = false;
  eu::InvokeDelayed(
      &host, [&] { fired = true; }, 1.0f);

  // The one second delay is 60 frames of game time: 30 run here, the 600 at time scale zero add
  // nothing, 29 more leave it one short, and the single frame after that fires it.
  RunFrames(kFps / 2);
  engine.SetTimeScale(0);
  RunFrames(10 * kFps);
  EXPECT_FALSE(fired);
  engine.SetTimeScale(1);
  RunFrames(kFps / 2 - 1);
  EXPECT_FALSE(fired);
  engine.RunFrame();
  EXPECT_TRUE(fired);
}

TEST_F(SceneUtilsTest, InvokeDelayedWithoutACallbackJustEnds) {
  auto& host = Make("Host").AddComponent<Host>();
  // A missing callback still starts a sequence and gives a valid handle; the 0.1 s are over after
  // about 6 of the 60 frames run below.
  auto handle = eu::InvokeDelayed(&host, nullptr, 0.1f);
  ASSERT_TRUE(handle);
  RunFrames(kFps);
  EXPECT_FALSE(engine.Sequences().IsRunning(handle));
}

TEST_F(SceneUtilsTest, InvokeDelayedWithoutAnInstanceDoesNothing) {
  bool fired = false;
  EXPECT_FALSE(eu::InvokeDelayed(
      nullptr, [&] { fired = true; }, 0.0f));
  RunFrames(kFps);
  EXPECT_FALSE(fired);
  // The count shows that no sequence was left waiting, which the unset flag alone would not prove.
  EXPECT_EQ(engine.Sequences().Count(), 0u);
}

TEST_F(SceneUtilsTest, CancelInvokeDelayedStopsOnlyThatComponentsDelayedCalls) {
  auto& host = Make("Host").AddComponent<Host>();
  auto& neighbour = Make("Neighbour").AddComponent<Host>();
  int hostCalls = 0;
  int neighbourCalls = 0;
  int frames = 0;
  eu::InvokeDelayed(
      &host, [&] { ++hostCalls; }, 0.5f);
  eu::InvokeDelayed(
      &host, [&] { ++hostCalls; }, 1.0f);
  eu::InvokeDelayed(
      &neighbour, [&] { ++neighbourCalls; }, 0.5f);
  // An ordinary sequence on the same component, which the cancel must leave running.
  auto counting = host.StartSequence(CountFrames(frames));
  // 15 frames, or 0.25 s, so both of the host's calls are still pending when they are cancelled.
  RunFrames(kFps / 4);

  // Captured from here on, so the count below covers the cancel alone: one line, though it stops
  // two calls.
  platform::log::Capture log;
  eu::CancelInvokeDelayed(&host);
  // Two seconds take the clock past all three deadlines, so a call that survived would have fired
  // by now.
  RunFrames(2 * kFps);

  EXPECT_EQ(log.Count("CancelInvokeDelayed"), 1);
  EXPECT_EQ(hostCalls, 0);
  EXPECT_EQ(neighbourCalls, 1);
  EXPECT_TRUE(engine.Sequences().IsRunning(counting));
  // 15 + 120 = 135: the counter missed no frame, not even the one around the cancel.
  EXPECT_EQ(frames, kFps / 4 + 2 * kFps);

  // The component can take new delayed calls afterwards.
  eu::InvokeDelayed(
      &host, [&] { ++hostCalls; }, 0.5f);
  RunFrames(kFps);
  EXPECT_EQ(hostCalls, 1);
}

TEST_F(SceneUtilsTest, CancelInvokeDelayedWithoutAnInstanceOnlyLogs) {
  auto& host = Make("Host").AddComponent<Host>();
  bool fired = false;
  eu::InvokeDelayed(
      &host, [&] { fired = true; }, 0.5f);

  platform::log::Capture log;
  // A null instance must not be read as every component: the host's call, due after 30 frames,
  // still fires.
  eu::CancelInvokeDelayed(nullptr);
  RunFrames(kFps);

  EXPECT_TRUE(log.Contains("CancelInvokeDelayed"));
  EXPECT_TRUE(fired);
}

TEST_F(SceneUtilsTest, DelayedCallOfADestroyedComponentNeverFires) {
  auto& object = Make("Doomed");
  auto& host = object.AddComponent<Host>();
  // The callback owns state of its own, so a sanitizer sees it freed with the stopped call.
  auto fired = std::make_shared<bool>(false);
  eu::InvokeDelayed(
      &host, [fired] { *fired = true; }, 0.5f);
  RunFrames(kFps / 4);

  // Destroys the object halfway through the delay, so the call has to end through its component's
  // owner, without any cancel.
  engine.Destroy(object);
  RunFrames(kFps);
  EXPECT_FALSE(*fired);
  // The pending callback held the second reference; a count of one means it was freed and not just
  // left unfired.
  EXPECT_EQ(fired.use_count(), 1);

  // A component made afterwards, perhaps at the same address, is not mistaken for it.
  auto& next = Make("Next").AddComponent<Host>();
  bool nextFired = false;
  eu::InvokeDelayed(
      &next, [&] { nextFired = true; }, 0.5f);
  // Only the call made after this cancel can set nextFired, so neither this cancel nor the earlier
  // destruction may block later calls.
  eu::CancelInvokeDelayed(&next);
  eu::InvokeDelayed(
      &next, [&] { nextFired = true; }, 0.5f);
  RunFrames(kFps);
  EXPECT_TRUE(nextFired);
}

}  // namespace
