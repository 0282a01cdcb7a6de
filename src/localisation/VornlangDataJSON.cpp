/*
 * Searches the parsed interface texts in two steps, first an entry by name and then a value by
 * key. A missing entry gives a null pointer the caller must test, while a missing key throws.
 */
#include "localisation/VornlangDataJSON.h"

namespace faunix {

const std::string& VornlangItemList::GetValue(std::string_view key) const {
    // Of duplicate keys the earliest in the list wins. The returned reference points into items,
    // so it must not be used after the list changes or is destroyed.
    for (const VornlangItemData& item : items)
        if (item.key == key) return item.value;
    throw KeyNotFound("the list '" + item_name + "' has no key '" + std::string(key) + "'");
}

std::vector<std::string> VornlangItemList::GetKeyList() const {
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (const VornlangItemData& item : items) keys.push_back(item.key);
    return keys;
}

std::vector<std::string> VornlangDataJSON::GetItemList() const {
    std::vector<std::string> names;
    names.reserve(data.size());
    for (const VornlangItemList& entry : data) names.push_back(entry.item_name);
    return names;
}

const VornlangItemList* VornlangDataJSON::GetItem(std::string_view key) const {
    for (const VornlangItemList& entry : data)
        if (entry.item_name == key) return &entry;
    return nullptr;
}

}  // namespace faunix
