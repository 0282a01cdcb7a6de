// The quiz's countdown, score line and animated panels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/quiz/BasicUIObject.h"
#include "games/quiz/GameScore.h"
#include "games/quiz/GameTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace faunix {
namespace {

// Checks the time text on its own, then drives the quiz's widgets on a running engine: a test
// builds an object with make, sets its public fields, subscribes to its events and lets frames
// pass. Effects that belong to a call itself are read before any further frame, while timed ends
// are read after a wait slightly longer than the time set. The panel tests share scaling for
// transition data and Raised for counting events, and watch is called just before the part whose
// events matter.
TEST(GameTimerText, MinutesAndSecondsEachTwoDigitsAndNothingBelowOne) {
    // Minutes are not folded into hours: 6000 s is 100 full minutes and gives "100:00", so two
    // digits are a minimum. 75 s is 1 * 60 + 15. Negative input gives the text of zero, with no
    // sign.
    const std::pair<int, const char*> cases[] = {
        {75, "01:15"},  {600, "10:00"}, {3600, "60:00"}, {0, "00:00"},  {-5, "00:00"},
        {-75, "00:00"}, {9, "00:09"},   {59, "00:59"},   {61, "01:01"}, {6000, "100:00"},
    };
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(GameTimer::GetTimeString(seconds), shown) << seconds;
}

// Frames of 0.1 s are coarse, so a timed end may come about a frame late; the waits and the
// tolerance below leave room for that. GoogleTest makes a new fixture, and with it a new engine,
// for each test.
class QuizWidgets : public ::testing::Test {
protected:
    engine::Engine e{engine::EngineSettings{.frameTime = 0.1}};

