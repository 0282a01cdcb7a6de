/*
 * Starts the published services on a local port and questions them over real HTTP. The first half
 * sends query strings that differ in one respect at a time and compares status codes, and the
 * second half reads the answered list and follows the first picture's address back to the same
 * server. The fixture object must live to the end of the test, since the client talks to it
 * throughout.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "announcements/AnnouncementFixture.h"

namespace faunix {
namespace {

TEST(NotificationServiceTest, ChecksTheQueryAndAnswersThePublishedList) {
    testing::PublishedServices published;
    // The port is the text after the last colon, so an earlier colon, such as one in a scheme,
    // does no harm.
    const int port = std::stoi(published.address.substr(published.address.rfind(':') + 1));
    httplib::Client client("127.0.0.1", port);
    const std::string path = NotificationService::listPath;
    struct Case {
        const char* query;
        int status;
    };
    for (const Case& c : std::vector<Case>{
             {"?currentTime=1609459200&app=skyrix&device=android", 200},
             {"?currentTime=1609459200&app=skyrix&device=ios", 200},
             {"?currentTime=soon&app=skyrix&device=ios", 400},
             {"?currentTime=1&app=other&device=ios", 400},
             {"?currentTime=1&app=skyrix&device=desktop", 400},
             {"?app=skyrix&device=ios", 400},
         }) {
        auto res = client.Get((path + c.query).c_str());
        // The result is empty when no answer came, so this must hold before the status is read
        // through it.
        ASSERT_TRUE(res) << c.query;
        EXPECT_EQ(res->status, c.status) << c.query;
    }
    auto res = client.Get((path + "?currentTime=1&app=skyrix&device=ios").c_str());
    const auto body = nlohmann::json::parse(res->body);
    ASSERT_EQ(body["data"].size(), 3u);
    const std::string image = body["data"][0]["image"];
    EXPECT_EQ(image, published.address + "/notif-pictures/news_animals.png?v=1");
    auto picture = client.Get("/notif-pictures/news_animals.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    EXPECT_EQ(client.Get("/notif-pictures/..")->status, 404);
}

}  // namespace
}  // namespace faunix
