// What a person reads: no label of any screen shows an object's name (a control without a text
// of its own carries an icon instead). Played in Thai and Arabic, where every text the language
// data gives is in its own script, so a label equal to an object's (Latin) name is a leak and not
// an animal's title that happens to match its model.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Text.h"

namespace {

void collect(engine::GameObject& object, std::set<std::string>& names, std::vector<const engine::Text*>& texts) {
    names.insert(object.name());
    for (const engine::Text* text : object.getComponents<engine::Text>()) texts.push_back(text);
    for (std::size_t i = 0; i < object.childCount(); ++i) collect(object.child(i), names, texts);
}

TEST(ScreenTexts, NoLabelOfAnyScreenShowsAnObjectsName) {
    for (const char* language : {"thai", "arabic"}) {
        faunix::AppOptions options;
        options.webSettleWait = 0;
        faunix::App app(options);
        app.start();
        engine::Engine& e = app.engine();
        e.runFor(0.5);  // the first scene stores the device's language on a first start
        e.prefs().setString("Language", language);
        for (int scene = 0; scene < e.scenes().sceneCount(); ++scene) {
            const std::string name = e.scenes().nameOf(scene);
            SCOPED_TRACE(std::string(language) + " " + name);
            e.scenes().loadScene(name);
            e.runFor(0.5);
            std::set<std::string> names;
            std::vector<const engine::Text*> texts;
            for (engine::GameObject* root : e.roots()) collect(*root, names, texts);
            for (const engine::Text* text : texts)
                EXPECT_EQ(names.count(text->text), 0u)
                    << text->gameObject().path() << " shows \"" << text->text << "\"";
        }
    }
}

}  // namespace
