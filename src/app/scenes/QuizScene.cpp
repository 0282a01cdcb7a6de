// The quiz scene "animalquiz": the animal detective game of the "Faunix" cards.
//
//   Canvas      the back button (and the back key), the start panel with its start control, the
//               question (picture, clue, text), the skip control, the countdown, the score line,
//               three stars, the clear-the-area notice, the right and wrong panels and the end
//               panel (score, play again).
//   Cards       the 26 "Faunix" targets as detective cards; each first child "Answer" is the
//               card's ObjectItem (its answer name) with a 3D stand-in that the touches turn and
//               scale, and the "Marker" shown while the card has answered right.
// Every visible word is an interface text of the stored language; the clues and questions come
// from the question file of that language.

#include "app/scenes/NavigationScenes.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/scenes/InterfaceBuilders.h"
#include "app/scenes/LanguagePanel.h"
#include "games/quiz/BasicUIObject.h"
#include "games/quiz/GameController.h"
#include "games/quiz/GameScore.h"
#include "games/quiz/GameTimer.h"
#include "games/quiz/ObjectItem.h"
#include "games/quiz/QuestionController.h"
#include "games/quiz/rotateQuiz.h"
#include "localisation/loadflag.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Texture.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"
#include "platform/world/Renderer.h"
#include "tracking/ImageTrackerDetective.h"

namespace {

using namespace builders;

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using faunix::BasicUIObject;
using faunix::TweenTransitionData;
using faunix::TweenTransitionType;

// Interface texts of the quiz.
constexpr auto StartText = faunix::InterfaceText::Start;
constexpr auto RightText = faunix::InterfaceText::WellDone;
constexpr auto WrongText = faunix::InterfaceText::TryAgain;
constexpr auto BackText = faunix::InterfaceText::BackToTheCards;
constexpr auto ClearAreaText = faunix::InterfaceText::TakeTheCardsAway;
constexpr auto SkipText = faunix::InterfaceText::Skip;
constexpr auto ScoreText = faunix::InterfaceText::YourScore;

// The answer names of the "Faunix" cards, which are also their target names.
constexpr const char* cardAnswers[] = {
    "Ant",       "Bear",     "Cow",   "Dog",     "Elephant", "Frog",     "Giraffe", "Horse",    "Iguana",
    "JellyFish", "Kangaroo", "Lion",  "Monkey",  "Narwhal",  "Octopus",  "Pig",     "QueenBee", "Rabbit",
    "Snake",     "Turtle",   "Urial", "Vulture", "Whale",    "XrayFish", "Yak",     "Zebra",
};

constexpr int gameSeconds = 600;
constexpr float slide = .35f;

// A panel that slides in from `from` to `at` (anchored positions) and back out.
BasicUIObject& slidingPanel(GameObject& object, Vector2 from, Vector2 at) {
    auto& panel = object.addComponent<BasicUIObject>();
    panel._TransitionDataActive = {static_cast<std::int32_t>(engine::Ease::OutBack),
                                   true,
                                   slide,
                                   TweenTransitionType::MOVING,
                                   {from.x, from.y, 0},
                                   {at.x, at.y, 0}};
    panel._TransitionDataDeactive = {static_cast<std::int32_t>(engine::Ease::InQuad),
                                     true,
                                     slide,
                                     TweenTransitionType::MOVING,
                                     {at.x, at.y, 0},
                                     {from.x, from.y, 0}};
    object.setActive(false);
    return panel;
}

// A panel that pops in by scale and shrinks away.
BasicUIObject& poppingPanel(GameObject& object) {
    auto& panel = object.addComponent<BasicUIObject>();
    TweenTransitionData in;
    in.EaseType = static_cast<std::int32_t>(engine::Ease::OutBack);
    in.TransitionTime = .3f;
    in.TransitionType = TweenTransitionType::SCALING;
    in.StartScale = {0, 0, 0};
    in.TargetScale = {1, 1, 1};
    TweenTransitionData out = in;
    out.EaseType = static_cast<std::int32_t>(engine::Ease::InQuad);
    out.TransitionTime = .2f;
    out.StartScale = {1, 1, 1};
    out.TargetScale = {0, 0, 0};
    panel._TransitionDataActive = in;
    panel._TransitionDataDeactive = out;
    object.setActive(false);
    return panel;
}

engine::Text& text(GameObject& object, int size, Color colour = Color::black()) {
    engine::Text& t = label(object, "", size);
    t.color = colour;
    return t;
}

GameObject& interfaceText(GameObject& parent, const char* name, faunix::InterfaceText shown, int size,
                          Vector2 anchorMin = {0, 0}, Vector2 anchorMax = {1, 1}) {
    GameObject& object = uiObject(parent, name, anchorMin, anchorMax);
    addInterfaceText(object, shown, size);
    return object;
}

// A five-pointed star, drawn here.
std::shared_ptr<engine::Sprite> starPicture() {
    constexpr int size = 96;
    auto texture = std::make_shared<engine::Texture>(size, size, "QuizStar");
    constexpr float pi = 3.14159265f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + .5f) / size - .5f, v = (static_cast<float>(y) + .5f) / size - .5f;
            const float r = std::sqrt(u * u + v * v);
            const float a = std::atan2(u, v);
            // The star's outline: radius between .2 and .48 by the angle within each point.
            const float phase = std::fmod(a + 2 * pi + pi / 5, 2 * pi / 5) / (2 * pi / 5);
            const float edge = .2f + .28f * std::abs(1 - 2 * phase);
            if (r < edge) texture->setPixelColor(x, y, {0.99f, 0.80f, 0.15f, 1});
        }
    return engine::Sprite::create(texture);
}

