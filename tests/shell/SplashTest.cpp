/*
 * Runs the two startup copy components on a small package folder and checks what reaches the
 * persistent folder, the log and the active scene. SplashLoad copies the missing card images of
 * two package folders, one folder after the other, and opens "SplashScreen" after its caution
 * action; splash rewrites the four dataset files and then opens the main scene. The copies are
 * spread over frames, so a test steps the engine before it looks at the files. The persistent
 * folder outlives a boot(), so a second start finds the copies of the first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ShellFixture.h"
#include "platform/core/Actions.h"
#include "platform/core/SceneManager.h"
#include "platform/device/PermissionBridge.h"
#include "shell/PermissionManager.h"
#include "shell/SplashLoad.h"
#include "shell/splash.h"

namespace faunix::testing {
namespace {

class SplashTest : public ShellFixture {
protected:
    void SetUp() override {
        // This has to come first, since it creates `root`, under which the package files are
        // written.
        ShellFixture::SetUp();
        writeFile(root / "package" / "new_Faunix" / "Ant.jpg", "ant v1");
        writeFile(root / "package" / "new_Faunix" / "Bear.jpg", "bear v1");
        // This file and deeper/Cow.jpg are there to be left out: the count logged for the folder
        // is 2, for Ant and Bear, not 4.
        writeFile(root / "package" / "new_Faunix" / "notes.txt", "not a card");
        writeFile(root / "package" / "new_Faunix" / "deeper" / "Cow.jpg", "not at the top");
        writeFile(root / "package" / "ZentrikEdu_Animal" / "EduAnt.jpg", "edu ant v1");
        for (const char* name : {"marker_educard181214.dat", "marker_educard181214.xml", "Faunix.dat", "Faunix.xml"})
            writeFile(root / "package" / "Vuforia" / name, std::string(name) + " v1");
    }

    // The startup scene's copy work: a PermissionManager (the camera already granted, so no dialog
    // waits) and the SplashLoad; "SplashScreen" and the main scene exist in the catalogue.
    engine::Engine& startUp() {
        return boot([this](engine::GameObject& go) {
            registerScenes(go.engine());
            auto& bridge = go.engine().service<engine::PermissionBridge>();
            bridge.grant(engine::permissions::camera);
            bridge.grant(engine::permissions::writeExternalStorage);
            go.addComponent<PermissionManager>();
            go.addComponent<SplashLoad>();
        });
    }
    engine::Engine& splashScreen() {
        return boot([this](engine::GameObject& go) {
            registerScenes(go.engine());
            go.addComponent<splash>();
        });
    }
    void registerScenes(engine::Engine& e) {
        // The scenes can be empty: they need to exist so that loading them by name works, and the
        // tests compare nothing but the active scene's name.
        e.scenes().add("SplashScreen", [](engine::Scene&) {});
        e.scenes().add("CardBoardPlusNewAnimal", [](engine::Scene&) {});
    }

    // Frames until `done` holds (at most ten simulated seconds).
    template <class F>
    bool stepUntil(F done) {
        // 600 frames for ten seconds means 60 frames a second. The condition is tested before each
        // step, so one that already holds costs no frame.
        for (int frame = 0; frame < 600; ++frame) {
            if (done()) return true;
            engine->step();
        }
        // The loop ends right after a step, so the state after the 600th is tested here.
        return done();
    }
    // Settles the two copy routines: they end within a few frames per file.
    void finishCopies() {
        // Half a simulated second. With many more package files this would have to grow, or copies
        // still under way would look like missing ones.
        for (int frame = 0; frame < 30; ++frame) engine->step();
    }
    std::set<std::string> names(const fs::path& folder) const {
        std::set<std::string> found;
        // Lists whatever is in the folder, leftover temporary files and subfolders included, and
        // throws if the folder does not exist.
        for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
        return found;
    }
    std::string scene() const { return engine->scenes().activeScene().name(); }
    fs::path copies() const { return root / "persistent"; }
};

TEST_F(SplashTest, FirstStartCopiesTheCardImagesOfBothFoldersWhole) {
    startUp();
    finishCopies();
    EXPECT_TRUE(logged("2 => " + package() + "/new_Faunix"));
    EXPECT_TRUE(logged("1 => " + package() + "/ZentrikEdu_Animal"));
    EXPECT_EQ(names(copies() / "new_Faunix"), (std::set<std::string>{"Ant.jpg", "Bear.jpg"}));  // no temp files
    EXPECT_EQ(names(copies() / "ZentrikEdu_Animal"), std::set<std::string>{"EduAnt.jpg"});
    EXPECT_EQ(readFile(copies() / "new_Faunix" / "Bear.jpg"), "bear v1");
    EXPECT_EQ(readFile(copies() / "ZentrikEdu_Animal" / "EduAnt.jpg"), "edu ant v1");
    EXPECT_EQ(engine->log().count(engine::LogLevel::Error), 0u);
}

TEST_F(SplashTest, LaterStartsCopyOnlyTheImagesThatAreMissing) {
    startUp();
    finishCopies();
    // Both sources change but just one copy is removed: Ant keeps v1, because a copy that exists
    // is not compared with its source, and Bear comes back as v2.
    writeFile(root / "package" / "new_Faunix" / "Ant.jpg", "ant v2");
    writeFile(root / "package" / "new_Faunix" / "Bear.jpg", "bear v2");
    fs::remove(copies() / "new_Faunix" / "Bear.jpg");  // deleted by hand

    startUp();
    finishCopies();
    EXPECT_EQ(readFile(copies() / "new_Faunix" / "Ant.jpg"), "ant v1");
    EXPECT_EQ(readFile(copies() / "new_Faunix" / "Bear.jpg"), "bear v2");
    EXPECT_EQ(readFile(copies() / "ZentrikEdu_Animal" / "EduAnt.jpg"), "edu ant v1");
}

TEST_F(SplashTest, AReadThatFailsWritesNothing) {
    startUp();
    engine->step();  // the first folder has been listed and its first file asked for
    // Removed after the listing on purpose: gone any earlier, it would simply not be listed and no
    // read would fail.
    fs::remove(root / "package" / "new_Faunix" / "Bear.jpg");
    finishCopies();
    EXPECT_TRUE(fs::exists(copies() / "new_Faunix" / "Ant.jpg"));
    EXPECT_FALSE(fs::exists(copies() / "new_Faunix" / "Bear.jpg"));
    // An empty or partial Bear.jpg left here would count as present, and the next start would not
    // copy it again.
    EXPECT_EQ(names(copies() / "new_Faunix"), std::set<std::string>{"Ant.jpg"});
    EXPECT_TRUE(engine->log().containsPart("Could not read " + package() + "/new_Faunix/Bear.jpg"));
    EXPECT_TRUE(fs::exists(copies() / "ZentrikEdu_Animal" / "EduAnt.jpg"));  // the next folder still goes on

    // The next start copies it once the package has it again.
    writeFile(root / "package" / "new_Faunix" / "Bear.jpg", "bear v1");
    startUp();
    finishCopies();
    EXPECT_EQ(readFile(copies() / "new_Faunix" / "Bear.jpg"), "bear v1");
}

TEST_F(SplashTest, AnEmptyFolderLogsZeroAndAMissingOneEndsTheCopiesButNotTheScene) {
    fs::remove_all(root / "package" / "ZentrikEdu_Animal");
    fs::create_directories(root / "package" / "ZentrikEdu_Animal");
    startUp();
    finishCopies();
    EXPECT_TRUE(logged("0 => " + package() + "/ZentrikEdu_Animal"));
    // names() throws on a missing folder, so this also shows that an empty source folder still
    // gets its counterpart.
    EXPECT_TRUE(names(copies() / "ZentrikEdu_Animal").empty());

    fs::remove_all(root / "package" / "new_Faunix");
    fs::remove_all(copies());
    writeFile(root / "package" / "ZentrikEdu_Animal" / "EduBear.jpg", "edu bear");
    startUp();
    finishCopies();
    EXPECT_EQ(engine->log().count(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(engine->log().containsPart("ZentrikEdu_Animal"));  // the second step never started
    EXPECT_FALSE(fs::exists(copies() / "ZentrikEdu_Animal" / "EduBear.jpg"));

    auto* load = engine->findObjectOfType<SplashLoad>();
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(engine::callAction(*load, "NotifCaution", {}).ran);
    engine->runFor(1.6);
    EXPECT_EQ(scene(), "SplashScreen");
}

TEST_F(SplashTest, APersistentFolderThatCannotBeWrittenIsLoggedNotACrash) {
    // A plain file in the folder's place makes creating folders beneath it fail for any user,
    // whereas taking away write permission would not stop root.
    writeFile(root / "blocked", "a file where the folder should be");
    boot([this](engine::GameObject& go) {
        go.engine().application().persistentDataPath = (root / "blocked").string();
        registerScenes(go.engine());
        go.addComponent<PermissionManager>();
        go.addComponent<SplashLoad>();
        go.addComponent<splash>();
    });
    finishCopies();
    EXPECT_GE(engine->log().count(engine::LogLevel::Error), 2u);  // the images and the datasets
    EXPECT_EQ(scene(), "CardBoardPlusNewAnimal");                 // the splash still moves on
}

TEST_F(SplashTest, TheCautionButtonOpensTheSplashScreenOneAndAHalfSecondsAfterTheFirstPress) {
    startUp();
    auto* load = engine->findObjectOfType<SplashLoad>();
    ASSERT_NE(load, nullptr);
    const double pressed = engine->time().time;
    load->NotifCaution();
    engine->runFor(0.5);
    // This second press must not restart the wait. Counted from the first press, the scene is
    // still closed at 1.45 s and open at about 1.55 s; a restarted wait would end at about 2.0 s
    // and fail the check.
    load->NotifCaution();
    while (engine->time().time < pressed + 1.45) engine->step();
    EXPECT_NE(scene(), "SplashScreen");
    engine->runFor(0.1);
    EXPECT_EQ(scene(), "SplashScreen");
    // Runs on to about 2.55 s, past the 2.0 s at which the second press's wait would have ended.
    engine->runFor(1.0);  // the second wait ended with its scene
    EXPECT_EQ(scene(), "SplashScreen");
}

TEST_F(SplashTest, TheSplashRewritesTheDatasetsInOrderAndOpensTheMainScene) {
    splashScreen();
    ASSERT_TRUE(stepUntil([&] { return scene() == "CardBoardPlusNewAnimal"; }));
    std::vector<std::string> saved;
    for (const auto& line : engine->log().lines())
        if (line.text.starts_with("File successfully saved at: ")) saved.push_back(line.text);
    const std::string at = "File successfully saved at: " + persistent() + "/Vuforia/";
    // Comparing whole vectors checks the order as well as the names, and that no file is saved
    // twice.
    EXPECT_EQ(saved,
              (std::vector<std::string>{at + "marker_educard181214.dat", at + "marker_educard181214.xml",
                                        at + "Faunix.dat", at + "Faunix.xml"}));

    // Every run writes them again.
    writeFile(root / "package" / "Vuforia" / "Faunix.xml", "Faunix.xml v2");
    splashScreen();
    ASSERT_TRUE(stepUntil([&] { return scene() == "CardBoardPlusNewAnimal"; }));
    // No extra frames are run after the scene change, so the datasets have to be complete when the
    // main scene opens. Unlike the card images, an existing copy is overwritten.
    EXPECT_EQ(readFile(copies() / "Vuforia" / "Faunix.xml"), "Faunix.xml v2");
    EXPECT_EQ(names(copies() / "Vuforia").size(), 4u);
}

TEST_F(SplashTest, ADatasetThatCannotBeReadKeepsThePreviousCopy) {
    splashScreen();
    ASSERT_TRUE(stepUntil([&] { return scene() == "CardBoardPlusNewAnimal"; }));
    // The third of the four files fails to read, so the fourth arriving as v2 shows that the
    // routine goes on after a failure, while the old third copy stays as it was.
    fs::remove(root / "package" / "Vuforia" / "Faunix.dat");
    writeFile(root / "package" / "Vuforia" / "Faunix.xml", "Faunix.xml v2");

    splashScreen();
    ASSERT_TRUE(stepUntil([&] { return scene() == "CardBoardPlusNewAnimal"; }));
    EXPECT_EQ(readFile(copies() / "Vuforia" / "Faunix.dat"), "Faunix.dat v1");
    EXPECT_EQ(readFile(copies() / "Vuforia" / "Faunix.xml"), "Faunix.xml v2");
    EXPECT_TRUE(engine->log().containsPart("Could not read " + package() + "/Vuforia/Faunix.dat"));
    EXPECT_FALSE(logged("File successfully saved at: " + persistent() + "/Vuforia/Faunix.dat"));
}

}  // namespace
}  // namespace faunix::testing
