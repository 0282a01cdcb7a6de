/*
 * Merges separate description texts into one JSON record per language and writes it out, as a
 * single routine started with the component. The folders are settled first, since each address and
 * output path is built by appending to them. Each language then passes through a name check, the
 * read of its base record, the reads of its numbered description files and one write. A failure of
 * the name, the base record or the write is logged and counted as skipped before the loop goes on,
 * while a missing description only leaves its entry empty. The results gather in the component,
 * and its done flag is set last.
 */
#include "localisation/createjason.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "localisation/textData.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/io/Files.h"
#include "platform/io/Uri.h"
#include "platform/io/Utf8.h"
#include "platform/io/Web.h"
#include "platform/ui/Image.h"

namespace faunix {

ENGINE_NO_ACTIONS(createjason)

namespace {

std::size_t characterCount(const std::string& text) { return engine::utf8::length(text); }

// Dots, slashes, spaces and capitals are refused, so an accepted name adds exactly one segment to
// the addresses and paths built from it.
bool plainIdentifier(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

}  // namespace

// Being a friend of createjason lets the routine update the private results written, skipped and
// done.
struct CreatejasonRun {
    static void chooseFolders(createjason& tool) {
        const engine::Application& app = tool.engine().application();
        std::string prefix;
        switch (app.platform) {
            case engine::Platform::Android:
                tool.dafaultpathdata = app.dataPath + "!/assets/Resources/info/";
                prefix = "jar:file://";  // "<package>!/assets/..." is mapped onto the package folder
                tool.offlinethumbTexPath = app.persistentDataPath + "/Resources/info/";
                break;
            case engine::Platform::IPhonePlayer:
                tool.dafaultpathdata = app.dataPath + "/Raw/Resources/info/";
                tool.offlinethumbTexPath = app.persistentDataPath + "/Resources/info/";
                break;
            case engine::Platform::OSXPlayer:
                tool.dafaultpathdata = app.dataPath + "/Data/StreamingAssets/Resources/info/";
                // Results land beside the sources here. They cannot replace them, since the inputs
                // start with "LanguageData" and the outputs with "jsondata".
                tool.offlinethumbTexPath = tool.dafaultpathdata;
                break;
            case engine::Platform::Other:
                tool.dafaultpathdata = app.dataPath + "/StreamingAssets/Resources/info/";
                tool.offlinethumbTexPath = tool.dafaultpathdata;
                break;
        }
        // The package of Android is read through its own address form; elsewhere a file address
        // with every path segment escaped.
        tool.getdefaultdata =
            prefix.empty() ? engine::uri::fileUrl(tool.dafaultpathdata) : prefix + tool.dafaultpathdata;
    }

    static engine::Routine run(createjason& tool) {
        if (tool.usePlatformFolders) chooseFolders(tool);
        engine::Engine& engine = tool.engine();
        // The name is taken by value, so the change to "turkish" below does not alter
        // languagelist.
        for (std::string language : tool.languagelist) {
            if (language.find("turki") != std::string::npos) language = "turkish";
            if (!plainIdentifier(language)) {
                tool.log().error("createjason: '" + language + "' is not a language name; skipped");
                ++tool.skipped;
                continue;
            }
            // This also creates the output folder itself when it is absent. Passing an error code
            // keeps a file system failure from throwing and ending the run for the remaining
            // languages.
            std::error_code folderError;
            std::filesystem::create_directories(tool.offlinethumbTexPath + language + "/", folderError);

            const std::string address = tool.getdefaultdata + "LanguageData" + language + ".txt";
            std::shared_ptr<engine::WebRequest> request = engine.web().get(address);
            co_await request;
            engine::JsonResult<textData> record;
            // A failed request leaves the record as constructed, and the test below relies on that
            // state not being ok. Both kinds of failure then share one branch, which picks the
            // matching error text.
            if (request->succeeded()) record = engine::fromJson<textData>(request->text());
            if (!record.ok) {
                tool.log().error("createjason: " + address + " cannot be read (" +
                                 (request->succeeded() ? record.error : request->error()) + "); " + language +
                                 " skipped");
                ++tool.skipped;
                continue;
            }

            // Descriptions already in the base record are discarded. The fixed size makes each
            // index j below valid and keeps entry j tied to file j even when files are missing.
            record.value.ANIMAL_DESC.assign(createjason::descriptionCount, "");
            for (int j = 0; j < createjason::descriptionCount; ++j) {
                std::shared_ptr<engine::WebRequest> part =
                    engine.web().get(tool.getdefaultdata + language + "/" + std::to_string(j) + ".txt");
                co_await part;
                // A missing part is neither logged nor counted in skipped.
                if (!part->succeeded()) continue;
                std::string text = part->text();
                // Length is counted in UTF-8 characters, not bytes: a text of 9 characters is
                // dropped even if it takes 18 bytes, and one of 10 is kept.
                if (characterCount(text) >= createjason::shortestDescription)
                    record.value.ANIMAL_DESC[static_cast<std::size_t>(j)] = std::move(text);
            }

            const std::string output = tool.offlinethumbTexPath + "jsondata" + language + ".txt";
            std::string error;
            if (engine::files::writeAtomic(output, engine::toJson(record.value), &error)) {
                tool.log().info("createjason: wrote " + output);
                tool.written.push_back(output);
            } else {
                tool.log().error("createjason: " + output + " cannot be written: " + error);
                ++tool.skipped;
            }
        }
        // Set after the last language whether or not any was written, so callers must look at the
        // written files and the skipped count to judge the result.
        tool.done = true;
    }
};

void createjason::start() { startRoutine(CreatejasonRun::run(*this), "createjason"); }

}  // namespace faunix
