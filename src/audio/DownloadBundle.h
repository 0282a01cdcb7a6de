#pragma once
// DownloadBundle: fetches, stores and installs one voice-over pack. The voice-over module's
// DownloadHandle carries it; the signed-URL client makes one copy per pack request, names it after
// the pack (lower-cased) and calls DownloadBundleAction with the pack's storage address or "null".
//
//   DownloadBundleAction(url)  with an address: the module is `downloading` and the tapped
//                              language button's badge shows the transfer; the body streams to a
//                              temporary file beside the stored pack (http or https only, at most
//                              DownloadLimits::packBytes), and one of more than 10 bytes, of the
//                              size the signed-URL answer gave (expectedSize, when known) and, when
//                              the answer's ETag is a plain MD5 (32 hex digits, quotes aside, as
//                              object stores give for single-part uploads), of that digest, goes
//                              through the module's saveDownloaded() (kept only when it opens as
//                              this pack, every clip it lists decodes and it has every entry the
//                              stored pack has). A failed transfer, 10 bytes or fewer, another size
//                              or digest, or a body that is not the pack leaves
//                              the stored copy as it was and puts the badge back. In every case
//                              (also for "null") LoadDataFile(the copy's name) runs next.
//   LoadDataFile(name)         installs the stored pack `name` into its set (fill table in
//                              VoicePack.h); without a usable stored pack both sets and every
//                              catalogue title clip are cleared. Then "labeled" = 1 when this copy
//                              installed its pack, else -1; a clip of the stored pack that does
//                              not decode is logged by name; the language panel and the loader are
//                              hidden; the copy destroys itself 2.0 s later.

#include <string>
#include <string_view>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace faunix {

class DownloadBundle : public engine::Component {
    ENGINE_COMPONENT(DownloadBundle)

public:
    // Bodies of this many bytes or fewer are failed transfers.
    static constexpr std::size_t shortestBody = 10;

    // The pack's size in bytes as the signed-URL answer gave it; 0 or less: unknown.
    long long expectedSize = 0;
    // The pack's ETag as the signed-URL answer gave it; checked only when it is a plain MD5.
    std::string expectedETag;

    // The MD5 an ETag states, lower-cased, when it is a plain one ("\"<32 hex digits>\"" or the digits
    // alone); empty for any other ETag (a multipart upload's "<digest>-<parts>", a made-up tag).
    static std::string plainMd5(std::string_view etag);

    void DownloadBundleAction(std::string url);
    engine::Routine LoadDataFile(std::string filename);

private:
    engine::Routine DownloadBundleRunning(std::string url);
};

}  // namespace faunix
