#pragma once
// splash: the "SplashScreen" scene's work. When it starts it copies the two tracking dataset pairs
// from <package>/Vuforia/ to <persistent>/Vuforia/ ("marker_educard181214.dat" and ".xml", then
// "Faunix.dat" and ".xml"), replacing the copies at every run, one file per frame, and then opens
// "CardBoardPlusNewAnimal".
//
// A read that fails leaves the previous copy alone (the error is logged); every copy is written
// whole (a temporary file moved into place).

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "shell/SceneNames.h"

namespace faunix {

class splash : public engine::Component {
    ENGINE_COMPONENT(splash)

public:
    static constexpr const char* datasetFolder = "/Vuforia/";
    static constexpr const char* nextScene = mainSceneName;

    void start() override;

    // Writes `data` whole to `outputPath`, replacing any file there, then logs
    // "File successfully saved at: PATH" or "Failure!! - File does not exist at: PATH".
    bool Save(std::span<const std::uint8_t> data, const std::string& outputPath);

private:
    engine::Routine ExtractObbDatasets();
    engine::Routine copyDataset(const char* name);
};

}  // namespace faunix
