#pragma once
// SplashLoad: the first scene's start-up work.
//
//   start()          asks the PermissionManager to check the permissions (without waiting for the
//                    answers), then copies the packaged card images: every "*.jpg" directly in
//                    <package>/new_Faunix, then in <package>/ZentrikEdu_Animal, to the same place
//                    under the persistent folder. A copy that already exists is kept, so images are
//                    copied once per installation; one file is read per frame.
//   NotifCaution()   (action, the caution notice's button) opens "SplashScreen" 1.5 s later.
//
// A read that fails writes nothing (the error is logged and the next file goes on), and every copy
// is written whole (a temporary file moved into place), so a later start never takes an error body
// or a half-written file for a good copy. A source folder that cannot be listed ends that step with
// the engine's error (and the images of the second folder are not copied either).

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "shell/SceneNames.h"

namespace faunix {

class SplashLoad : public engine::Component {
    ENGINE_COMPONENT(SplashLoad)

public:
    static constexpr const char* cardFolder = "/new_Faunix";
    static constexpr const char* eduCardFolder = "/ZentrikEdu_Animal";
    static constexpr const char* nextScene = splashSceneName;

    void start() override;
    void NotifCaution();

    // Writes `data` whole to `outputPath`, replacing any file there; false (and an error logged)
    // when it cannot.
    bool Save(std::span<const std::uint8_t> data, const std::string& outputPath);

private:
    engine::Routine ExtractObbDatasets();
    engine::Routine ExtractObbDatasets2();
    engine::Routine copyImages(const char* folder);
    engine::Routine GoSplash();
};

}  // namespace faunix
