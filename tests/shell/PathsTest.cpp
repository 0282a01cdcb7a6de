/*
 * Runs the startup components on real folders and a SQLite store and checks the strings,
 * preferences and files they leave behind. Each test builds its component in the callback given to
 * boot(), so the fields set there are in place before awake, and start has run when boot()
 * returns. Another boot() in the same test keeps the folders and the store, which is how behaviour
 * that depends on an earlier run is tested. It also destroys the previous engine, so references
 * and component pointers from an earlier start must not be used after it.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "platform/core/Actions.h"
#include "platform/ui/Text.h"
#include "shell/AppsVersion.h"
#include "shell/ClearCache.h"
#include "shell/ClearPath.h"
#include "shell/DeleteAllPprefs.h"
#include "shell/MainPath.h"
#include "shell/PlayerPrefModule.h"

namespace faunix::testing {
namespace {

using engine::Platform;

class MainPathTest : public ShellFixture {};

TEST_F(MainPathTest, FoldersAndAddressesFollowThePlatform) {
    struct Case {
        Platform platform;
        std::string persistentFolder;
        std::string tmp;
        std::string link;
        std::string download;
    };
    const std::string data = (root / "data").string();
    // In the first case the space in "my files" becomes %20 in the path; escaping that again for
    // the address turns its % into %25, which gives %2520. Android joins "Resources/" to the
    // folder name without a slash, while the iPhone case has one in between.
    const Case cases[] = {
        // The sibling "...Resources/" folder, escaped; its address escaped a second time.
        {Platform::Android, "/data/user/0/com.faunix.app/my files", "/data/user/0/com.faunix.app/my%20filesResources/",
         "file:///data/user/0/com.faunix.app/my%2520filesResources/", "https://content.example/assets/android/"},
        {Platform::Android, "/data/user/0/com.faunix.app/files", "/data/user/0/com.faunix.app/filesResources/",
         "file:///data/user/0/com.faunix.app/filesResources/", "https://content.example/assets/android/"},
        {Platform::IPhonePlayer, "/var/mobile/Documents 1", "/var/mobile/Documents%201/Resources/",
         "file:///var/mobile/Documents%25201/Resources/", "https://content.example/assets/ios/"},
        // Desktop players: the data folder's streaming assets, never escaped.
        {Platform::OSXPlayer, "/ignored", data + "/Data/StreamingAssets/", "file://" + data + "/Data/StreamingAssets/",
         "https://content.example/assets/ios/"},
        {Platform::Other, "/ignored", data + "/StreamingAssets/", "file://" + data + "/StreamingAssets/",
         "https://content.example/assets/ios/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::platformName(c.platform) + " " + c.persistentFolder);
        MainPath* path = nullptr;
        engine::Engine& e = boot(
            [&](engine::GameObject& go) {
                // boot() fills in its own folders before it calls this callback, so the case's
                // value replaces the default one and is there before awake.
                go.engine().application().persistentDataPath = c.persistentFolder;
                path = &go.addComponent<MainPath>();
                path->Linkdownload = "https://content.example/assets/";
            },
            c.platform);
        (void)e;
        EXPECT_EQ(path->TmpDataPath, c.tmp);
        EXPECT_EQ(path->LinkTmpDataPath, c.link);
        EXPECT_EQ(path->Linkdownload, c.download);
        EXPECT_EQ(MainPath::CurrentPath.get(), path);
    }
}

TEST_F(MainPathTest, EachInstanceAppendsThePlatformFolderToItsOwnSettingOnce) {
    MainPath* first = nullptr;
    MainPath* second = nullptr;
    engine::Engine& e = boot([&](engine::GameObject& go) {
        first = &go.addComponent<MainPath>();
        first->Linkdownload = "https://content.example/";
    });
    e.step();
    EXPECT_EQ(first->Linkdownload, "https://content.example/ios/");
    {
        // The scope holds back awake until it closes, so the second instance has its address
        // before the platform folder is appended to it.
        engine::Engine::BuildScope build(e);
        second = &e.activeScene().createObject("Second").addComponent<MainPath>();
        second->Linkdownload = "https://content.example/";
    }
    EXPECT_EQ(second->Linkdownload, "https://content.example/ios/");
    // The second instance's awake must leave the first one's address alone, while CurrentPath
    // moves on to the second.
    EXPECT_EQ(first->Linkdownload, "https://content.example/ios/");
    EXPECT_EQ(MainPath::CurrentPath.get(), second);
}

class AppsVersionTest : public ShellFixture {};

TEST_F(AppsVersionTest, ShowsAndStoresTheVersionTextAtStart) {
    engine::Text* label = nullptr;
    engine::Engine& e = boot([&](engine::GameObject& go) {
        auto& version = go.addComponent<AppsVersion>();
        version.VersionText = "v.2.4..3.2.II_01022026";
        label = &go.addComponent<engine::Text>();
        version.UIText = *label;
    });
    EXPECT_EQ(label->text, "v.2.4..3.2.II_01022026");
    // The key here is "version"; ClearCache keeps its own record under "AppVersion", so the two do
    // not overwrite each other.
    EXPECT_EQ(e.prefs().getString("version"), "v.2.4..3.2.II_01022026");
}

TEST_F(AppsVersionTest, SetVersionComposesTheTextFromTheBuildAndTodaysDate) {
    AppsVersion* version = nullptr;
    engine::Text* label = nullptr;
    engine::Engine& e = boot([&](engine::GameObject& go) {
        go.engine().application().version = "2.4";
        go.engine().time().unixStart =
            1772712000;  // 5 March 2026, 12:00 UTC: the 5th in every time zone but the far east
        version = &go.addComponent<AppsVersion>();
        version->staging = Staging::III;
        version->VersionVornlangAPI = 3;
        version->VersionGetFileAPI = 12;
        label = &go.addComponent<engine::Text>();
        version->UIText = *label;
    });
    ASSERT_TRUE(engine::callAction(*version, "SetVersion", {}).ran);
    // The parts are the application's 2.4, the numbers 3 and 12, the staging name, and the date as
    // day, month and year with leading zeros: 5 March 2026 gives 05032026.
    EXPECT_EQ(version->versionText(), "v.2.4..3.12.III_05032026");
    EXPECT_EQ(label->text, version->versionText());
    EXPECT_EQ(e.prefs().getString("version"), version->versionText());
}

class ClearCacheTest : public ShellFixture {
protected:
    // One start of the first scene with this build's version text.
    engine::Engine& start(const std::string& version, bool needClear = true) {
        // Capturing by reference works because boot() runs the callback before it returns, while a
        // string made for the call still exists.
        return boot([&](engine::GameObject& go) {
            auto& appVersion = go.addComponent<AppsVersion>();
            appVersion.VersionText = version;
            appVersion.UIText = go.addComponent<engine::Text>();
            auto& clear = go.addComponent<ClearCache>();
            clear._appVersion = appVersion;
            clear._thisBuildNeedClearCache = needClear;
        });
    }
};

TEST_F(ClearCacheTest, WipesOncePerVersionTextAndAgainAfterAnUpdate) {
    {
        auto prefs = storedPrefs();
        prefs->setString("Language", "korean");
    }
    writeFile(root / "persistent" / "notif" / "not.mb", "cache");

    engine::Engine& first = start("v.1.0");
    EXPECT_FALSE(first.prefs().hasKey("Language"));
    EXPECT_EQ(first.prefs().getString("AppVersion"), "v.1.0");
    // The store lies beside the persistent folder here, not in it, so the folder itself goes;
    // writeFile below creates it again.
    EXPECT_FALSE(fs::exists(root / "persistent"));

    // The second start of the same build leaves everything alone.
    first.prefs().setString("Language", "thai");
    writeFile(root / "persistent" / "new_Faunix" / "Ant.jpg", "card");
    // This call destroys the engine behind `first`, so anything wanted from it has to be read
    // before.
    engine::Engine& second = start("v.1.0");
    EXPECT_EQ(second.prefs().getString("Language"), "thai");
    EXPECT_TRUE(fs::exists(root / "persistent" / "new_Faunix" / "Ant.jpg"));

    // An update wipes again.
    engine::Engine& updated = start("v.1.1");
    EXPECT_FALSE(updated.prefs().hasKey("Language"));
    EXPECT_EQ(updated.prefs().getString("AppVersion"), "v.1.1");
    EXPECT_FALSE(fs::exists(root / "persistent"));
}

TEST_F(ClearCacheTest, OffReadsAndWritesNothing) {
    {
        auto prefs = storedPrefs();
        prefs->setString("AppVersion", "old");
        prefs->setInt("typeLib", 2);
    }
    writeFile(root / "persistent" / "keep.txt", "x");
    // The stored "old" differs from v.2.0, so with the flag on this start would wipe; with it off,
    // the record is not even brought up to date.
    engine::Engine& e = start("v.2.0", false);
    EXPECT_EQ(e.prefs().getString("AppVersion"), "old");
    EXPECT_EQ(e.prefs().getInt("typeLib"), 2);
    EXPECT_EQ(readFile(root / "persistent" / "keep.txt"), "x");
}

TEST_F(ClearCacheTest, KeepsThePreferenceStoreThatLivesInThePersistentFolder) {
    // As the app keeps it: the database inside the persistent folder. Deleting it under its open
    // connection would lose "AppVersion" and wipe again at every start.
    prefsFile = root / "persistent" / "prefs.db";
    writeFile(root / "persistent" / "Vuforia" / "Faunix.xml", "<x/>");
    // The name starts with the store's file name, so a rule that spared everything beginning with
    // "prefs.db" would be caught here.
    writeFile(root / "persistent" / "prefs.dbx", "not the store");

    start("v.3.0");
    EXPECT_FALSE(fs::exists(root / "persistent" / "Vuforia"));
    EXPECT_FALSE(fs::exists(root / "persistent" / "prefs.dbx"));
    EXPECT_TRUE(fs::exists(prefsFile));
    // The engine has to go first: an open connection could still answer from a deleted file,
    // whereas a new one reads what is really in the folder.
    engine.reset();
    EXPECT_EQ(storedPrefs()->getString("AppVersion"), "v.3.0");

    writeFile(root / "persistent" / "new_Faunix" / "Bear.jpg", "card");
    start("v.3.0");
    EXPECT_TRUE(fs::exists(root / "persistent" / "new_Faunix" / "Bear.jpg"));
}

TEST_F(ClearCacheTest, WithoutItsAppsVersionItFailsAndTouchesNothing) {
    storedPrefs()->setString("Language", "french");
    engine::Engine& e =
        boot([](engine::GameObject& go) { go.addComponent<ClearCache>()._thisBuildNeedClearCache = true; });
    // The flag is on but _appVersion was never set: the one error has to come before the wipe, or
    // "Language" would be gone.
    EXPECT_EQ(e.log().count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(e.prefs().getString("Language"), "french");
    EXPECT_FALSE(e.prefs().hasKey("AppVersion"));
}

class ClearPathTest : public ShellFixture {
protected:
    engine::Engine& start() {
        return boot([](engine::GameObject& go) { go.addComponent<ClearPath>(); });
    }
    std::string soundDir() const { return persistent() + "/Resources/sound/"; }
};

TEST_F(ClearPathTest, TheOldSoundFolderIsRetriedUntilItExistedAndThenNeverAgain) {
    start();
    EXPECT_TRUE(logged("False : " + soundDir()));
    // `engine->` is the fixture's pointer, while `engine::` still names the namespace, because a
    // name before :: is looked up among namespaces and types, not variables.
    EXPECT_FALSE(engine->prefs().hasKey("stInstall"));

    start();
    EXPECT_TRUE(logged("False : " + soundDir()));

    writeFile(soundDir() + "ant.wav", "a");
    writeFile(soundDir() + "README", "b");
    start();
    EXPECT_TRUE(logged("True : " + soundDir()));
    EXPECT_TRUE(logged("hapus"));
    EXPECT_FALSE(fs::exists(soundDir()));
    EXPECT_TRUE(fs::exists(root / "persistent" / "Resources"));
    EXPECT_EQ(engine->prefs().getString("stInstall"), "scinstall");

    writeFile(soundDir() + "bear.wav", "c");
    engine::Engine& later = start();
    // With the marker stored, neither the True nor the False line is logged, and a sound folder
    // that has come back is left alone.
    EXPECT_TRUE(later.log().lines().empty());
    EXPECT_TRUE(fs::exists(soundDir() + "bear.wav"));
}

TEST_F(ClearPathTest, AFolderThatCannotBeRemovedLeavesTheMarkerUnwritten) {
    writeFile(soundDir() + "ant.wav", "a");
    writeFile(soundDir() + "voices/ko.wav", "k");  // the removal is not recursive
    start();
    // The file at the top is already gone when removing the folder fails on the subfolder, and
    // nothing puts it back. With the marker absent, the next start tries again.
    EXPECT_FALSE(fs::exists(soundDir() + "ant.wav"));
    EXPECT_TRUE(fs::exists(soundDir() + "voices/ko.wav"));
    EXPECT_EQ(engine->log().count(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(logged("hapus"));
    EXPECT_FALSE(engine->prefs().hasKey("stInstall"));
}

class StoreResetTest : public ShellFixture {};

TEST_F(StoreResetTest, DeleteAllPprefsClearsTheStoreAtStart) {
    storedPrefs()->setString("Language", "german");
    engine::Engine& e = boot([](engine::GameObject& go) { go.addComponent<DeleteAllPprefs>(); });
    EXPECT_EQ(e.prefs().size(), 0u);
    ASSERT_FALSE(e.log().lines().empty());
    EXPECT_EQ(e.log().lines().back().level, engine::LogLevel::Warning);
    EXPECT_EQ(e.log().lines().back().text, "deleted");
    // Closing the engine and reopening the file shows that the clearing reached the disk and not
    // just the open store.
    engine.reset();
    EXPECT_EQ(storedPrefs()->size(), 0u);
}

TEST_F(StoreResetTest, PlayerPrefModuleClearsTheStoreWhenItsActionIsCalled) {
    storedPrefs()->setInt("labeled", 1);
    PlayerPrefModule* module = nullptr;
    engine::Engine& e = boot([&](engine::GameObject& go) { module = &go.addComponent<PlayerPrefModule>(); });
    EXPECT_EQ(PlayerPrefModule::Instance.get(), module);
    // Still there after start: unlike DeleteAllPprefs, this component clears nothing until its
    // action is called.
    EXPECT_EQ(e.prefs().getInt("labeled"), 1);
    EXPECT_TRUE(engine::callAction(*module, "DeleteAllPlayPref", {}).ran);
    EXPECT_EQ(e.prefs().size(), 0u);
}

}  // namespace
}  // namespace faunix::testing