void buildCards(engine::Scene& scene, faunix::QuestionController& questions) {
    const engine::Resources& resources = scene.engine().service<engine::Resources>();
    GameObject& cards = scene.createObject("ImageTargets");
    // Where a scripted sighting shows a card: on the table in front of the camera, below the
    // answer area (a tracked card's pose replaces it).
    cards.transform().setLocalPosition({1.4f, -1.2f, 5});
    for (const char* answer : cardAnswers) {
        GameObject& target = cards.createChild(answer);
        target.addComponent<engine::ImageTarget>().targetName = answer;
        target.addComponent<faunix::ImageTrackerDetective>();

        GameObject& item = target.createChild("Answer");
        auto& objectItem = item.addComponent<faunix::ObjectItem>();
        objectItem._Name = answer;
        GameObject& model = item.createChild("Model");
        model.addComponent<engine::SkinnedMeshRenderer>().mesh = answer;
        model.addComponent<faunix::rotateQuiz>();
        GameObject& marker = item.createChild("Marker");
        marker.transform().setLocalPosition({0, 0.8f, 0});
        marker.addComponent<engine::MeshRenderer>().mesh = "RightMarker";
        marker.setActive(false);
        objectItem._Object = marker;
        item.setActive(false);

        faunix::QuestionData question;
        question.Answer = answer;
        question.IdContent = 0;
        question.Image = resources.loadSprite(std::string("QuizImage/") + answer);
        questions._QuestionsDataGrade1_3->push_back(std::move(question));
    }
}

// The right and wrong answer tones.
void buildQuizSounds(GameObject& quiz, faunix::GameController& game) {
    GameObject& right = quiz.createChild("SoundTrue");
    auto& rightSound = right.addComponent<engine::AudioSource>();
    rightSound.clip = engine::AudioClip::tone("QuizRight", .3f, 880);
    game._SoundTrue = rightSound;
    GameObject& wrong = quiz.createChild("SoundFalse");
    auto& wrongSound = wrong.addComponent<engine::AudioSource>();
    wrongSound.clip = engine::AudioClip::tone("QuizWrong", .4f, 196);
    game._SoundFalse = wrongSound;
}

