/*
 * Follows one GetTokenURL component through an answered request, a refused one and one to a
 * stopped service. The listener collects the addresses it is given, so its count shows that the
 * event is raised for the first call only.
 */
#include <gtest/gtest.h>

#include "content/GetTokenURL.h"
#include "content/VoiceOverScene.h"

namespace faunix {
namespace {

using testing::VoiceOverScene;

TEST(GetTokenURLTest, RaisesTheAddressOfTheAnswerAndNothingOnAnError) {
    VoiceOverScene s;
    GetTokenURL* token = nullptr;
    {
        engine::Engine::BuildScope scope(s.e);
        token = &s.e.activeScene().createObject("Token").addComponent<GetTokenURL>();
        token->pathstring = s.address + MakerServices::fileUrlPath;
    }
    EXPECT_EQ(GetTokenURL::getTokenURL.get(), token);
    std::vector<std::string> heard;
    token->GetURLRunning.add([&](std::string url) { heard.push_back(std::move(url)); });

    token->OnLoadToken("vo_korean_3rdgrade");
    s.e.runFrames(3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], s.services.storageBase() + "/vo_korean_3rdgrade");
    EXPECT_EQ(token->logDevice, "ZentrikApps/Faunix/V1/Android/");
    EXPECT_TRUE(s.e.log().contains("ZentrikApps/Faunix/V1/Android/vo_korean_3rdgrade"));
    EXPECT_TRUE(s.e.log().contains(heard[0]));

    token->OnLoadToken("not/a/file");  // the service answers HTTP 400
    s.e.runFrames(3);
    EXPECT_EQ(heard.size(), 1u);
    // Stopping comes last because the two earlier calls need the service; the count must stay at 1
    // and the component must still end idle.
    s.services.stop();
    token->OnLoadToken("vo_korean_3rdgrade");  // nothing answers
    s.e.runFrames(3);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(token->IsRunning());
}

}  // namespace
}  // namespace faunix
