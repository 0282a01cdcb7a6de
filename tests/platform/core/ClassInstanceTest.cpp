/*
 * Checks that class-wide instances and values do not outlive an engine: both destroying the engine
 * and calling resetClassInstances empty the instance and restore the value's initial 2.5.
 */
#include "platform/core/ClassInstance.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

class Holder : public engine::Component {
    ENGINE_COMPONENT(Holder)

public:
    static engine::ClassInstance<Holder> current;
    static engine::ClassValue<float> shared;
    // Runs before addComponent returns, so the tests can read current straight after adding the
    // component.
    void awake() override { current = *this; }
};

ENGINE_NO_ACTIONS(Holder)
engine::ClassInstance<Holder> Holder::current;
engine::ClassValue<float> Holder::shared{2.5f};

TEST(ClassInstanceTest, TearingDownTheEngineEmptiesInstancesAndRestoresValues) {
    auto e = std::make_unique<engine::Engine>();
    Holder& made = e->activeScene().createObject("H").addComponent<Holder>();
    Holder::shared -= 1.0f;
    EXPECT_EQ(Holder::current.get(), &made);
    EXPECT_FLOAT_EQ(Holder::shared, 1.5f);

    // Not just turned false by the destroyed target: the slot itself is emptied.
    e.reset();
    EXPECT_FALSE(Holder::current);
    EXPECT_EQ(Holder::current.rawHandle(), nullptr);
    EXPECT_FLOAT_EQ(Holder::shared, 2.5f);
}

TEST(ClassInstanceTest, ResetByHandEmptiesEveryHolder) {
    engine::Engine e;
    e.activeScene().createObject("H").addComponent<Holder>();
    Holder::shared = 7.0f;
    ASSERT_TRUE(Holder::current);
    // The engine and its component are still alive here, so an empty current can only come from
    // the reset, not from a destroyed target.
    engine::resetClassInstances();
    EXPECT_FALSE(Holder::current);
    EXPECT_FLOAT_EQ(Holder::shared, 2.5f);
}

}  // namespace