// The question: picture, clue and text.
void buildQuestionPanel(GameObject& canvas, faunix::GameController& game) {
    GameObject& question = uiObject(canvas, "Question", {0, .5f}, {0, .5f}, {300, 0}, {520, 760});  // below the flag
    question.addComponent<engine::Image>().color = {1, 1, 1, .92f};
    GameObject& picture = uiObject(question, "Picture", {.5f, 1}, {.5f, 1}, {0, -180}, {300, 300});
    auto& pictureImage = picture.addComponent<engine::Image>();
    pictureImage.raycastTarget = false;
    showFace(picture, iconFace("quiz"));  // until the first question brings its picture
    game._UIQuestionImage = pictureImage;
    game._UIQuestionClueText = text(uiObject(question, "Clue", {0, .5f}, {1, .5f}, {0, -30}, {-40, 220}), 24);
    game._UIQuestionDescriptionText = text(uiObject(question, "Description", {0, 0}, {1, 0}, {0, 110}, {-40, 160}), 30);
}

// The answer area's frame, shown while a question is open, and the list of the cards in it.
void buildAnswerArea(GameObject& canvas, faunix::GameController& game) {
    GameObject& area = uiObject(canvas, "AnswerArea", {.5f, .5f}, {.5f, .5f}, {260, -40}, {900, 700});
    auto& areaImage = area.addComponent<engine::Image>();
    areaImage.color = {0.30f, 0.69f, 0.31f, .25f};
    areaImage.raycastTarget = false;
    area.setActive(false);
    game._UIImageDebug = areaImage;
    GameObject& areaList = uiObject(canvas, "AreaList", {1, 0}, {1, 0}, {-160, 200}, {300, 300});
    game._UITextDebug = text(areaList, 20);
    areaList.setActive(false);  // for development: the cards now in the area
}

// The countdown, the score line and three stars under the score.
void buildScoreLine(GameObject& canvas, faunix::GameController& game) {
    GameObject& timer = uiObject(canvas, "Timer", {1, 1}, {1, 1}, {-140, -60}, {240, 80});
    auto& gameTimer = timer.addComponent<faunix::GameTimer>();
    gameTimer.GameTime = gameSeconds;
    gameTimer._UITextTime = text(timer, 44);
    GameObject& score = uiObject(canvas, "Score", {1, 1}, {1, 1}, {-400, -60}, {240, 80});
    auto& gameScore = score.addComponent<faunix::GameScore>();
    gameScore._UITextScore = text(score, 44);

    // Three stars under the score.
    const std::shared_ptr<engine::Sprite> star = starPicture();
    for (int i = 0; i < 3; ++i) {
        GameObject& s = uiObject(canvas, "Star" + std::to_string(i), {1, 1}, {1, 1},
                                 {-380.f + 90.f * static_cast<float>(i), -150}, {80, 80});
        auto& image = s.addComponent<engine::Image>();
        image.sprite = star;
        image.raycastTarget = false;
        game._Star.push_back(poppingPanel(s));
    }
}

// The skip control.
void buildSkipButton(GameObject& canvas, faunix::GameController& game) {
    GameObject& skip = uiObject(canvas, "SkipButton", {1, 0}, {1, 0}, {-160, 90}, {240, 110});
    skip.addComponent<engine::Image>().color = {0.16f, 0.71f, 0.96f, 1};
    skip.addComponent<engine::Button>().addCall(game, "SkipQuestion");
    interfaceText(skip, "Label", SkipText, 36).getComponent<engine::Text>()->color = Color::white();
    game._UIButtonSkip = slidingPanel(skip, {200, 90}, {-160, 90});
}

// The notices: clear the area, right, wrong.
void buildQuizNotices(GameObject& canvas, faunix::GameController& game) {
    GameObject& clear = uiObject(canvas, "ClearAreaPanel", {.5f, 1}, {.5f, 1}, {260, -90}, {900, 120});
    clear.addComponent<engine::Image>().color = {0.98f, 0.62f, 0.18f, .95f};
    interfaceText(clear, "Text", ClearAreaText, 36).getComponent<engine::Text>()->color = Color::white();
    game._UIPleaseCleanArea = slidingPanel(clear, {260, 120}, {260, -90});
    GameObject& rightPanel = uiObject(canvas, "RightPanel", {.5f, .5f}, {.5f, .5f}, {260, 0}, {600, 180});
    rightPanel.addComponent<engine::Image>().color = {0.30f, 0.69f, 0.31f, .95f};
    interfaceText(rightPanel, "Text", RightText, 64).getComponent<engine::Text>()->color = Color::white();
    game._UIAnswerTrue = poppingPanel(rightPanel);
    GameObject& wrongPanel = uiObject(canvas, "WrongPanel", {.5f, .5f}, {.5f, .5f}, {260, 0}, {600, 180});
    wrongPanel.addComponent<engine::Image>().color = {0.93f, 0.33f, 0.31f, .95f};
    interfaceText(wrongPanel, "Text", WrongText, 64).getComponent<engine::Text>()->color = Color::white();
    game._UIAnswerFalse = poppingPanel(wrongPanel);
}

