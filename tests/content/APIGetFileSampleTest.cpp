#include <gtest/gtest.h>

#include "app/App.h"
#include "content/ScriptedService.h"
#include "content/VoiceOverScene.h"
#include "services/DownloadLimits.h"

namespace faunix {
namespace {

using testing::PackEntry;
using testing::VoiceOverScene;

TEST(APIGetFileSampleAddress, CdnBaseBecomesStorageBaseAndTheQueryIsCut) {
    struct Case {
        const char* signedUrl;
        const char* expected;
    };
    const Case cases[] = {
        {"https://cdn.example/vo_korean_3rdgrade?Expires=1&Signature=abc", "https://store.example/vo_korean_3rdgrade"},
        {"https://cdn.example/vo_korean_3rdgrade", "https://store.example/vo_korean_3rdgrade"},
        {"https://other.example/vo_korean_3rdgrade?sig=1", "https://other.example/vo_korean_3rdgrade"},
        {"https://cdn.example/a?next=https://cdn.example/b", "https://store.example/a"},
        {"https://cdn.example/x/https://cdn.example/y", "https://store.example/x/https://store.example/y"},
        {"?only=query", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(APIGetFileSample::storageAddress(c.signedUrl, "https://cdn.example", "https://store.example"),
                  c.expected)
            << c.signedUrl;
    // A storage base that contains the CDN base is not replaced again and again.
    EXPECT_EQ(
        APIGetFileSample::storageAddress("https://cdn.example/f", "https://cdn.example", "https://cdn.example/mirror"),
        "https://cdn.example/mirror/f");
}

TEST(APIGetFileSampleTest, AnswerGivesTheStorageAddressToANewDownloadObjectAndRaisesTheEvent) {
    VoiceOverScene s;
    s.e.step();
    s.servePack("vo_korean_3rdgrade", {{"Whale"}});

    int raised = 0;
    std::string objectSeen;
    s.client->ResponseRunning.add([&] {
        ++raised;
        // The download object exists before the listeners hear of the answer.
        auto downloads = s.e.findObjectsOfType<DownloadBundle>(true);
        // The name is copied here, inside the listener, because settle() waits until no download
        // object is left and there would be nothing to look at afterwards.
        if (!downloads.empty()) objectSeen = downloads.front()->name();
    });
    s.client->GetAPI("vo_korean_3rdgrade");
    // The call returns with the request still open; the answer is taken in during the frames that
    // settle() steps.
    EXPECT_TRUE(s.client->IsRunning());
    s.settle();

    EXPECT_EQ(raised, 1);
    EXPECT_EQ(objectSeen, "vo_korean_3rdgrade");
    EXPECT_FALSE(s.client->IsRunning());
    EXPECT_EQ(s.client->datas, s.services.storageBase() + "/vo_korean_3rdgrade");
    EXPECT_EQ(s.client->response().code, 200);
    ASSERT_EQ(s.client->response().data.size(), 1u);
    EXPECT_EQ(s.client->response().data[0].metadata.Key, "vo_korean_3rdgrade");
    EXPECT_GT(s.client->response().data[0].metadata.Size, 10);
    EXPECT_EQ(s.client->response().data[0].metadata.Owner.DisplayName, "faunix-content");
    EXPECT_EQ(s.client->logDevice, "Android");
    // The storage served the pack (the CDN address with its query cut would have been refused).
    EXPECT_EQ(s.services.storageDownloads(), 1);
}

TEST(APIGetFileSampleTest, SendsTheFormFieldsInOrderAndNeverLogsTheKey) {
    VoiceOverScene s;
    s.client->apiKey = MakerServices::defaultApiKey;
    s.client->GetAPI("vo_korean_3rdgrade");  // the storage holds nothing: a failed answer, logged
    s.settle();
    EXPECT_EQ(s.services.lastSignedUrlBody(),
              std::string("app=Faunix&version=V1&device=Android&key=") + MakerServices::defaultApiKey +
                  "&filepath=vo_korean_3rdgrade");
    EXPECT_EQ(s.client->datas, "null");
    ASSERT_FALSE(s.e.log().lines().empty());
    for (const engine::LogLine& line : s.e.log().lines())
        EXPECT_EQ(line.text.find(MakerServices::defaultApiKey), std::string::npos) << line.text;
}

TEST(APIGetFileSampleTest, TheKeyIsASettingWithTheBuildDefault) {
    EXPECT_EQ(std::string(MakerServiceSettings{}.apiKey), MakerServices::defaultApiKey);
    VoiceOverScene s;
    EXPECT_EQ(s.client->apiKey, MakerServices::defaultApiKey);  // copied from the settings when created

    // A bare engine is used because VoiceOverScene builds its client in the constructor, and the
    // key is copied at that moment; here the setting must change before the component exists.
    engine::Engine other;
    other.service<MakerServiceSettings>().apiKey = "another-key";
    APIGetFileSample* client = nullptr;
    {
        engine::Engine::BuildScope scope(other);
        client = &other.activeScene().createObject("API").addComponent<APIGetFileSample>();
    }
    EXPECT_EQ(client->apiKey, "another-key");
}

// The second call must leave no trace: one request reaches the service, one event is raised, and
// the file name and form still belong to the first call. The storage is empty, so that one request
// fails, but a failure raises the event as well and the count is still 1.
TEST(APIGetFileSampleTest, ACallWhileBusyIsDropped) {
    VoiceOverScene s;
    int raised = 0;
    s.client->ResponseRunning.add([&] { ++raised; });
    s.client->GetAPI("vo_korean_3rdgrade");
    s.client->GetAPI("vo_korean_pre-school");
    s.settle();
    EXPECT_EQ(s.services.signedUrlRequests(), 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(s.client->fileName(), "vo_korean_3rdgrade");
    EXPECT_NE(s.services.lastSignedUrlBody().find("filepath=vo_korean_3rdgrade"), std::string::npos);
}

// Every failure gives "null", still makes the download object, raises the event and ends idle.
TEST(APIGetFileSampleTest, FailuresTakeTheNullPath) {
    // The default values let a row name only what differs from a correct key and a reachable host.
    struct Case {
        const char* what;
        MakerServices::Mode mode;
        std::string key = MakerServices::defaultApiKey;
        bool unreachable = false;
    };
    const Case cases[] = {
        {"garbage body", MakerServices::Mode::Garbage},
        {"empty data list", MakerServices::Mode::EmptyData},
        {"code other than 200", MakerServices::Mode::CodeNot200},
        {"HTTP error", MakerServices::Mode::HttpError},
        {"wrong key", MakerServices::Mode::Normal, "wrong"},
        {"pack not in storage", MakerServices::Mode::Normal},
        {"unreachable host", MakerServices::Mode::Normal, MakerServices::defaultApiKey, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceOverScene s("korean", !c.unreachable);
        s.e.step();
        // With one of the special modes the pack is in the storage, so a missing file cannot be
        // what makes the row fail. The row "pack not in storage" depends on this line being
        // skipped for the Normal mode.
        if (!c.unreachable && c.mode != MakerServices::Mode::Normal) s.servePack("vo_korean_3rdgrade", {{"Whale"}});
        s.services.setMode(c.mode);
        s.client->apiKey = c.key;
        int raised = 0;
        bool objectMade = false;
        s.client->ResponseRunning.add([&] {
            ++raised;
            objectMade = s.e.findObject("//vo_korean_3rdgrade") != nullptr;
        });
        s.client->GetAPI("vo_korean_3rdgrade");
        s.settle();
        EXPECT_EQ(s.client->datas, "null");
        EXPECT_EQ(raised, 1);
        EXPECT_TRUE(objectMade);
        EXPECT_FALSE(s.client->IsRunning());
        EXPECT_TRUE(s.e.log().containsPart("No address for vo_korean_3rdgrade"));
        // The text "null" must not be fetched as if it were an address, so the storage sees no
        // download.
        EXPECT_EQ(s.services.storageDownloads(), 0);
        // The scene's constructor wrote 0 to this entry, so -1 was set during the failed run and
        // is not a leftover.
        EXPECT_EQ(s.e.prefs().getInt("labeled"), -1);  // nothing stored either
    }
}

// A service that never answers is ended by the engine's web time-out; the client is free again.
TEST(APIGetFileSampleTest, AServiceThatNeverAnswersTimesOutToNull) {
    VoiceOverScene s;
    s.e.web().setTimeout(0.5);
    // The scene asks for a settle wait of 2 seconds so that loopback answers land on a repeatable
    // frame. No answer is coming here, so the wait is switched off and the time-out alone ends the
    // request.
    s.e.web().setSettleWait(0);
    s.services.setMode(MakerServices::Mode::NeverAnswer);
    int raised = 0;
    s.client->ResponseRunning.add([&] { ++raised; });
    s.client->GetAPI("vo_korean_3rdgrade");
    // The limit of 120 frames keeps a client that stays busy from hanging the test; the check
    // after the loop then reports it.
    for (int i = 0; i < 120 && s.client->IsRunning(); ++i) s.e.step();
    EXPECT_FALSE(s.client->IsRunning());
    EXPECT_EQ(s.client->datas, "null");
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(s.e.log().containsPart("Request timeout"));
    // The next request goes out.
    s.services.setMode(MakerServices::Mode::Normal);
    // A busy client drops calls, so a request that starts here proves the time-out cleared the
    // busy state. Its answer is not awaited.
    s.client->GetAPI("vo_korean_pre-school");
    EXPECT_TRUE(s.client->IsRunning());
}

}  // namespace
}  // namespace faunix

namespace faunix {
namespace {

// The brackets are balanced, as in "[[[]]]" for a depth of 3, so the text is valid JSON and only
// its depth can be the reason to refuse it.
std::string deeplyNested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Answers the maker's service never gives but a hostile or broken one may: each ends on the null
// path, no file of this device is read, and nothing is sent on to another host.
TEST(APIGetFileSampleTest, HostileAnswersTakeTheNullPath) {
    testing::ScriptedService elsewhere(
        [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "text/plain"); });
    const std::string local = "file://" + (App::defaultAssetsFolder() / "Resources" / "listlanguage.json").string();
    struct Case {
        const char* what;
        testing::ScriptedService::Answer answer;
        const char* logged;
    };
    auto withUrl = [](const std::string& url) {
        return [url](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code":200,"success":true,"message":"OK","data":[{"url":")" + url + R"("}]})",
                            "application/json");
        };
    };
    const Case cases[] = {
        {"an answer nested 50,000 levels deep",
         [](const httplib::Request&, httplib::Response& res) {
             res.set_content(R"({"code":200,"data":)" + deeplyNested(50'000) + "}", "application/json");
         },
         "deeper than"},
        {"an answer that never ends",
         [](const httplib::Request&, httplib::Response& res) {
             res.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
                 const std::string chunk(64 * 1024, ' ');
                 return sink.write(chunk.data(), chunk.size());
             });
         },
         "larger than"},
        {"a local file address", withUrl(local), "not http or https"},
        {"a package address", withUrl("jar:file:///app.apk!/assets/Resources/listlanguage.json"), "not http or https"},
        {"a redirect of the form, key and all, to another host",
         [&elsewhere](const httplib::Request&, httplib::Response& res) {
             res.status = 307;
             res.set_header("Location", elsewhere.address() + "/collect");
         },
         "307"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScriptedService service(c.answer);
        VoiceOverScene s("korean", false);
        s.e.service<DownloadLimits>().answerBytes = 256 * 1024;
        s.client->serviceBase = service.address();
        s.e.step();
        s.client->GetAPI("vo_korean_3rdgrade");
        s.settle();
        EXPECT_EQ(s.client->datas, "null");
        EXPECT_FALSE(s.client->IsRunning());
        EXPECT_TRUE(s.e.log().containsPart(c.logged));
        EXPECT_EQ(s.e.prefs().getInt("labeled"), -1);
    }
    EXPECT_EQ(elsewhere.requests(), 0);
}

}  // namespace
}  // namespace faunix
