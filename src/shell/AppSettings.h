#pragma once
// AppSettings: the addresses of the build's store, support and update pages (an engine service:
// engine.service<AppSettings>()). The scenes copy the support and update addresses into their
// objects when they are built; ARMenu reads the shop addresses when a shop button is pressed, so a
// run that sets them before the main scene opens gets its own.

#include <string>

namespace faunix {

struct AppSettings {
    // The shop button of the AR menu: the Japanese shop for the "japanese" interface, the product
    // page for every other language.
    std::string japaneseShopAddress = "https://shop.faunix.invalid/ja/cards";
    std::string productPageAddress = "https://www.faunix.invalid/cards";

    // The support pop-up's button: default, Japanese, Korean.
    std::string supportAddress = "https://www.faunix.invalid/support";
    std::string supportAddressJapanese = "https://www.faunix.invalid/ja/support";
    std::string supportAddressKorean = "https://www.faunix.invalid/ko/support";

    // The update notice's button opens this page (the button carries it as its object's name).
    std::string updateAddress = "https://www.faunix.invalid/update";
    // When non-zero, closing the update notice quits the app.
    int forceUpdate = 0;
};

}  // namespace faunix
