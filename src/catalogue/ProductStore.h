#pragma once
// ProductStore: the store pages of the maker's five products (0..4), settings of the build (an
// engine service: engine.service<ProductStore>()). On Android a product opens in the Android store
// app, on iOS in the iOS store app, anywhere else on the Android store's web page.

#include <array>
#include <optional>
#include <string>

namespace engine {
class Application;
enum class Platform;
}  // namespace engine

namespace faunix {

struct ProductStore {
    static constexpr int productCount = 5;

    struct Product {
        std::string androidPackage;  // the Android store's identifier of the app
        std::string iosAppId;        // the iOS store's number of the app
    };
    std::array<Product, productCount> products{{
        {"com.faunix.app", "1500000001"},
        {"com.faunix.edu", "1500000002"},
        {"com.faunix.friends", "1500000003"},
        {"com.faunix.feeding", "1500000004"},
        {"com.faunix.spelling", "1500000005"},
    }};

    // The address of product `type` for a platform; nothing for a type outside 0..4.
    std::optional<std::string> address(int type, engine::Platform platform) const;
    // Opens that address through the application; any other type opens nothing.
    void open(int type, engine::Application& application) const;
};

}  // namespace faunix
