// The development tools behind src/app/LocalServices.h: the loopback maker's services, the
// voice-over pack generator and our announcements.
#include "app/LocalServices.h"

#include "MakerServices.h"
#include "cards/NewCardContent.h"
#include "notifications/AnnouncementContent.h"
#include "voices/VoicePacks.h"

namespace faunix {

namespace {

// Forwards to a MakerServices it owns by value, so destroying the object runs that class's
// destructor, which stops the server and joins its thread. start() passes no port, so the default
// 0 picks any free one.
class LoopbackServices final : public LocalServices {
public:
    std::string start(const std::filesystem::path& storageFolder) override { return services.start(storageFolder); }
    void stop() override { services.stop(); }

private:
    MakerServices services;
};

LocalServicePaths servicePaths() {
    return {MakerServices::storeLinkPath, MakerServices::fileUrlPath, MakerServices::readOutPath,
            std::string(MakerServices::assetFolderPath) + "/", std::string(MakerServices::datasetFolderPath) + "/"};
}

LocalVoicePacks makeVoicePacks(const std::filesystem::path& assetsFolder) {
    LocalVoicePacks packs;
    packs.contentFolder = voices::defaultContentFolder();
    const voices::GenerateResult made = voices::generatePacks(packs.contentFolder, assetsFolder);
    packs.ok = made.ok;
    packs.error = made.error;
    packs.notes = made.notes;
    std::string readOutError;
    if (!voices::generateReadOut(packs.contentFolder, assetsFolder, &readOutError))
        packs.notes.push_back("the read-out recording could not be made: " + readOutError);
    std::string announcementError;
    if (!announcements::writeAnnouncementContent(packs.contentFolder / "storage", &announcementError))
        packs.notes.push_back("the announcements could not be made: " + announcementError);
    std::string newCardsError;
    if (!cards::writeNewCardContent(packs.contentFolder / "storage", &newCardsError))
        packs.notes.push_back("the new cards could not be made: " + newCardsError);
    return packs;
}

class DevelopmentTools final : public LocalTools {
public:
    LocalVoicePacks makeVoicePacks(const std::filesystem::path& assetsFolder) override {
        return faunix::makeVoicePacks(assetsFolder);
    }
    std::unique_ptr<LocalServices> makeServices() override { return std::make_unique<LoopbackServices>(); }
    LocalServicePaths servicePaths() const override { return faunix::servicePaths(); }
};

}  // namespace

std::shared_ptr<LocalTools> makeLocalTools() { return std::make_shared<DevelopmentTools>(); }

}  // namespace faunix