    // With rect set, a RectTransform is on the object before T is added. A MOVING transition then
    // shows in anchoredPosition instead of localPosition.
    template <class T>
    T& make(const char* name, bool rect = false) {
        engine::Engine::BuildScope build(e);
        engine::GameObject& object = e.activeScene().createObject(name);
        if (rect) object.addComponent<engine::RectTransform>();
        return object.addComponent<T>();
    }
};

TEST_F(QuizWidgets, CountdownShowsOneSecondLessAtOnceAndEndsGameTimeSecondsAfterTheStart) {
    auto& timer = make<GameTimer>("Timer");
    timer._UITextTime = timer.gameObject().addComponent<engine::Text>();
    timer.GameTime = 3;
    e.step();
    std::vector<double> endedAt;
    // The end is stored as engine time, so the test can check when it came as well as how often.
    timer.OnTimerEnd.add([&] { endedAt.push_back(e.time().time); });
    const double start = e.time().time;
    timer.StartTime();
    // No frame has run since StartTime: the call itself writes 3 - 1 = 2. The text therefore
    // reaches 00:00 a full second before the end is raised.
    EXPECT_EQ(timer._UITextTime->text, "00:02");
    e.runFor(1.05);
    EXPECT_EQ(timer._UITextTime->text, "00:01");
    e.runFor(1);
    EXPECT_EQ(timer._UITextTime->text, "00:00");
    EXPECT_TRUE(endedAt.empty());
    e.runFor(1.1);
    ASSERT_EQ(endedAt.size(), 1u);
    // The tolerance is one frame of 0.1 s plus a little for rounding.
    EXPECT_NEAR(endedAt[0] - start, 3, 0.11);

    // Started again, then stopped: the text keeps its value and nothing more is raised.
    timer.StartTime();
    e.runFor(1.05);
    timer.StopTime();
    // Longer than the whole countdown of 3 s, so a timer still running would have changed the text
    // and raised a second end.
    e.runFor(5);
    EXPECT_EQ(timer._UITextTime->text, "00:01");
    EXPECT_EQ(endedAt.size(), 1u);
}

TEST_F(QuizWidgets, ATimeOfZeroOrLessEndsAtOnce) {
    for (int seconds : {0, -4}) {
        auto& timer = make<GameTimer>("Timer");
        timer._UITextTime = timer.gameObject().addComponent<engine::Text>();
        timer.GameTime = seconds;
        e.step();
        int ended = 0;
        timer.OnTimerEnd.add([&] { ++ended; });
        // Nothing steps the engine between this call and the checks, so the event has to be raised
        // inside StartTime, and the listener must be added before it.
        timer.StartTime();
        EXPECT_EQ(ended, 1) << seconds;
        EXPECT_EQ(timer._UITextTime->text, "00:00");
    }
}

TEST_F(QuizWidgets, ScoreLineCountsFromZeroOfTheTotal) {
    auto& score = make<GameScore>("Score");
    score._UITextScore = score.gameObject().addComponent<engine::Text>();
    score.InitScore(190);
    EXPECT_EQ(score._UITextScore->text, "0/190");
    // The argument is the points gained, not the new score: 0 + 10 + 20 = 30.
    score.UpdateScore(10);
    score.UpdateScore(20);
    EXPECT_EQ(score._UITextScore->text, "30/190");
    score.InitScore(50);
    EXPECT_EQ(score._UITextScore->text, "0/50");
}

// The lambdas hold this, so a Raised must stay at its address for as long as the watched panel can
// raise an event. Events from before watch are not counted.
struct Raised {
    int activated = 0, deactivated = 0, tweenEnd = 0;
    void watch(BasicUIObject& p) {
        p.OnActivated.add([this] { ++activated; });
        p.OnDeactivated.add([this] { ++deactivated; });
        p.OnTweenEnd.add([this] { ++tweenEnd; });
    }
};

// The remaining fields keep their defaults, among them IsHideOnEnd, with which a finished hide
// switches the object off.
TweenTransitionData scaling(engine::Vector3 from, engine::Vector3 to, float seconds = .5f) {
    TweenTransitionData d;
    d.TransitionTime = seconds;
    d.TransitionType = TweenTransitionType::SCALING;
    d.StartScale = from;
    d.TargetScale = to;
    return d;
}

TEST_F(QuizWidgets, TransitionsMoveOrScaleAndRaiseTheirEvents) {
    struct Case {
        const char* name;
        bool rect;
        TweenTransitionType type;
    };
    const Case cases[] = {
        {"scaled", false, TweenTransitionType::SCALING},
        {"moved in a canvas", true, TweenTransitionType::MOVING},
        {"moved in the world", false, TweenTransitionType::MOVING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& panel = make<BasicUIObject>("Panel", c.rect);
        TweenTransitionData in = scaling({0, 0, 0}, {1, 1, 1});
        // Scales and positions are both filled in for every case, so the type alone decides which
        // pair the panel uses.
        in.TransitionType = c.type;
        in.StartPosition = {0, -500, 0};
        in.TargetPosition = {0, 0, 0};
        TweenTransitionData out = in;
        // The way out is the way in reversed: scale 1 to 0, and y from 0 to -500.
        std::swap(out.StartScale, out.TargetScale);
        std::swap(out.StartPosition, out.TargetPosition);
        panel._TransitionDataActive = in;
        panel._TransitionDataDeactive = out;
        panel.gameObject().setActive(false);
        Raised raised;
        raised.watch(panel);
        auto position = [&]() -> float {
            if (c.rect) return panel.getComponent<engine::RectTransform>()->anchoredPosition.y;
            return panel.transform().localPosition().y;
        };

        panel.Activate();
        EXPECT_TRUE(panel.gameObject().activeSelf());
        EXPECT_TRUE(panel.IsShowing);
        EXPECT_EQ(raised.activated, 1);  // at the start, not the end
        EXPECT_EQ(raised.tweenEnd, 0);
        // 0.6 s covers the 0.5 s transition with a frame to spare.
        e.runFor(.6);
        EXPECT_EQ(raised.tweenEnd, 1);
        if (c.type == TweenTransitionType::SCALING)
            EXPECT_EQ(panel.transform().localScale(), (engine::Vector3{1, 1, 1}));
        else
            EXPECT_FLOAT_EQ(position(), 0);

        panel.Deactivate();
        e.runFor(.2);
        EXPECT_TRUE(panel.gameObject().activeSelf());  // still on its way out
        EXPECT_EQ(raised.deactivated, 0);
        // 0.2 + 0.4 = 0.6 s, past the end at 0.5 s. OnDeactivated waits for this end, unlike
        // OnActivated, and OnTweenEnd has now come once for each direction.
        e.runFor(.4);
        EXPECT_FALSE(panel.gameObject().activeSelf());
        EXPECT_FALSE(panel.IsShowing);
        EXPECT_EQ(raised.deactivated, 1);
        EXPECT_EQ(raised.tweenEnd, 2);
        if (c.type == TweenTransitionType::SCALING)
            EXPECT_EQ(panel.transform().localScale(), (engine::Vector3{0, 0, 0}));
        else
            EXPECT_FLOAT_EQ(position(), -500);
    }
}

TEST_F(QuizWidgets, InstantShowRaisesNothingInstantHideRaisesBoth) {
    auto& panel = make<BasicUIObject>("Panel");
    panel._IsInstanTransitionActive = true;
    panel._IsInstanTransitionDeactive = true;
    panel.gameObject().setActive(false);
    Raised raised;
    raised.watch(panel);
    panel.Activate();
    EXPECT_TRUE(panel.gameObject().activeSelf());
    // An instant show switches the object on but leaves out what a timed show does at its start:
    // IsShowing stays false and OnActivated is silent.
    EXPECT_FALSE(panel.IsShowing);
    EXPECT_EQ(raised.activated + raised.deactivated + raised.tweenEnd, 0);
    panel.Deactivate();
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(raised.deactivated, 1);
    EXPECT_EQ(raised.tweenEnd, 1);

    // Kept on at the end when the hiding data says so.
    panel._TransitionDataDeactive.IsHideOnEnd = false;
    // Both instant flags are still set, so the result can be read without running frames.
    panel.Activate();
    panel.Deactivate();
    EXPECT_TRUE(panel.gameObject().activeSelf());
}

TEST_F(QuizWidgets, AnUnknownHidingTypeLeavesThePanelAndRaisesNothing) {
    auto& panel = make<BasicUIObject>("Panel");
    panel._TransitionDataActive = scaling({0, 0, 0}, {1, 1, 1}, .1f);
    panel._TransitionDataDeactive = scaling({1, 1, 1}, {0, 0, 0}, .1f);
    // A type Deactivate does not act on. The show before it uses SCALING and ends at scale 1 with
    // IsShowing true, and these values must survive the call.
    panel._TransitionDataDeactive.TransitionType = static_cast<TweenTransitionType>(7);
    panel.Activate();
    e.runFor(.3);
    Raised raised;
    raised.watch(panel);
    panel.Deactivate();
    e.runFor(1);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_TRUE(panel.IsShowing);
    EXPECT_EQ(raised.deactivated + raised.tweenEnd, 0);
    EXPECT_EQ(panel.transform().localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(QuizWidgets, AShowDuringAHideStays) {
    auto& panel = make<BasicUIObject>("Panel");
    panel._TransitionDataActive = scaling({0, 0, 0}, {1, 1, 1}, .2f);
    panel._TransitionDataDeactive = scaling({1, 1, 1}, {0, 0, 0}, .5f);
    panel.Activate();
    e.runFor(.3);
    Raised raised;
    raised.watch(panel);
    panel.Deactivate();
    e.runFor(.2);
    panel.Activate();  // the hide has not ended yet
    // Covers the new show of 0.2 s and also the moment 0.3 s from now when the old hide was due to
    // end; a hide still running would switch the panel off there.
    e.runFor(1);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_TRUE(panel.IsShowing);
    EXPECT_EQ(raised.deactivated, 0);
    EXPECT_EQ(panel.transform().localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(QuizWidgets, HideAndUnhideSetOnlyTheAlphaOfTheOwnImage) {
    auto& panel = make<BasicUIObject>("Panel");
    BasicUIObjectData group{UIType::UI_PLAY_WITH_ANIMAL, {panel}};
    panel.Hide();  // no image: nothing happens
    {
        engine::Engine::BuildScope build(e);
        panel.gameObject().addComponent<engine::Image>().color = {0.2f, 0.4f, 0.6f, 0.5f};
    }
    auto& image = *panel.getComponent<engine::Image>();
    panel.Hide();
    EXPECT_EQ(image.color, (engine::Color{0.2f, 0.4f, 0.6f, 0}));
    panel.Unhide();
    // Unhide sets alpha to 1 and does not bring back the 0.5 the image began with.
    EXPECT_EQ(image.color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));

    // Lets the group's hide finish inside the call, so its effect on the panel can be read at
    // once.
    panel._IsInstanTransitionDeactive = true;
    group.Deactivate();
    EXPECT_FALSE(panel.gameObject().activeSelf());
    group.Activate();
    EXPECT_TRUE(panel.gameObject().activeSelf());
}

}  // namespace
}  // namespace faunix
