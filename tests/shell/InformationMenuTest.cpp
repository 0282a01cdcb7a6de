/*
 * Checks what a click on a list cell does: it selects a catalogue record, moves the mark between
 * the cells and queues the spoken reading. The fixture wires a hub with four records, a voice
 * module with its audio source, and an InformationMenu with three cells. Each test clicks a cell
 * and then reads the selection from the hub, the marks from the list and the pending "voiceOver"
 * call from the menu.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioSource.h"
#include "shell/InformationMenu.h"

namespace faunix {
namespace {

class InformationMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::BuildScope build(e);
        engine::Scene& scene = e.activeScene();
        data = &scene.createObject("Data").addComponent<MainDataAnimal>();
        // Disabled before the first frame, so the hub does not start and load a catalogue; the
        // records set below are the ones in use.
        data->setEnabled(false);
        data->language = "english";
        // "Dog" twice: the last record of a name is the one selected.
        const std::vector<std::string> names{"Ant", "Dog", "Cat", "Dog"};
        std::vector<AnimData> records;
        records.reserve(names.size());
        for (const std::string& n : names) records.push_back({n, n, ""});
        data->setAnimData(records);
        data->animalname = names;

        engine::GameObject& voice = scene.createObject("VoiceOver");
        auto& module = voice.addComponent<voiceover_Module_Script>();
        module.setEnabled(false);
        module.MD = *data;
        source = &voice.addComponent<engine::AudioSource>();
        // 80000 samples at 8000 per second make ten seconds of sound, long enough for the clip to
        // be still playing when a test clicks.
        source->clip = std::make_shared<engine::AudioClip>("title", 8000, 1, std::vector<float>(80000));
        module.AS = *source;
        engine::GameObject& buttons = scene.createObject("SeriesButtons");
        for (const char* series : {"PRE-SCHOOL", "3rdGrade"}) {
            engine::GameObject& b = buttons.createChild(series);
            for (const char* look : {"Playing", "Idle", "Wave"}) b.createChild(look);
        }
        module.BtnActive = buttons;
        engine::GameObject& model = scene.createObject("Model");
        model.setActive(false);
        // One entry per record, so that selections 0 to 3 each find a model; the same inactive
        // object can stand for all four.
        data->Animals3D = {model, model, model, model};

        engine::GameObject& list = scene.createObject("List");
        menuList = &list.addComponent<InformationMenu>();
        menuList->MD = *data;
        // Three cells serve four records, since both "Dog" records share a cell. Marks and cells
        // are filled in the same order, so index 1 means "Dog" in both, while its record has index
        // 3.
        for (const char* name : {"Ant", "Dog", "Cat"}) {
            engine::GameObject& cell = list.createChild(name);
            menuList->m_ChildBtn.push_back(cell.createChild("Mark"));
            cells.push_back(&cell);
        }
    }

    // Gives the active state of the marks in cell order: Ant, Dog, Cat.
    std::vector<bool> marks() const {
        std::vector<bool> out;
        for (const auto& mark : menuList->m_ChildBtn) out.push_back(mark->activeSelf());
        return out;
    }

    engine::Engine e;
    MainDataAnimal* data = nullptr;
    engine::AudioSource* source = nullptr;
    InformationMenu* menuList = nullptr;
    std::vector<engine::GameObject*> cells;
};

TEST_F(InformationMenuTest, ClickSelectsTheAnimalAndQueuesTheReading) {
    e.step();
    // The cell is the second in the list but the selection becomes 3, so the record is found by
    // name and not by the cell's position.
    menuList->Click(*cells[1]);
    EXPECT_EQ(data->animalSelected, "Dog");
    EXPECT_EQ(data->selection, 3);  // the last record named "Dog"
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(menuList->isInvoking("voiceOver"));

    menuList->Click(*cells[2]);
    EXPECT_EQ(data->selection, 2);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
}

TEST_F(InformationMenuTest, JapaneseShowsNoMark) {
    e.step();
    data->language = "japanese";
    // The mark depends on the language but the selection does not: "Ant" is still record 0.
    menuList->Click(*cells[0]);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(data->selection, 0);
}

TEST_F(InformationMenuTest, SameAnimalRestartsOnlyWhileItIsRead) {
    e.step();
    menuList->Click(*cells[1]);
    // Drops the reading queued by the first click, so that a call found pending later can come
    // from the next click alone.
    menuList->cancelInvoke("voiceOver");

    // Nothing is being read: a second tap does nothing.
    menuList->Click(*cells[1]);
    EXPECT_FALSE(menuList->isInvoking("voiceOver"));

    // While the title is read, the tap stops it and queues the reading again.
    source->play();
    // The sound was started directly, because the queued reading was cancelled above. Without this
    // check the later "not playing" result could pass for a source that never played.
    ASSERT_TRUE(source->isPlaying());
    menuList->Click(*cells[1]);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(menuList->isInvoking("voiceOver"));
}

}  // namespace
}  // namespace faunix
