// The tracking dataset's recognition data (.dat). The first byte picks the mode: odd, the last four
// bytes of the rest are replaced by its true checksum, so the fuzzer reaches the checks after it.
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "platform/ar/TargetDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> file(data + 1, data + size);
    if ((data[0] & 1) && file.size() >= 4) {
        const std::uint32_t sum =
            engine::targetdb::checksum(std::span<const std::uint8_t>(file.data(), file.size() - 4));
        for (int k = 0; k < 4; ++k)
            file[file.size() - 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(sum >> (8 * k));
    }
    std::string error;
    const std::optional<std::vector<engine::TargetModel>> targets = engine::targetdb::read(file, &error);
    if (!targets) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const engine::TargetModel& t : *targets)
        if (t.picture.size() != static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height))
            __builtin_trap();
    if (engine::targetdb::write(*targets) != file) __builtin_trap();  // what reads is what was written
    return 0;
}
