#pragma once
// The key-value list format of the interface-text resources "animal_" + language + "_ui":
//   {"data": [{"item_name": "ui", "items": [{"key": "menu 0", "value": "..."}, ...]}, ...]}
// read with the field-by-name JSON mapping.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/io/Json.h"

namespace faunix {

// A key that a list does not hold: the lookup fails (the handler that asked stops, and the engine
// logs it).
class KeyNotFound : public engine::ScriptError {
public:
    using engine::ScriptError::ScriptError;
};

struct VornlangItemData {
    std::string key;
    std::string value;
};

struct VornlangItemList {
    std::string item_name;
    std::vector<VornlangItemData> items;

    // The value of the first item whose key equals `key` exactly; throws KeyNotFound otherwise.
    const std::string& GetValue(std::string_view key) const;
    // Every item's key, in order.
    std::vector<std::string> GetKeyList() const;
};

struct VornlangDataJSON {
    std::vector<VornlangItemList> data;

    // Every entry's item_name, in order.
    std::vector<std::string> GetItemList() const;
    // The first entry whose item_name equals `key` exactly, or nullptr (valid while this record is).
    const VornlangItemList* GetItem(std::string_view key) const;
};

ENGINE_JSON(VornlangItemData, key, value)
ENGINE_JSON(VornlangItemList, item_name, items)
ENGINE_JSON(VornlangDataJSON, data)

}  // namespace faunix
