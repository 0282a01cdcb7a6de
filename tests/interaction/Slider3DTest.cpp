// Slider3D switches between its flat and 3D presentations on each tap and starts the sounds of the
// items that are active at the moment of the tap; Position places an object at a screen point once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TouchFixture.h"
#include "interaction/Position.h"
#include "interaction/Slider3D.h"
#include "platform/core/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/world/Camera.h"

namespace faunix::testing {
namespace {

// Each item carries two sources: its own sound on the item and a spoken name on its child. The
// tests tell them apart through own() and name().
class Slider3DTest : public TouchFixture {
protected:
    void build(bool withExtra) {
        engine::Engine::BuildScope scope(e);
        engine::Scene& scene = e.activeScene();
        engine::GameObject& panel = scene.createObject("Panel3D");
        content = &panel.createChild("Content");
        slider = &panel.addComponent<Slider3D>();
        flat = &scene.createObject("Flat");
        deep = &scene.createObject("Deep");
        engine::GameObject& items = deep->createChild("Items");
        // Five seconds of mono sound at 44100 samples a second. This outlasts the waits in the
        // tests, so a source that does not loop is still playing when it is checked.
        auto clip = std::make_shared<engine::AudioClip>("sound", 44100, 1, std::vector<float>(44100 * 5, 0.1f));
        for (int i = 0; i < Slider3D::itemCount; ++i) {
            engine::GameObject& item = items.createChild("Item" + std::to_string(i));
            item.addComponent<engine::AudioSource>().clip = clip;
            item.createChild("Name").addComponent<engine::AudioSource>().clip = clip;
        }
        // The deep presentation starts hidden, matching the flat state that the first tap leaves.
        deep->setActive(false);
        // The order matters: the flat object comes first and the deep one second. Anything after
        // them is an extra that is shown along with the deep one.
        slider->obj3D = {*flat, *deep};
        if (withExtra) {
            extra = &scene.createObject("Extra");
            extra->setActive(false);
            slider->obj3D.push_back(*extra);
        }
    }
    // child(0) is the "Items" object, whose children were created in index order.
    engine::GameObject& item(int i) const { return deep->child(0).child(static_cast<std::size_t>(i)); }
    engine::AudioSource& own(int i) const { return *item(i).getComponent<engine::AudioSource>(); }
    engine::AudioSource& name(int i) const { return *item(i).child(0).getComponent<engine::AudioSource>(); }

    Slider3D* slider = nullptr;
    engine::GameObject* content = nullptr;
    engine::GameObject* flat = nullptr;
    engine::GameObject* deep = nullptr;
    engine::GameObject* extra = nullptr;
};

// The handler is called directly, so no camera or collider is needed. Besides swapping the
// objects, each tap moves the content to the place that belongs to the new presentation.
TEST_F(Slider3DTest, EachTapSwitchesThePresentation) {
    build(true);
    frame();
    slider->onMouseDown();
    EXPECT_FALSE(slider->menu2d);
    EXPECT_FALSE(flat->activeSelf());
    EXPECT_TRUE(deep->activeSelf());
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_NEAR(content->transform().localPosition().x, -0.23f, 1e-6);
    EXPECT_NEAR(content->transform().localPosition().y, 0.188f, 1e-6);

    slider->onMouseDown();
    EXPECT_TRUE(slider->menu2d);
    EXPECT_TRUE(flat->activeSelf());
    EXPECT_FALSE(deep->activeSelf());
    EXPECT_TRUE(extra->activeSelf());  // the extra object is not hidden again
    EXPECT_NEAR(content->transform().localPosition().x, 0.2456869f, 1e-6);
    EXPECT_NEAR(content->transform().localPosition().z, 3.466855f, 1e-6);
}

// The names start about half a second after the tap, between the checks at 0.45 and 0.55 seconds,
// and the items' own looping sounds start within the second after that. Item 3 is inactive at the
// tap and must stay silent although it is visible for the whole wait.
TEST_F(Slider3DTest, SoundsStartOnlyForItemsActiveAtTheTap) {
    build(false);
    item(3).setActive(false);
    frame();
    slider->onMouseDown();
    item(3).setActive(true);  // shown after the tap: no sounds for it
    e.runFor(0.45);
    EXPECT_FALSE(name(0).isPlaying());
    e.runFor(0.1);
    EXPECT_TRUE(name(0).isPlaying());
    EXPECT_TRUE(name(25).isPlaying());
    EXPECT_FALSE(own(0).isPlaying());
    e.runFor(1.0);
    EXPECT_TRUE(own(0).isPlaying());
    EXPECT_TRUE(own(0).loop);
    EXPECT_FALSE(name(0).loop);
    EXPECT_FALSE(name(3).isPlaying());
    EXPECT_FALSE(own(3).isPlaying());
}

// At 0.6 seconds the names have started but the loops have not, so hiding item 5 here falls
// between the two steps. Item 6 shows that the loops of the others still start.
TEST_F(Slider3DTest, AnItemHiddenDuringTheWaitGetsNoLoop) {
    build(false);
    frame();
    slider->onMouseDown();
    e.runFor(0.6);
    item(5).setActive(false);
    e.runFor(1.0);
    EXPECT_FALSE(own(5).isPlaying());
    EXPECT_TRUE(own(6).isPlaying());
}

// Both parts of the second vector are multiplied by the height, even the one for x: 192 + 324 =
// 516, and 216 + 108 = 324 for y. The depth comes from the first vector, so the 9 is ignored.
TEST(PositionTest, ScreenPointMixesWidthAndHeightFractions) {
    const engine::Vector3 p = Position::screenPoint({0.1f, 0.2f, 5}, {0.3f, 0.1f, 9}, 1920, 1080);
    EXPECT_FLOAT_EQ(p.x, 0.1f * 1920 + 0.3f * 1080);
    EXPECT_FLOAT_EQ(p.y, 0.2f * 1080 + 0.1f * 1080);
    EXPECT_FLOAT_EQ(p.z, 5);
}

// The screen is the engine's default of 1920 by 1080, as the fixture's smaller size is not used
// here.
TEST(PositionTest, PlacesTheObjectOnceAndRemovesItself) {
    engine::Engine e;
    engine::Camera* camera = nullptr;
    engine::GameObject* object = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        camera = &e.activeScene().createObject("Camera").addComponent<engine::Camera>();
        object = &e.activeScene().createObject("Label");
        auto& position = object->addComponent<Position>();
        position.margin = {0.25f, 0.5f, 10};
        position.mycam = *camera;
    }
    e.step();
    const engine::Vector3 expected = camera->screenToWorldPoint({0.25f * 1920, 0.5f * 1080, 10});
    const engine::Vector3 at = object->transform().localPosition();
    EXPECT_NEAR(at.x, expected.x, 1e-4);
    EXPECT_NEAR(at.y, expected.y, 1e-4);
    EXPECT_NEAR(at.z, 10, 1e-4);
    // This check does not depend on the camera's own conversion: pixel 480 is left of the middle
    // at 960, so x must be negative.
    EXPECT_LT(at.x, 0);  // left of the middle of the screen
    // The removal is checked after a further step, when the component must be gone while the
    // object itself remains.
    e.step();
    EXPECT_EQ(object->getComponent<Position>(), nullptr);
}

}  // namespace
}  // namespace faunix::testing
