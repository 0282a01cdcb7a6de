// The signed-URL service's answer: the address, size and ETag of the file asked for.
#include "FuzzInput.h"
#include "audio/DownloadBundle.h"
#include "content/APIGetFileSample.h"
#include "platform/io/Uri.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string failure;
    const std::optional<faunix::APIGetFileSample::SignedFile> file = faunix::APIGetFileSample::fileFromAnswer(
        std::string(faunix::fuzz::text(data, size)), "https://cdn.example", "https://storage.example", &failure);
    if (!file) {
        if (failure.empty()) __builtin_trap();
        return 0;
    }
    // Only a web address leaves the mapping, never one with a query.
    if (!engine::uri::isWebAddress(file->address) || file->address.find('?') != std::string::npos) __builtin_trap();
    const std::string md5 = faunix::DownloadBundle::plainMd5(file->etag);
    if (!md5.empty() && md5.size() != 32) __builtin_trap();
    return 0;
}
