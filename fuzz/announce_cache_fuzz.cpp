// The announcement cache reader: any bytes as the stored file notif/not.mb. What reads is written
// again and must read back the same.
#include "FuzzInput.h"
#include "announcements/NotifData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::nrbf::Result<faunix::NotifResponseData> read =
        engine::nrbf::read<faunix::NotifResponseData>(faunix::fuzz::bytes(data, size));
    if (!read.ok) {
        if (read.error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (!read.value) return 0;
    const std::vector<std::uint8_t> again = engine::nrbf::write(*read.value);
    const engine::nrbf::Result<faunix::NotifResponseData> back = engine::nrbf::read<faunix::NotifResponseData>(again);
    if (!back.ok || !back.value || engine::nrbf::write(*back.value) != again) __builtin_trap();
    return 0;
}
