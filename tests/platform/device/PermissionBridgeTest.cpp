/*
 * Exercises the permission dialogs as a queue: a request for an undecided permission opens a
 * dialog, and answer() plays the user by settling the oldest one. A permission already granted or
 * refused for good is settled inside the request, with no dialog. Requests made with callbacks and
 * requestUserPermission, which has none, share the same state and the same queue. The later tests
 * use remember() to carry grants from one engine to the next through a file.
 */
#include "platform/device/PermissionBridge.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TempFolder.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"

namespace engine {
namespace {

using Names = std::vector<std::string>;

// Records in `calls` which callback ran, and in what order. `e` must stay the first member,
// because `bridge` is initialized from it.
class PermissionTest : public ::testing::Test {
protected:
    // A request whose callbacks write "<tag> allow|deny|forever" into `calls`.
    void ask(const std::string& permission, const std::string& tag) {
        // The tag is captured by value because the callbacks can run long after ask() has
        // returned.
        bridge.request(
            permission, [this, tag] { calls.push_back(tag + " allow"); },
            [this, tag] { calls.push_back(tag + " deny"); }, [this, tag] { calls.push_back(tag + " forever"); });
    }

    Engine e;
    PermissionBridge& bridge = e.service<PermissionBridge>();
    Names calls;
};

TEST_F(PermissionTest, DialogsAreAnsweredOldestFirstWithTheMatchingCallback) {
    ask(permissions::camera, "camera");
    ask(permissions::writeExternalStorage, "write");
    ask(permissions::recordAudio, "mic");
    EXPECT_EQ(bridge.openDialogs(),
              (Names{permissions::camera, permissions::writeExternalStorage, permissions::recordAudio}));
    EXPECT_TRUE(calls.empty());  // nothing runs before the user answers

    // Three different answers in a row show that each goes to the oldest dialog still open: camera
    // is denied, write allowed, mic refused for good.
    ASSERT_TRUE(bridge.answer(PermissionAnswer::Deny));
    ASSERT_TRUE(bridge.answer(PermissionAnswer::Allow));
    ASSERT_TRUE(bridge.answer(PermissionAnswer::DenyForGood));
    EXPECT_FALSE(bridge.answer(PermissionAnswer::Allow));  // none left
    EXPECT_EQ(calls, (Names{"camera deny", "write allow", "mic forever"}));

    EXPECT_FALSE(bridge.isPermitted(permissions::camera));
    EXPECT_TRUE(bridge.isPermitted(permissions::writeExternalStorage));
    EXPECT_TRUE(bridge.hasUserAuthorizedPermission(permissions::writeExternalStorage));
    EXPECT_TRUE(bridge.deniedForGood(permissions::recordAudio));
    // A plain deny leaves the permission open to another request; only the third answer closes it
    // for good.
    EXPECT_FALSE(bridge.deniedForGood(permissions::camera));
}

TEST_F(PermissionTest, APlainDenyCanAskAgainUntilRefusedForGood) {
    // The way the app asks for the camera: a plain deny brings the dialog straight back.
    std::function<void()> requestCamera = [&] {
        // requestCamera passes itself as the deny callback. It is captured by reference, since it
        // is not yet built when the lambda is made, and so it has to outlive the open dialog.
        bridge.request(
            permissions::camera, [&] { calls.push_back("allow"); }, requestCamera, [&] { calls.push_back("forever"); });
    };
    requestCamera();
    // The deny callback opens a new dialog while answer() is still running. The answered one must
    // be gone by then, or two would be listed here.
    bridge.answer(PermissionAnswer::Deny);
    EXPECT_EQ(bridge.openDialogs(), Names{permissions::camera});
    bridge.answer(PermissionAnswer::Deny);
    EXPECT_EQ(bridge.openDialogs(), Names{permissions::camera});
    bridge.answer(PermissionAnswer::DenyForGood);
    EXPECT_TRUE(bridge.openDialogs().empty());
    EXPECT_EQ(calls, Names{"forever"});

    // Refused for good: no dialog any more, the refusal comes back at once.
    requestCamera();
    // This call has no callback, so the second "forever" comes from requestCamera() alone.
    bridge.requestUserPermission(permissions::camera);
    EXPECT_TRUE(bridge.openDialogs().empty());
    EXPECT_EQ(calls, (Names{"forever", "forever"}));
}

TEST_F(PermissionTest, AGrantedPermissionOpensNoDialog) {
    bridge.grant(permissions::camera);
    ask(permissions::camera, "camera");
    bridge.requestUserPermission(permissions::camera);
    // The allow callback has run without any answer(), so a granted permission is settled inside
    // request().
    EXPECT_EQ(calls, Names{"camera allow"});
    EXPECT_TRUE(bridge.openDialogs().empty());
}

TEST_F(PermissionTest, TheEnginesOwnInterfaceSharesTheStateAndSettlesOtherDialogs) {
    // At start-up the engine asks for both, then the bridge asks for the camera too.
    bridge.requestUserPermission(permissions::camera);
    bridge.requestUserPermission(permissions::writeExternalStorage);
    ask(permissions::camera, "camera");
    // Asking twice for the same permission does not merge the dialogs: camera, write and camera
    // again make 3.
    ASSERT_EQ(bridge.openDialogs().size(), 3u);

    // Allowing the first camera dialog closes the bridge's one as allowed; the write one stays.
    bridge.answer(PermissionAnswer::Allow);
    // The answered dialog had no callbacks of its own. The call recorded here belongs to the later
    // camera dialog, which was settled along with it although the write dialog stands between
    // them.
    EXPECT_EQ(calls, Names{"camera allow"});
    EXPECT_EQ(bridge.openDialogs(), Names{permissions::writeExternalStorage});
    EXPECT_TRUE(bridge.isPermitted(permissions::camera));

    // A refusal for good settles later dialogs for the same permission the same way.
    ask(permissions::writeExternalStorage, "write");
    // Two write dialogs are open: the older one without callbacks, and the one from ask(), which
    // is settled with it and reports "forever".
    bridge.answer(PermissionAnswer::DenyForGood);
    EXPECT_EQ(calls, (Names{"camera allow", "write forever"}));
    EXPECT_TRUE(bridge.openDialogs().empty());
    EXPECT_FALSE(bridge.hasUserAuthorizedPermission(permissions::writeExternalStorage));
}

TEST_F(PermissionTest, AFailingCallbackIsLoggedAndTheQueueCarriesOn) {
    // The deny and refused-for-good callbacks are left empty; the allow callback throws, so the
    // answer below has to cope with the failure.
    bridge.request(permissions::camera, [] { throw std::runtime_error("no camera"); }, {}, {});
    bridge.requestUserPermission(permissions::recordAudio);  // no callbacks at all
    ask(permissions::writeExternalStorage, "write");
    EXPECT_TRUE(bridge.answer(PermissionAnswer::Allow));
    EXPECT_TRUE(e.log().containsPart("no camera"));
    // The grant stands even though its callback failed.
    EXPECT_TRUE(bridge.isPermitted(permissions::camera));
    EXPECT_TRUE(bridge.answer(PermissionAnswer::Deny));
    EXPECT_TRUE(bridge.answer(PermissionAnswer::Deny));
    EXPECT_EQ(calls, Names{"write deny"});
}

// Each engine plays one launch of the app, and the file is all they share. The first block ends
// before the second engine starts, so nothing can pass between them in memory.
TEST(PermissionMemory, AGrantLastsIntoTheNextLaunchADenialDoesNot) {
    faunix::testing::TempFolder dir("permissions");
    const std::filesystem::path file = dir.path / "granted";
    {
        Engine first;
        PermissionBridge& bridge = first.service<PermissionBridge>();
        bridge.remember(file);  // nothing stored yet
        bridge.requestUserPermission(permissions::camera);
        bridge.requestUserPermission(permissions::writeExternalStorage);
        bridge.requestUserPermission(permissions::recordAudio);
        // The answers follow the order of the requests: camera is allowed, write denied, and the
        // microphone refused for good.
        ASSERT_TRUE(bridge.answer(PermissionAnswer::Allow));
        ASSERT_TRUE(bridge.answer(PermissionAnswer::Deny));
        ASSERT_TRUE(bridge.answer(PermissionAnswer::DenyForGood));
    }
    Engine second;
    PermissionBridge& bridge = second.service<PermissionBridge>();
    bridge.remember(file);
    EXPECT_TRUE(bridge.isPermitted(permissions::camera));
    bool allowed = false;
    bridge.request(permissions::camera, [&] { allowed = true; }, {}, {});
    EXPECT_TRUE(allowed);  // no dialog: granted before
    bridge.requestUserPermission(permissions::writeExternalStorage);
    bridge.requestUserPermission(permissions::recordAudio);
    // Even the refusal for good is forgotten with the first engine, so both permissions open a
    // dialog again. Write is the older one and gets the next answer.
    EXPECT_EQ(bridge.openDialogs(), (Names{permissions::writeExternalStorage, permissions::recordAudio}));
    // A grant in this launch is added to the kept ones.
    ASSERT_TRUE(bridge.answer(PermissionAnswer::Allow));
    // The second engine is still alive here, so its grant must have reached the file when the
    // dialog was answered, not at shutdown.
    Engine third;
    third.service<PermissionBridge>().remember(file);
    EXPECT_TRUE(third.service<PermissionBridge>().isPermitted(permissions::camera));
    EXPECT_TRUE(third.service<PermissionBridge>().isPermitted(permissions::writeExternalStorage));
    // Its dialog in the second launch was left unanswered, so there is no grant to keep.
    EXPECT_FALSE(third.service<PermissionBridge>().isPermitted(permissions::recordAudio));
}

TEST(PermissionMemory, AFileThatIsNotAListOfNamesGrantsOnlyItsNames) {
    faunix::testing::TempFolder dir("permissions");
    struct Case {
        const char* name;
        std::string content;
        bool camera;
    };
    // Bad lines are skipped one by one, so the camera name after the junk still counts. The
    // oversized file starts with that same valid name yet grants nothing, so the size limit
    // rejects the whole file and not just the long line.
    const Case cases[] = {
        {"names among junk", "garbage line with spaces\n\x01\x02\nandroid.permission.CAMERA\n", true},
        {"a name too long", std::string(300, 'a') + "\n", false},
        {"oversized", "android.permission.CAMERA\n" + std::string(20000, 'x'), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        // The case name doubles as the file name, so the cases do not overwrite each other in the
        // shared folder.
        const std::filesystem::path file = dir.path / c.name;
        ASSERT_TRUE(files::writeAtomic(file, c.content));
        Engine e;
        PermissionBridge& bridge = e.service<PermissionBridge>();
        bridge.remember(file);
        EXPECT_EQ(bridge.isPermitted(permissions::camera), c.camera) << c.name;
        EXPECT_FALSE(bridge.isPermitted("garbage line with spaces")) << c.name;
    }
}

}  // namespace
}  // namespace engine
