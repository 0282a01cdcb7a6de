// maker_services: the maker's web services on loopback (signed file addresses, the content storage,
// the store link), for local runs of the app.
//
//   maker_services [--storage FOLDER] [--port N]
//
// Without --storage it serves the generated voice-over packs and new cards of the build tree (made
// first when they are missing or stale). Prints the address on the first line of its output, then serves until
// it is interrupted (Ctrl-C) or terminated.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MakerServices.h"
#include "app/App.h"
#include "cards/NewCardContent.h"
#include "voices/VoicePacks.h"

int main(int argc, char** argv) {
    std::string storage;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--storage" || arg == "--port") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--storage") {
                storage = value;
            } else {
                char* end = nullptr;
                const long n = std::strtol(value.c_str(), &end, 10);
                if (*end != '\0' || n < 0 || n > 65535) {
                    std::fprintf(stderr, "maker_services: --port takes 0..65535, not '%s'\n", value.c_str());
                    return 2;
                }
                port = static_cast<int>(n);
            }
        } else {
            std::fprintf(stderr, "usage: maker_services [--storage FOLDER] [--port N]\n");
            return 2;
        }
    }
    if (storage.empty()) {
        const auto folder = faunix::voices::defaultContentFolder();
        const auto made = faunix::voices::generatePacks(folder, faunix::App::defaultAssetsFolder());
        if (!made.ok) {
            std::fprintf(stderr, "maker_services: cannot make the voice-over packs: %s\n", made.error.c_str());
            return 1;
        }
        for (const std::string& note : made.notes) std::fprintf(stderr, "maker_services: %s\n", note.c_str());
        storage = (folder / "storage").string();
        std::string error;
        if (!faunix::cards::writeNewCardContent(storage, &error))
            std::fprintf(stderr, "maker_services: the new cards could not be made: %s\n", error.c_str());
    }

    // Block the stop signals before the server's threads start, then wait for one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    faunix::MakerServices services;
    const std::string address = services.start(storage, port);
    if (address.empty()) {
        std::fprintf(stderr, "maker_services: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("%s\n", address.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "maker_services: serving %s (signed addresses begin with %s)\n", storage.c_str(),
                 services.cdnBase().c_str());
    int received = 0;
    sigwait(&stopSignals, &received);
    services.stop();
    return 0;
}
