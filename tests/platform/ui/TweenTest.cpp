// Tweens: easing curves, eased scale / position / anchored position, completion callbacks
// (guarded), cancelling, targets that die, and waiting for a tween in a routine.

#include "platform/ui/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Kept by hand: an ease that is not listed here is skipped by the end point test.
constexpr Ease allEases[] = {
    Ease::Linear,       Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,
    Ease::InOutCubic,   Ease::InBack,   Ease::OutBack,   Ease::InOutBack,   Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

TEST(TweenEase, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease ease : allEases) {
        SCOPED_TRACE(std::string(easeName(ease)));
        EXPECT_NEAR(evaluate(ease, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(evaluate(ease, 1.f), 1.f, 1e-6f);
        // Without clamping, InQuad would give 0.25 here and 2.25 for 1.5.
        EXPECT_NEAR(evaluate(ease, -0.5f), 0.f, 1e-6f);
        EXPECT_NEAR(evaluate(ease, 1.5f), 1.f, 1e-6f);
    }
}

TEST(TweenEase, QuarterAndHalfWayValues) {
    struct Case {
        Ease ease;
        float quarter;
        float half;
    };
    // The rows can be checked against each other: an Out curve is 1 - In(1 - t), so OutBack at a
    // half is 1 + 0.087698. For Quad, Cubic and Bounce the InOut value at a quarter is half the In
    // value at a half, as in 0.125 / 2 = 0.0625 for InOutCubic. Back and Elastic leave the range 0
    // to 1 on purpose, so results must not be clamped.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InBack, -0.064137f, -0.087698f},
        {Ease::OutBack, 0.817410f, 1.087698f},
        {Ease::InOutBack, -0.099682f, 0.5f},
        {Ease::InElastic, -0.005524f, -0.015625f},
        {Ease::OutElastic, 0.911612f, 1.015625f},
        {Ease::InOutElastic, 0.011969f, 0.5f},
        {Ease::InBounce, 0.027344f, 0.234375f},
        {Ease::OutBounce, 0.472656f, 0.765625f},
        {Ease::InOutBounce, 0.117188f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(easeName(c.ease)));
        EXPECT_NEAR(evaluate(c.ease, 0.25f), c.quarter, 2e-5f);
        EXPECT_NEAR(evaluate(c.ease, 0.5f), c.half, 2e-5f);
    }
}

class Host : public Component {
    ENGINE_COMPONENT(Host)
public:
    // The engine time at each point where awaitScale resumed, in order.
    std::vector<double> resumedAt;
};
ENGINE_NO_ACTIONS(Host)

class TweenTest : public ::testing::Test {
protected:
    // A fixed frame of 0.1 s lets the tests count in frames: a tween of 0.5 s takes five.
    Engine e{EngineSettings{.frameTime = 0.1}};
    GameObject* panel = nullptr;
    Host* host = nullptr;

    void SetUp() override {
        {
            Engine::BuildScope build(e);
            panel = &e.activeScene().createObject("Panel");
            host = &e.activeScene().createObject("Host").addComponent<Host>();
        }
        // Brings the clock to 0.1 s before a test body runs; the times expected in the routine
        // test include this frame.
        e.step();
    }

    Tweens& tweens() { return e.service<Tweens>(); }
};

TEST_F(TweenTest, ScaleEasesFromTheCurrentValueAndCompletesOnceExactly) {
    panel->transform().setLocalScale({1, 1, 1});
    int completed = 0;
    auto t = tweens().scale(*panel, {3, 3, 3}, 0.5f, Ease::InQuad, [&] { ++completed; });
    EXPECT_TRUE(t.isRunning());
    e.runFrames(2);  // 0.2 s of 0.5: InQuad(0.4) = 0.16
    EXPECT_NEAR(panel->transform().localScale().x, 1 + 2 * 0.16f, 1e-4f);
    EXPECT_EQ(completed, 0);
    e.runFrames(3);
    // Compared exactly, so the last frame has to store the target itself and not a rounded
    // interpolation.
    EXPECT_EQ(panel->transform().localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.isRunning());
    // Further frames show that the callback is not repeated and that the ended tween has left the
    // list.
    e.runFrames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, LocalAndAnchoredPositionsReachTheirTargets) {
    RectTransform* rect = nullptr;
    {
        Engine::BuildScope build(e);
        rect = &panel->addComponent<RectTransform>();
    }
    // Start values are set before the tweens begin, since a tween eases from the value it finds.
    rect->anchoredPosition = {-100, 0};
    panel->transform().setLocalPosition({0, 1, 0});
    tweens().moveAnchored(*rect, {100, 50}, 0.4f, Ease::Linear);
    tweens().moveLocal(*panel, {0, 1, 4}, 0.2f, Ease::OutCubic);
    // One frame is a quarter of the first tween: -100 + 200 * 0.25 = -50 and 50 * 0.25 = 12.5. It
    // is half of the second, where OutCubic gives 0.875.
    e.step();
    EXPECT_NEAR(rect->anchoredPosition.x, -50.f, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition.y, 12.5f, 1e-3f);
    EXPECT_NEAR(panel->transform().localPosition().z, 4 * 0.875f, 1e-4f);
    e.runFrames(3);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{100, 50}));
    EXPECT_EQ(panel->transform().localPosition(), (Vector3{0, 1, 4}));
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheOthersCarryOn) {
    int second = 0;
    // Both tweens end in the same frame, so an exception that got out of this callback could keep
    // the other from completing.
    tweens().scale(*panel, {2, 2, 2}, 0.1f, Ease::Linear, [] { throw std::runtime_error("boom"); });
    tweens().moveLocal(*panel, {1, 0, 0}, 0.1f, Ease::Linear, [&] { ++second; });
    e.step();
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(e.log().containsPart("boom"));
    EXPECT_TRUE(e.log().containsPart("on 'Panel'"));
    EXPECT_EQ(panel->transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, CancelledOrOrphanedTweensStopWithoutCompleting) {
    int completed = 0;
    auto t = tweens().scale(*panel, {2, 2, 2}, 1.f, Ease::Linear, [&] { ++completed; });
    e.runFrames(2);
    t.cancel();
    // Read after the cancel, so the check below is that no later frame moves the panel.
    const Vector3 held = panel->transform().localScale();
    // Together with the two frames before, this passes the full 1 s, when the callback would have
    // fired.
    e.runFrames(10);
    EXPECT_EQ(panel->transform().localScale(), held);
    EXPECT_EQ(completed, 0);

    tweens().moveLocal(*panel, {5, 0, 0}, 1.f, Ease::Linear, [&] { ++completed; });
    EXPECT_TRUE(tweens().isTweening(*panel));
    panel->destroy();
    // Longer than the tween again: the destroyed panel's tween must be dropped without calling
    // back.
    e.runFrames(12);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens().count(), 0u);
}

