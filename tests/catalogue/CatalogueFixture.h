#pragma once
// A small main-scene catalogue for tests: the "Data" object with MainDataAnimal, its menu panels
// (slot 7 the side bar with its picture), both 15-slot bars, four side-bar pictures, the library
// marker with its label, the two library labels, and a resources folder of the test's own in which
// description resources can be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "TempFolder.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace faunix::testing {

namespace fs = std::filesystem;

// One description entry: item_name, title, description.
struct DescEntry {
    std::string item;
    std::string title;
    std::string desc;
};

class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resources = faunix::testing::freshTestFolder("catalogue");
        e.service<engine::Resources>().setRoot(resources);
    }
    void TearDown() override { faunix::testing::removeTestFolder(resources); }

    // Escapes a text for a JSON string.
    static std::string quoted(const std::string& text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            if (c == '\t') {
                out += "\\t";
                continue;
            }
            out += c;
        }
        return out + "\"";
    }

    // Writes "animal_" + language + "_desc.json" with the entries in the given order.
    void writeDescriptions(const std::string& language, const std::vector<DescEntry>& entries) {
        std::string json = "{\"data\":[";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const DescEntry& d = entries[i];
            json += (i ? "," : "") + std::string("{\"item_name\":") + quoted(d.item) +
                ",\"items\":[{\"value\":" + quoted(d.title) +
                "},{\"value\":\"x\"},{\"value\":\"y\"},{\"value\":" + quoted(d.desc) + "}]}";
        }
        json += "]}";
        std::ofstream(resources / ("animal_" + language + "_desc.json")) << json;
    }

    // The catalogue with these record names (awake runs when the scope closes; start at the next step).
    MainDataAnimal& buildCatalogue(const std::vector<std::string>& names) {
        engine::Engine::BuildScope scope(e);
        engine::Scene& scene = e.activeScene();
        engine::GameObject& data = scene.createObject("Data");
        catalogue = &data.addComponent<MainDataAnimal>();
        std::vector<AnimData> records;
        records.reserve(names.size());
        for (const std::string& n : names) records.push_back({n, "", ""});
        catalogue->setAnimData(records);
        catalogue->animalname = names;

        engine::GameObject& canvas = scene.createObject("Canvas");
        for (int slot = 0; slot < 8; ++slot) {
            engine::GameObject& panel = canvas.createChild("Panel" + std::to_string(slot));
            catalogue->menu.push_back(panel);
        }
        catalogue->menu[6]->setActive(false);  // the library view starts closed
        sidebarImage = &catalogue->menu[7]->createChild("Picture").addComponent<engine::Image>();
        for (int slot = 0; slot < MainDataAnimal::barSlots; ++slot) {
            catalogue->SidebarBtn.push_back(catalogue->menu[7]->createChild("Side" + std::to_string(slot)));
            catalogue->BottomBarBtn.push_back(canvas.createChild("Bottom" + std::to_string(slot)));
        }
        for (int k = 0; k < 4; ++k)
            catalogue->sideBarTexture.push_back(
                engine::Sprite::create(std::make_shared<engine::Texture>(2, 2, "sidebar_" + std::to_string(k))));

        engine::GameObject& marker = canvas.createChild("Marker");
        markerLabel = &marker.createChild("Frame").createChild("Label").addComponent<engine::Text>();
        catalogue->PosObj = marker;
        title = &canvas.createChild("Title").addComponent<engine::Text>();
        desc = &canvas.createChild("Desc").addComponent<engine::Text>();
        catalogue->TitleAnimal = *title;
        catalogue->DescAnimal = *desc;
        return *catalogue;
    }

    // The bar slots that are shown.
    std::vector<int> shownSlots(const std::vector<engine::Ref<engine::GameObject>>& bar) const {
        std::vector<int> out;
        for (std::size_t i = 0; i < bar.size(); ++i)
            if (bar[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    double now() const { return e.time().time; }
    // Steps until `condition` holds (at most `limit` seconds); the time it first held, or -1.
    template <class F>
    double stepUntil(F condition, double limit = 3) {
        const double end = now() + limit;
        while (now() < end) {
            e.step();
            if (condition()) return now();
        }
        return -1;
    }
    void runFor(double seconds) {
        const double end = now() + seconds;
        while (now() < end - 1e-9) e.step();
    }

    std::string sidebarPictureName() const { return sidebarImage->sprite ? sidebarImage->sprite->name() : "none"; }
    bool loggedPart(const std::string& fragment) { return e.log().containsPart(fragment); }
    // The tracker reports the card `name` found or lost; the next frame delivers it.
    void report(const std::string& name, bool found) {
        e.service<engine::ImageTargetTracker>().report(name, found);
        e.step();
    }
    // Every error logged so far, a line each.
    std::string errors() {
        std::string out;
        for (const auto& line : e.log().lines())
            if (line.level == engine::LogLevel::Error) out += line.text + "\n";
        return out;
    }

    fs::path resources;
    engine::Engine e;
    MainDataAnimal* catalogue = nullptr;
    engine::Image* sidebarImage = nullptr;
    engine::Text* markerLabel = nullptr;
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;
};

}  // namespace faunix::testing
