/*
 * Checks the lower-casing helper and the helpers that read and write lists of object references by
 * index. The slot tests compare addresses with objects created in an engine's scene, so a filled
 * slot must lead to that same object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/io/Strings.h"

namespace {

TEST(HelpersTest, ToLowerChangesOnlyAsciiLetters) {
    EXPECT_EQ(engine::toLower("VO_Korean_3rdGrade"), "vo_korean_3rdgrade");
    EXPECT_EQ(engine::toLower("Ärger É"), "Ärger É");  // UTF-8 bytes stay as they are
    EXPECT_EQ(engine::toLower(""), "");
}

TEST(HelpersTest, RequiredSlotNamesTheListAndTheEntry) {
    engine::Engine e;
    engine::GameObject& panel = e.activeScene().createObject("Panel");
    // Index 1 is inside the list but empty, index 2 is past its end: two failures with different
    // messages.
    const std::vector<engine::Ref<engine::GameObject>> slots{panel, {}};
    EXPECT_EQ(&engine::requiredSlot(slots, 0, "menu"), &panel);
    const struct {
        std::size_t index;
        const char* error;
    } failing[] = {{1, "menu[1] is not set"}, {2, "menu has no entry 2"}};
    for (const auto& c : failing) {
        try {
            engine::requiredSlot(slots, c.index, "menu");
            // Reached only when nothing was thrown; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << c.index;
        } catch (const engine::ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
}

TEST(HelpersTest, SetSlotGrowsTheListAndSlotIfSetSkipsWhatIsMissing) {
    engine::Engine e;
    engine::GameObject& panel = e.activeScene().createObject("Panel");
    engine::GameObject& gone = e.activeScene().createObject("Gone");
    std::vector<engine::Ref<engine::GameObject>> slots;
    // Writing index 3 into an empty list makes it four long.
    engine::setSlot(slots, 3, engine::Ref<engine::GameObject>(panel));
    engine::setSlot(slots, 1, engine::Ref<engine::GameObject>(gone));
    ASSERT_EQ(slots.size(), 4u);  // a lower slot does not shrink the list
    gone.destroy();
    e.step();  // destroys land at the end of the frame
    EXPECT_EQ(engine::slotIfSet(slots, 3), &panel);
    // 0 was skipped over, 1 held the destroyed object, 4 is one past the end.
    for (std::size_t missing : std::initializer_list<std::size_t>{0, 1, 4})
        EXPECT_EQ(engine::slotIfSet(slots, missing), nullptr) << missing;
}

}  // namespace