// The coroutine keeps references, not copies, so the caller's two flags have to outlive it.
Routine awaitScale(Tweens& tweens, GameObject& panel, Host& host, bool& completed, bool& seen) {
    bool* done = &completed;
    co_await tweens.scale(panel, {2, 2, 2}, 0.3f, Ease::OutBounce, [done] { *done = true; });
    // Copies the flag at the moment of resuming; true proves that the callback ran before the
    // routine went on.
    seen = completed;
    host.resumedAt.push_back(host.time().time);
    // An ended tween is awaited for one frame only.
    TweenHandle ended;
    // A default handle belongs to no tween, yet awaiting it must not hang: the routine goes on one
    // frame later.
    co_await ended;
    host.resumedAt.push_back(host.time().time);
}

TEST_F(TweenTest, ARoutineAwaitingATweenResumesAfterItCompletes) {
    bool completed = false;
    bool completedBeforeResume = false;
    host->startRoutine(awaitScale(tweens(), *panel, *host, completed, completedBeforeResume));
    // Now at 0.3 s, with 0.2 s of the tween's 0.3 s done, so the routine must still be waiting.
    e.runFrames(2);
    EXPECT_TRUE(host->resumedAt.empty());
    e.runFrames(3);
    // Stops the test here if an entry is missing, because both are indexed below.
    ASSERT_EQ(host->resumedAt.size(), 2u);
    EXPECT_TRUE(completedBeforeResume);
    EXPECT_NEAR(host->resumedAt[0], 0.4, 1e-9);  // completed in the after-update of the 0.4 s frame
    EXPECT_NEAR(host->resumedAt[1], 0.5, 1e-9);
    EXPECT_EQ(panel->transform().localScale(), (Vector3{2, 2, 2}));
}

}  // namespace
}  // namespace engine
