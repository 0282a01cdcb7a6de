#pragma once
// The quiz scene on a fresh engine with the app's own resources: open it in a language, start a
// game, show and take away cards, and read its panels.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/scenes/NavigationScenes.h"
#include "games/quiz/BasicUIObject.h"
#include "games/quiz/GameController.h"
#include "games/quiz/GameScore.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Text.h"

namespace faunix::testing {

class QuizFixture : public ::testing::Test {
protected:
    engine::Engine e{engine::EngineSettings{.frameTime = 0.05}};

    void SetUp() override {
        e.service<engine::Resources>().setRoot(FAUNIX_SOURCE_DIR "/assets/Resources");
        e.scenes().add(quizSceneName, buildQuizScene);
    }

    GameController& open(const std::string& language = "english") {
        e.prefs().setString("Language", language);
        e.scenes().loadScene(quizSceneName);
        e.runFrames(2);
        return GameController::Instance.require();
    }
    GameController& start(const std::string& language = "english") {
        GameController& game = open(language);
        game.StartGame();
        e.runFor(0.5);  // the start panel slides away
        return game;
    }

    // A card seen by the camera (or taken away); the report reaches the card at the next frame.
    void show(const std::string& card) {
        e.service<engine::ImageTargetTracker>().report(card, true);
        e.step();
    }
    void lose(const std::string& card) {
        e.service<engine::ImageTargetTracker>().report(card, false);
        e.step();
    }
    // Some card other than the current answer.
    static std::string wrongCard(const GameController& game) {
        return game._CurrentQuestion.Answer == "Ant" ? "Bear" : "Ant";
    }

    engine::GameObject& object(const std::string& path) {
        return e.findObject(path) ? *e.findObject(path) : fail(path);
    }
    bool shown(const std::string& path) {
        engine::GameObject* o = e.findObject(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text; }
    std::string scoreLine() { return text("Canvas/Score"); }

private:
    engine::GameObject& fail(const std::string& path) {
        ADD_FAILURE() << "no object " << path;
        throw std::runtime_error(path);
    }
};

}  // namespace faunix::testing
