// The scenario parser: any text gives commands or line-numbered errors, never a crash.
#include "FuzzInput.h"
#include "app/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const faunix::Scenario scenario = faunix::Scenario::parse(faunix::fuzz::text(data, size));
    for (const faunix::scenario::Error& error : scenario.errors()) (void)error.text();
    return 0;
}
