/*
 * Drives PermissionManager through the engine's PermissionBridge: a test grants permissions up
 * front or answers the open dialog, then checks which dialogs are open, how often the callback ran
 * and what was logged. Start asks for everything missing at once, whereas CheckPermission takes
 * the camera first and turns to writing in a later call, once the camera is granted. The requested
 * flags carry the state between those calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/device/PermissionBridge.h"
#include "shell/PermissionManager.h"

namespace faunix::testing {
namespace {

using engine::PermissionAnswer;
namespace perm = engine::permissions;

class PermissionManagerTest : public ShellFixture {
protected:
    // A manager whose own start-up requests are left out (they are tested on their own), so the
    // only dialogs are those of CheckPermission.
    PermissionManager& manager(std::vector<std::string> granted = {}) {
        PermissionManager* made = nullptr;
        boot([&](engine::GameObject& go) {
            for (const auto& name : granted) go.engine().service<engine::PermissionBridge>().grant(name);
            made = &go.addComponent<PermissionManager>();
            // Disabled while the build scope is still open, so start does not run when it closes;
            // CheckPermission can still be called directly.
            made->setEnabled(false);
        });
        return *made;
    }
    engine::PermissionBridge& bridge() { return engine->service<engine::PermissionBridge>(); }
    std::vector<std::string> dialogs() { return bridge().openDialogs(); }
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& line : engine->log().lines()) lines.push_back(line.text);
        return lines;
    }
};

TEST_F(PermissionManagerTest, StartAsksThroughTheEngineForWhatIsMissing) {
    boot([](engine::GameObject& go) { go.addComponent<PermissionManager>(); });
    EXPECT_EQ(dialogs(), (std::vector<std::string>{perm::camera, perm::writeExternalStorage}));

    // The two dialogs left open above do not carry over: the new engine has its own bridge, which
    // is also why the grant is made inside the callback.
    boot([](engine::GameObject& go) {
        go.engine().service<engine::PermissionBridge>().grant(perm::camera);
        go.addComponent<PermissionManager>();
    });
    EXPECT_EQ(dialogs(), std::vector<std::string>{perm::writeExternalStorage});
    EXPECT_TRUE(PermissionManager::instance);
}

TEST_F(PermissionManagerTest, BothGrantedLogsTwoLinesAndRunsTheCallbackAtOnce) {
    PermissionManager& pm = manager({perm::camera, perm::writeExternalStorage});
    int calls = 0;
    pm.CheckPermission([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Camera Permission True", "Write File Permission True"}));
    EXPECT_TRUE(pm.GetAllRequiredPermission());
}

TEST_F(PermissionManagerTest, DenyBringsTheDialogBackAndDenyForGoodEndsTheAsking) {
    PermissionManager& pm = manager();
    int calls = 0;
    pm.CheckPermission([&] { ++calls; });
    EXPECT_EQ(logLines(), std::vector<std::string>{"Camera Permission False"});
    ASSERT_EQ(dialogs(), std::vector<std::string>{perm::camera});

    ASSERT_TRUE(bridge().answer(PermissionAnswer::Deny));
    // No frame is run after the answer, so the dialog has to be open again by the time answer()
    // returns.
    EXPECT_EQ(dialogs(), std::vector<std::string>{perm::camera});
    ASSERT_TRUE(bridge().answer(PermissionAnswer::Deny));
    EXPECT_EQ(dialogs(), std::vector<std::string>{perm::camera});

    ASSERT_TRUE(bridge().answer(PermissionAnswer::DenyForGood));
    EXPECT_TRUE(dialogs().empty());
    pm.CheckPermission([&] { ++calls; });  // asked already: no more dialogs in this run
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(pm.cameraRequested);
    EXPECT_EQ(calls, 0);
}

TEST_F(PermissionManagerTest, AllowingTheCameraRunsTheCallbackAndTheNextCheckAsksForWriting) {
    PermissionManager& pm = manager();
    int calls = 0;
    pm.CheckPermission([&] { ++calls; });
    ASSERT_TRUE(bridge().answer(PermissionAnswer::Allow));
    EXPECT_EQ(calls, 1);  // although writing is still missing
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(pm.GetAllRequiredPermission());

    pm.CheckPermission([&] { calls += 10; });
    EXPECT_FALSE(pm.cameraRequested);
    EXPECT_EQ(dialogs(), std::vector<std::string>{perm::writeExternalStorage});
    ASSERT_TRUE(bridge().answer(PermissionAnswer::Deny));
    ASSERT_TRUE(bridge().answer(PermissionAnswer::Allow));
    // The camera's callback gave 1 and this one adds 10. A total of 12 would mean the first
    // callback ran again, and 21 that the Deny ran the second one too.
    EXPECT_EQ(calls, 11);
    EXPECT_TRUE(pm.GetAllRequiredPermission());

    pm.CheckPermission();  // no callback given: nothing to run
    EXPECT_FALSE(pm.writeRequested);
}

TEST_F(PermissionManagerTest, AnswersAfterTheManagerIsGoneAreDropped) {
    PermissionManager& pm = manager();
    int calls = 0;
    pm.CheckPermission([&] { ++calls; });
    engine->destroy(pm.gameObject());
    // The destruction takes effect by the end of this frame, and `pm` must not be used from here
    // on. The dialog itself stays open on the bridge, so it can still be answered.
    engine->step();
    ASSERT_FALSE(PermissionManager::instance);
    ASSERT_TRUE(bridge().answer(PermissionAnswer::Deny));
    EXPECT_TRUE(dialogs().empty());  // nobody left to ask again
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace faunix::testing
