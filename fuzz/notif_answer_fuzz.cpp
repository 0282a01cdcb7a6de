// The notification service's answer: the JSON mapping onto the announcement records, the picture
// names taken from their addresses, and the merge with a cache (here the answer itself).
#include "FuzzInput.h"
#include "announcements/AnnounceDataHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<faunix::NotifResponseData> answer =
        faunix::AnnounceDataHandler::parseAnswer(std::string(faunix::fuzz::text(data, size)), &error);
    if (!answer || !answer->data) return 0;
    std::vector<faunix::NotifData>& entries = *answer->data;
    for (faunix::NotifData& entry : entries) {
        entry.id = faunix::textOf(entry.started_at) + faunix::textOf(entry.expired_at) + faunix::textOf(entry.title);
        if (const std::optional<std::string> name =
                faunix::AnnounceDataHandler::pictureName(faunix::textOf(entry.image))) {
            // A picture name stays inside the announcement folder.
            if (name->empty() || name->find('/') != std::string::npos || name->front() == '.') __builtin_trap();
        }
    }
    const std::vector<faunix::NotifData> merged = faunix::AnnounceDataHandler::merge(entries, entries);
    if (merged.size() > entries.size()) __builtin_trap();
    return 0;
}
