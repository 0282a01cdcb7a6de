/*
 * Drives the loading scene and the store-link request through a real engine, on the files and
 * preferences of the localisation fixture. The first group registers the loading and feeding
 * scenes plus an empty one, loads them by name and steps frames until a flag, a bar value or the
 * active scene can be checked. The second group runs an HTTP server on its own thread and points
 * the link component at it, so answers travel over a real socket. Results are read back from the
 * preferences and the log. The server has to be listening before a fetch and stopped before its
 * thread is joined.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "app/scenes/FeedingScenes.h"
#include "app/scenes/LanguageScenes.h"
#include "content/MakerServiceSettings.h"
#include "localisation/LoadHandlingData.h"
#include "localisation/LocalisationFixture.h"
#include "localisation/loadflag.h"
#include "localisation/usingjason.h"
#include "platform/core/GameObject.h"
#include "platform/io/Web.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace faunix::testing {
namespace {

class LanguageScenesTest : public LocalisationFixture {
protected:
    void SetUp() override {
        LocalisationFixture::SetUp();
        writeUi("english", std::vector<std::string>(23, "text"));
        writeFlag("arabic");
        writeFlag("");  // the neutral "Flag"
        e.scenes().add(loadingFeedingSceneName, buildLoadingFeedingScene);
        e.scenes().add(feedingSceneName, buildFeedingScene);
        // An empty builder is enough here, because the flag test checks nothing but the name of
        // the active scene after the change.
        e.scenes().add("Other", [](engine::Scene&) {});
    }
    // The bar is looked up on each call, so the value belongs to the scene loaded at that moment.
    // It needs the loading scene to be active, since the lookup result is dereferenced unchecked.
    float fill() { return e.findObject("Canvas/LoaderBar")->getComponent<engine::Image>()->fillAmount; }
};

TEST_F(LanguageScenesTest, TheLoadingScreenFillsItsBarAndOpensTheFeedingScene) {
    e.prefs().setString("version", "v.1.2");
    e.scenes().loadScene(loadingFeedingSceneName);
    e.runFrames(2);
    EXPECT_EQ(e.findObject("Canvas/Version")->getComponent<engine::Text>()->text, "v.1.2");
    EXPECT_FLOAT_EQ(fill(), 0.01f);  // before the start button
    ASSERT_TRUE(e.findObject("Canvas/Caution/StartButton")->getComponent<engine::Button>()->press());
    EXPECT_FALSE(e.findObject("Canvas/Caution")->activeSelf());
    // This reference belongs to the loading scene and is used just while that scene is active. The
    // last check, after the change, goes through the scene manager instead.
    auto& screen = *e.findObject("Canvas")->getComponent<usingjason>();
    e.step();
    ASSERT_TRUE(screen.async);
    // The bar is compared with the operation's own progress in the same frame plus a fixed 0.09,
    // so a progress of 0.5 would show as 0.59. That keeps the test independent of how much loads
    // in one step.
    EXPECT_FLOAT_EQ(fill(), screen.async->progress() + 0.09f);
    e.step();
    EXPECT_GT(screen.async->progress(), 0.f);
    EXPECT_FLOAT_EQ(fill(), screen.async->progress() + 0.09f);
    e.runFrames(10);
    EXPECT_EQ(e.scenes().activeScene().name(), feedingSceneName);
}

TEST_F(LanguageScenesTest, LoadflagShowsTheStoredLanguagesFlagAndChangesSceneAfterAPause) {
    e.prefs().setString("Language", "arabic");
    e.scenes().loadScene(loadingFeedingSceneName);
    e.runFrames(2);
    engine::GameObject& flag = *e.findObject("Canvas/Flag");
    const auto& sprite = flag.getComponent<engine::Image>()->sprite;
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "arabicFlag");
    EXPECT_EQ(sprite->pivotX(), .5f);
    flag.getComponent<loadflag>()->GetScene("Other");
    EXPECT_TRUE(e.findObject("Canvas/LoadingPanel")->activeSelf());
    // The two waits bracket the pause: at 1.4 s the old scene must still be active, and by 1.6 s
    // plus one step the new one must have taken over.
    e.runFor(1.4);
    EXPECT_EQ(e.scenes().activeScene().name(), loadingFeedingSceneName);
    e.runFor(0.2);
    e.step();
    EXPECT_EQ(e.scenes().activeScene().name(), "Other");

    // With no stored language the neutral picture "Flag" is asked for.
    e.prefs().deleteKey("Language");
    e.scenes().loadScene(loadingFeedingSceneName);
    e.runFrames(2);
    EXPECT_EQ(e.findObject("Canvas/Flag")->getComponent<engine::Image>()->sprite->name(), "Flag");
}

class StoreLinkTest : public LocalisationFixture {
protected:
    void SetUp() override {
        LocalisationFixture::SetUp();
        server.Get("/link", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("https://store.example/faunix", "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // The port is bound before the thread starts, so its number is already known to url(). The
        // call in the thread blocks until stop().
        listener = std::thread([this] { server.listen_after_bind(); });
        // Waits for the accept loop, so that neither a request nor stop() comes ahead of it. The
        // ten-second limit keeps a server that never starts from hanging the test.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server.is_running() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        e.web().setSettleWait(5.0);
    }
    // The order matters: stop() makes the listening call return, and joining first would wait
    // forever. The joinable() check covers a SetUp that ended at the port assertion, before the
    // thread existed.
    void TearDown() override {
        server.stop();
        if (listener.joinable()) listener.join();
        LocalisationFixture::TearDown();
    }
    // The build scope closes before the frames run, which is why the component is carried out
    // through a pointer. The returned reference is owned by the engine's scene, not by the caller.
    GetMyIp& fetch(const std::string& address) {
        GetMyIp* ip = nullptr;
        {
            engine::Engine::BuildScope build(e);
            ip = &addStoreLink(e.activeScene(), address);
        }
        e.runFrames(5);
        return *ip;
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    std::thread listener;
    int port = 0;
};

TEST_F(StoreLinkTest, TheAnswerIsStoredAndLogged) {
    GetMyIp& ip = fetch(url("/link"));
    EXPECT_EQ(e.prefs().getString("link_store"), "https://store.example/faunix");
    EXPECT_TRUE(e.log().contains("https://store.example/faunix"));
    EXPECT_TRUE(ip.mLoadHandlingData().OnLoadHandlingDataRunning.empty());  // listened once
}

TEST_F(StoreLinkTest, TheLoadingScreenFetchesTheLinkFromTheServicesSettings) {
    // The address is set before the scene is loaded, so it is in place whenever the scene comes to
    // read it.
    e.service<MakerServiceSettings>().storeLinkAddress = url("/link");
    e.scenes().add(loadingFeedingSceneName, buildLoadingFeedingScene);
    e.scenes().loadScene(loadingFeedingSceneName);
    e.runFrames(6);
    EXPECT_EQ(e.prefs().getString("link_store"), "https://store.example/faunix");
}

TEST_F(StoreLinkTest, AFailedRequestOrNoAddressStoresNothing) {
    GetMyIp& broken = fetch(url("/broken"));
    EXPECT_FALSE(e.prefs().hasKey("link_store"));
    // The request object exists although nothing was stored, which shows that the request was made
    // and its 500 answer turned down. With the empty address below there is no request object at
    // all.
    EXPECT_TRUE(broken.mLoadHandlingData().www);
    GetMyIp& unset = fetch("");
    EXPECT_FALSE(unset.mLoadHandlingData().www);  // nothing was requested
    EXPECT_FALSE(e.prefs().hasKey("link_store"));
}

}  // namespace
}  // namespace faunix::testing
