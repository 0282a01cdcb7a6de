#pragma once
// One run of the app's announcements on its own engine: the manager and loader as "Startup" places
// them, optionally the main scene's pop-up, the loopback services with our three announcements,
// and a persistent folder that a later run can be given again.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "MakerServices.h"
#include "announcements/AnnounceDataHandler.h"
#include "announcements/AnnouncementManager.h"
#include "announcements/AnnouncementSettings.h"
#include "announcements/AnnouncementUIHandler.h"
#include "app/scenes/AnnouncementScenes.h"
#include "app/scenes/InterfaceBuilders.h"
#include "notifications/AnnouncementContent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace faunix::testing {

namespace fs = std::filesystem;

// A folder of its own for one test, removed with it.
struct ScratchFolder {
    fs::path path;
    explicit ScratchFolder(const std::string& what) {
        static int counter = 0;
        path = fs::temp_directory_path() /
            ("faunix-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// 2026-03-02 10:00 UTC.
inline constexpr double dayOneTen = 1772445600;

struct AnnouncementRun {
    engine::Engine e{[] {
        engine::EngineSettings s;
        s.webSettleWait = 2.0;
        return s;
    }()};
    AnnouncementManager* manager = nullptr;
    AnnounceDataHandler* loader = nullptr;
    AnnouncementUIHandler* popUp = nullptr;

    // `services` empty: the notification service is out of reach.
    AnnouncementRun(const fs::path& persistent, const std::string& services, double utcStart = dayOneTen) {
        e.application().persistentDataPath = persistent.string();
        e.application().platform = engine::Platform::Android;
        e.time().unixStart = utcStart;
        e.service<AnnouncementSettings>().notificationServiceBase = services.empty() ? "http://127.0.0.1:9" : services;
    }

    void startManager() {
        engine::Engine::BuildScope scope(e);
        buildAnnouncementManager(e.activeScene());
    }
    void buildPopUp() {
        engine::Engine::BuildScope scope(e);
        popUp = &buildAnnouncementPopUp(builders::screenCanvas(e.activeScene()));
    }
    // Starts what was built and plays until the manager has its list (or `frames` pass).
    void settle(int frames = 30) {
        e.runFrames(1);
        manager = AnnouncementManager::Instance.get();
        loader = manager ? manager->announceDataHandler() : nullptr;
        for (int i = 0; i < frames && manager && manager->IsLoading(); ++i) e.runFrames(1);
    }
    engine::GameObject* object(const std::string& path) const { return e.findObject(path); }
    static std::string pagePath(int page, const std::string& child = "") {
        return "Canvas/AnnouncementPopUp/Container/Viewport/Panel/Page" + std::to_string(page) +
            (child.empty() ? "" : "/" + child);
    }
    std::string title(int page) const;
};

inline std::string AnnouncementRun::title(int page) const {
    engine::GameObject* t = object(pagePath(page, "Title"));
    return t ? t->getComponent<engine::Text>()->text : "(no page)";
}

// The loopback services with our announcements in a storage folder.
struct PublishedServices {
    ScratchFolder storage{"notif-storage"};
    MakerServices services;
    std::string address;
    PublishedServices() {
        std::string error;
        EXPECT_TRUE(announcements::writeAnnouncementContent(storage.path, &error)) << error;
        address = services.start(storage.path);
        EXPECT_FALSE(address.empty());
    }
};

}  // namespace faunix::testing