// The start panel and the end panel, whose second button goes back to the cards.
void buildStartAndEndPanels(GameObject& canvas, faunix::GameController& game, faunix::loadflag& back) {
    GameObject& startPanel = uiObject(canvas, "StartPanel", {.5f, .5f}, {.5f, .5f}, {}, {800, 500});
    startPanel.addComponent<engine::Image>().color = {1, 1, 1, .95f};
    interfaceText(startPanel, "Title", faunix::InterfaceText::Quiz, 72, {0, .5f}, {1, 1});
    GameObject& startButton = uiObject(startPanel, "StartButton", {.5f, 0}, {.5f, 0}, {0, 120}, {320, 120});
    startButton.addComponent<engine::Image>().color = {0.30f, 0.69f, 0.31f, 1};
    startButton.addComponent<engine::Button>().addCall(game, "StartGame");
    interfaceText(startButton, "Label", StartText, 48).getComponent<engine::Text>()->color = Color::white();
    game._UIStartGame = slidingPanel(startPanel, {0, 1200}, {0, 0});

    GameObject& endPanel = uiObject(canvas, "EndPanel", {.5f, .5f}, {.5f, .5f}, {}, {800, 560});
    endPanel.addComponent<engine::Image>().color = {1, 1, 1, .95f};
    interfaceText(endPanel, "Title", ScoreText, 56, {0, .7f}, {1, 1});
    game._UIScoreText = text(uiObject(endPanel, "Score", {0, .35f}, {1, .7f}), 120);
    GameObject& again = uiObject(endPanel, "PlayAgain", {.5f, 0}, {.5f, 0}, {-170, 100}, {300, 110});
    again.addComponent<engine::Image>().color = {0.30f, 0.69f, 0.31f, 1};
    again.addComponent<engine::Button>().addCall(game, "StartGame");
    interfaceText(again, "Label", StartText, 40).getComponent<engine::Text>()->color = Color::white();
    GameObject& toCards = uiObject(endPanel, "BackToCards", {.5f, 0}, {.5f, 0}, {170, 100}, {300, 110});
    toCards.addComponent<engine::Image>().color = {0.36f, 0.42f, 0.75f, 1};
    toCards.addComponent<engine::Button>().addCall(back, "GetScene", std::string(mainSceneName));
    interfaceText(toCards, "Label", BackText, 32).getComponent<engine::Text>()->color = Color::white();
    game._UIEndGame = slidingPanel(endPanel, {0, -1200}, {0, 0});
}

}  // namespace

void buildQuizScene(engine::Scene& scene) {
    // The cards are shown to the camera: its picture fills the view behind the questions.
    GameObject& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().showCameraFeed = true;

    GameObject& quiz = scene.createObject("Quiz");
    auto& questions = quiz.addComponent<faunix::QuestionController>();
    auto& game = quiz.addComponent<faunix::GameController>();
    game._QuestionController = questions;
    game._GradeData = {{1, "PreSchool"}, {2, "Grade1_3"}};
    buildQuizSounds(quiz, game);
    buildCards(scene, questions);

    GameObject& canvas = screenCanvas(scene);
    faunix::loadflag& back = addWaysBack(scene, canvas, mainSceneName);
    buildQuestionPanel(canvas, game);
    buildAnswerArea(canvas, game);
    buildScoreLine(canvas, game);
    buildSkipButton(canvas, game);
    buildQuizNotices(canvas, game);
    buildStartAndEndPanels(canvas, game, back);
    raiseWaysBack(canvas);
}
