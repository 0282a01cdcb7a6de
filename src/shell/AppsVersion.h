#pragma once
// AppsVersion: the build's version text, shown on a label and stored under "version".
//
//   start()       shows VersionText on UIText and stores it under "version".
//   SetVersion()  (action) composes "v.<app version>..<language-data API>.<file API>.<stage>_ddMMyyyy"
//                 from the app's version and today's local date, then shows and stores it.

#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace engine {
class Text;
}

namespace faunix {

// Release stage of a build.
enum class Staging { I = 0, II = 1, III = 2 };
std::string stagingName(Staging stage);  // "I", "II", "III"

class AppsVersion : public engine::Component {
    ENGINE_COMPONENT(AppsVersion)

public:
    std::string VersionText;           // scene setting: the version text of this build
    engine::Ref<engine::Text> UIText;  // where the version text is shown
    Staging staging = Staging::I;
    int VersionVornlangAPI = 0;  // interface version of the language-data service
    int VersionGetFileAPI = 0;   // interface version of the signed file service

    const std::string& versionText() const { return VersionText; }

    void start() override;
    void SetVersion();

    static constexpr const char* versionKey = "version";
};

}  // namespace faunix
