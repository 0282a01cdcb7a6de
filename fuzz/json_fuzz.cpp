// The JSON layer: parsing any text, then walking and writing what it gave.
#include "FuzzInput.h"
#include "platform/io/Json.h"

namespace {

void walk(const engine::Json& value, int depth) {
    if (depth > 300) __builtin_trap();  // the parse limit must have stopped this document
    for (std::size_t i = 0; i < value.size(); ++i) {
        (void)value.key(i);
        walk(value[i], depth + 1);
    }
    (void)value.asString();
    (void)value.asInt64();
    (void)value.asDouble();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const engine::Json document = engine::Json::parse(faunix::fuzz::text(data, size), &error);
    if (!document.isValid()) return 0;
    walk(document, 0);
    const std::string again = document.dump();
    if (!engine::Json::parse(again).isValid()) __builtin_trap();  // what we write reads back
    return 0;
}
