/*
 * Turns a product number and a platform into a store address and passes it to the application,
 * doing nothing when the number has no product.
 */
#include "catalogue/ProductStore.h"

#include "platform/core/Application.h"

namespace faunix {

std::optional<std::string> ProductStore::address(int type, engine::Platform platform) const {
    // Tested before the cast to size_t, where a negative type would turn into a huge index.
    if (type < 0 || type >= productCount) return std::nullopt;
    const Product& product = products[static_cast<std::size_t>(type)];
    switch (platform) {
        case engine::Platform::Android: return "market://details?id=" + product.androidPackage;
        case engine::Platform::IPhonePlayer: return "itms-apps://itunes.apple.com/app/id" + product.iosAppId;
        default: return "https://play.google.com/store/apps/details?id=" + product.androidPackage;
    }
}

void ProductStore::open(int type, engine::Application& application) const {
    if (auto url = address(type, application.platform)) application.openURL(*url);
}

}  // namespace faunix
