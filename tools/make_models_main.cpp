// make_models: writes the app's 3D models (tools/models/AppModels.h) into a folder, by default
// the bundled resources' models/ folder.
//
//   cmake --build build --target make_models && build/make_models assets/Resources/models

#include <iostream>

#include "app/App.h"
#include "models/AppModels.h"

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : faunix::App::defaultAssetsFolder() / "Resources" / "models";
    try {
        const auto names = faunix::tools::writeAppModels(folder);
        std::cout << "wrote " << names.size() << " models to " << folder.string() << '\n';
    } catch (const std::exception& error) {
        std::cerr << "make_models: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
