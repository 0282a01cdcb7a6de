#pragma once
// Application: the app's folders, platform and device facts (all settings, so every per-platform
// rule can be tried on the desktop), the screen, and the calls that leave the app.

#include <string>
#include <vector>

namespace engine {

enum class Platform { Android, IPhonePlayer, OSXPlayer, Other };
std::string platformName(Platform platform);  // "Android", "IPhonePlayer", "OSXPlayer", "Other"

class Application {
public:
    // Folders (strings, as the app concatenates names onto them; no trailing slash).
    std::string persistentDataPath;
    std::string dataPath;
    std::string streamingAssetsPath;
    std::string temporaryCachePath;

    Platform platform = Platform::Other;
    std::string deviceModel = "Desktop";
    std::string version = "1.0";  // the app's version text
    std::string identifier = "com.faunix.app";
    std::string systemLanguage = "English";

    int screenWidth = 1920;
    int screenHeight = 1080;
    float screenDpi = 160;

    // Opens an address in the system browser or store app (recorded; the interactive runner may
    // hand web addresses on to the desktop).
    void openURL(std::string url) { opened.push_back(std::move(url)); }
    const std::vector<std::string>& openedURLs() const { return opened; }

    void quit() { quitFlag = true; }
    bool quitRequested() const { return quitFlag; }

private:
    std::vector<std::string> opened;
    bool quitFlag = false;
};

}  // namespace engine
