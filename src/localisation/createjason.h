#pragma once
// createjason: the offline tool that gathers per-animal description files into one file per
// language. When it first becomes active it runs once, one request at a time:
//
//   folders by platform (source folder / its address / output folder):
//     Android       data + "!/assets/Resources/info/"            "jar:file://" + source  persistent + "/Resources/info/"
//     iOS           data + "/Raw/Resources/info/"                file address            persistent + "/Resources/info/"
//     macOS player  data + "/Data/StreamingAssets/Resources/info/" file address          the source folder
//     others        data + "/StreamingAssets/Resources/info/"    file address            the source folder
//   (a file address escapes every path segment: engine::uri::fileUrl)
//   (with usePlatformFolders false, dafaultpathdata, getdefaultdata and offlinethumbTexPath are
//   used as set: the command-line form of the tool).
//   for each language of languagelist (a name containing "turki" is "turkish"):
//     create output + language + "/"; read address + "LanguageData" + language + ".txt";
//     ANIMAL_DESC = 34 empty entries; entry j = the text of address + language + "/" + j +
//     ".txt" when it was read and has at least 10 characters; write the record to output +
//     "jsondata" + language + ".txt".
// A language whose data file cannot be read, or whose name is not a plain identifier (lower-case
// letters, digits, "_" and "-"), is reported in the log and skipped; the others are still written.

#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
}

namespace faunix {

class createjason : public engine::Component {
    ENGINE_COMPONENT(createjason)

public:
    static constexpr int descriptionCount = 34;
    static constexpr std::size_t shortestDescription = 10;  // characters

    bool testing = false;                    // not read
    std::string last_update;                 // not read
    std::string offlinethumbTexPath;         // output folder
    std::string dafaultpathdata;             // source folder
    std::string getdefaultdata;              // source folder as a request address
    std::vector<std::string> languagelist;   // the languages to process
    engine::Ref<engine::Image> loaderimage;  // not read
    bool usePlatformFolders = true;

    void start() override;

    bool isDone() const { return done; }
    // Files written and languages skipped by the finished run.
    const std::vector<std::string>& writtenFiles() const { return written; }
    int skippedLanguages() const { return skipped; }

private:
    friend struct CreatejasonRun;
    bool done = false;
    std::vector<std::string> written;
    int skipped = 0;
};

}  // namespace faunix
