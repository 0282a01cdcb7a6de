/*
 * Sets the support pop-up's icon and link from the current language whenever the component is
 * enabled; entry checks each index, so a list that is too short raises IndexOutOfRange with its
 * name and the index.
 */
#include "shell/GetSupportPopupMenu.h"

#include "catalogue/MainDataAnimal.h"
#include "platform/ui/Image.h"
#include "tracking/objectLink.h"

namespace faunix {

ENGINE_ACTIONS(GetSupportPopupMenu, UpdateIcon)

namespace {

template <class T>
const T& entry(const std::vector<T>& list, std::size_t index, const char* what) {
    if (index >= list.size())
        throw engine::IndexOutOfRange(std::string("GetSupportPopupMenu.") + what + " has no entry " +
                                      std::to_string(index));
    return list[index];
}

}  // namespace

void GetSupportPopupMenu::onEnable() { UpdateIcon(); }

void GetSupportPopupMenu::UpdateIcon() {
    const std::string& language = MainDataAnimal::current->language;
    const bool korean = language == "korean";
    // One sprite is enough until the language is "korean", which needs two.
    image->sprite = entry(sprite, korean ? 1 : 0, "sprite");
    const std::size_t link = korean ? 2 : language == "japanese" ? 1 : 0;
    ObjectLink->linkStore = entry(Link, link, "Link");
}

}  // namespace faunix
