/*
 * Runs MakerServices on a free-standing temporary folder and talks to it over real HTTP on the
 * loopback address. A client posts a file name and key, receives a signed CDN address, and
 * downloads the file through it; the plain storage route serves the same bytes unsigned. The
 * fixture writes the file before starting the service, then takes the port from the address that
 * start() returns. The remaining tests cover refused requests, file name rules, the older
 * addresses and the start and stop cycle.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "MakerServices.h"
#include "content/VoiceOverScene.h"

namespace faunix {
namespace {

class MakerServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the service starts. Its 20 bytes are the Size the signing test
        // expects.
        std::ofstream(storage.path / "vo_korean_3rdgrade", std::ios::binary) << "PACKBYTES-0123456789";
        address = services.start(storage.path);
        ASSERT_FALSE(address.empty());
        port = std::stoi(address.substr(address.rfind(':') + 1));
    }

    // The defaults make a valid request, so a test overrides just the field it wants refused.
    httplib::Result sign(const std::string& file, const std::string& key = MakerServices::defaultApiKey,
                         const std::string& app = "Faunix") {
        httplib::Client client("127.0.0.1", port);
        return client.Post(
            MakerServices::signedUrlPath,
            httplib::Params{{"app", app}, {"version", "V1"}, {"device", "Android"}, {"key", key}, {"filepath", file}});
    }

    // Declared before services, so it is destroyed after it: the folder object outlasts the server
    // that reads from it.
    testing::TempFolder storage{"services"};
    MakerServices services;
    std::string address;
    int port = 0;
};

TEST_F(MakerServicesTest, SignsAFileOfTheStorageWithACdnAddressAndAQuery) {
    EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u);
    auto res = sign("vo_korean_3rdgrade");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const auto body = nlohmann::json::parse(res->body);
    EXPECT_EQ(body["code"], 200);
    EXPECT_EQ(body["success"], true);
    const std::string url = body["data"][0]["url"];
    // rfind with position 0 can match only at the start, so this is a "starts with" check.
    EXPECT_EQ(url.rfind(services.cdnBase() + "/vo_korean_3rdgrade?", 0), 0u) << url;
    EXPECT_EQ(body["data"][0]["metadata"]["Size"], 20);
    EXPECT_EQ(body["data"][0]["metadata"]["Key"], "vo_korean_3rdgrade");

    httplib::Client client("127.0.0.1", port);
    // The client already holds host and port, so the scheme, host and port are cut off, leaving
    // the path with its query.
    const std::string path = url.substr(address.size());
    auto signedGet = client.Get(path.c_str());
    ASSERT_TRUE(signedGet);
    EXPECT_EQ(signedGet->status, 200);
    EXPECT_EQ(signedGet->body, "PACKBYTES-0123456789");
    // Without its query the CDN refuses; the storage serves the same file directly.
    auto unsignedGet = client.Get("/cdn/vo_korean_3rdgrade");
    ASSERT_TRUE(unsignedGet);
    EXPECT_EQ(unsignedGet->status, 403);
    auto direct = client.Get("/storage/vo_korean_3rdgrade");
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->body, "PACKBYTES-0123456789");
    // The signed download and the direct one count; the request refused with 403 doesn't.
    EXPECT_EQ(services.storageDownloads(), 2);
}

TEST_F(MakerServicesTest, ChecksTheKeyAndTheFields) {
    struct Case {
        const char* what;
        std::string file, key, app;
        int status;
        int code;
    };
    // The HTTP status and the code in the body are separate: a well-formed request for a file that
    // isn't stored gets HTTP 200 with code 404, while a bad key or field shows the same number in
    // both.
    const Case cases[] = {
        {"wrong key", "vo_korean_3rdgrade", "nope", "Faunix", 403, 403},
        {"empty key", "vo_korean_3rdgrade", "", "Faunix", 403, 403},
        {"other app", "vo_korean_3rdgrade", MakerServices::defaultApiKey, "Other", 400, 400},
        {"a path, not a file", "../secret", MakerServices::defaultApiKey, "Faunix", 400, 400},
        {"a folder", "sound/vo_korean_3rdgrade", MakerServices::defaultApiKey, "Faunix", 400, 400},
        {"not stored", "vo_thai_3rdgrade", MakerServices::defaultApiKey, "Faunix", 200, 404},
    };
    for (const Case& c : cases) {
        auto res = sign(c.file, c.key, c.app);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
        const auto body = nlohmann::json::parse(res->body);
        EXPECT_EQ(body["code"], c.code) << c.what;
        EXPECT_TRUE(body["data"].empty()) << c.what;
        EXPECT_EQ(res->body.find(MakerServices::defaultApiKey), std::string::npos) << c.what;
    }
}

TEST_F(MakerServicesTest, StorageServesOnlyPlainNamesOfItsFolder) {
    // A real file just outside the storage folder, so a 404 for it shows that the path was refused
    // and not merely that nothing was there.
    std::ofstream(storage.path.parent_path() / "outside.txt") << "secret";
    httplib::Client client("127.0.0.1", port);
    for (const char* path : {"/storage/..%2Foutside.txt", "/storage/%2E%2E", "/storage/missing", "/storage/"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find("secret"), std::string::npos) << path;
    }
    // It lies beside the temporary folder, not in it, so it has to be removed by hand.
    std::filesystem::remove(storage.path.parent_path() / "outside.txt");
    for (const char* good : {"vo_korean_3rdgrade", "a-b.c_d"}) EXPECT_TRUE(MakerServices::isPlainFileName(good));
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a b", "a%2Fb"})
        EXPECT_FALSE(MakerServices::isPlainFileName(bad)) << bad;
}

TEST_F(MakerServicesTest, AnswersTheStoreLinkAndTheOlderFileAddress) {
    httplib::Client client("127.0.0.1", port);
    auto link = client.Get(MakerServices::storeLinkPath);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->body, MakerServices::Options{}.storeLink);
    EXPECT_EQ(services.storeLinkAddress(), address + MakerServices::storeLinkPath);

    // This older address takes a whole path and answers with its last part under the storage base.
    // Here data is an object holding url, not an array as in the signed answer.
    auto file = client.Post(MakerServices::fileUrlPath,
                            httplib::Params{{"filepath", "ZentrikApps/Faunix/V1/Android/vo_korean_3rdgrade"}});
    ASSERT_TRUE(file);
    EXPECT_EQ(nlohmann::json::parse(file->body)["data"]["url"], services.storageBase() + "/vo_korean_3rdgrade");
}

// Doesn't use the fixture, whose SetUp would already have started a service. A second start
// returns an empty address and a second stop is harmless.
TEST(MakerServicesLifecycle, StartsOnceAndStopsTwice) {
    testing::TempFolder storage{"services"};
    MakerServices first;
    const std::string address = first.start(storage.path);
    ASSERT_FALSE(address.empty());
    EXPECT_TRUE(first.running());
    EXPECT_EQ(first.start(storage.path), "");  // already running
    first.stop();
    first.stop();
    EXPECT_FALSE(first.running());
}

}  // namespace
}  // namespace faunix
