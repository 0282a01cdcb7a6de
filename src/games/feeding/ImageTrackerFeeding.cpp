/*
 * Handles found and lost events for both kinds of feeding card in one base class, leaving the flag
 * table, catch count, deck switch and sound start to virtual methods. awake subscribes the
 * handlers, and start then finds the catalogue that OnTracked passes to switchDeck. OnTracked and
 * OnUntracked mirror each other, so the food flag, the visible content and _isTracked change
 * together on the usual path.
 */
#include "games/feeding/ImageTrackerFeeding.h"

#include "catalogue/MainDataAnimal.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/world/Animator.h"
#include "tracking/CardContent.h"

namespace faunix {

ENGINE_ACTIONS(ImageTrackerFeeding, OnTracked, OnUntracked, HandleOnOpenLibrary, HandleOnCloseLibrary)
ENGINE_ACTIONS(ImageTrackerFeedingCustom, OnTracked, OnUntracked, HandleOnOpenLibrary, HandleOnCloseLibrary)

void FeedingCardTarget::awake() {
    _imageTarget = subscribeToTarget(
        *this, [this] { OnTracked(); }, [this] { OnUntracked(); });
}

void FeedingCardTarget::start() {
    engine::GameObject* data = engine().find("Data");
    MainDataAnimal* catalogue = data ? data->getComponent<MainDataAnimal>() : nullptr;
    if (!catalogue)
        throw engine::MissingReference(std::string(className()) + ": no MainDataAnimal on an object named \"Data\"");
    MD = *catalogue;
    // Opening the library goes through the lost path, so a card still in view is hidden and its
    // food flag cleared.
    MD->onOpenLibrary.add(*this, [this] { HandleOnOpenLibrary(); });
    OnUntracked();
}

void FeedingCardTarget::OnTracked() {
    // Leaves before anything is touched: a card found under the library view is not marked as
    // tracked either.
    if (MainDataAnimal::current.require().panel(MenuSlot::LibraryView).activeInHierarchy()) return;

    engine::GameObject& target = gameObject();
    engine::GameObject& root = target.child(0);
    // The mosquito slot is let through because its loss deactivates the root; the active test
    // alone would keep that card from ever showing again.
    if (root.activeInHierarchy() || objectPos == MainData::mosquito) {
        if (getComponent<engine::AudioSource>() && !voiceOverLoading()) startSounds();
        switchCardContent(target, true);
        if (typeObject == MainData::food) {
            // foodFlag returns a reference into the class-wide table, so this assignment is what
            // the registry's readers see. A slot such as 9 throws here, after the renderers are
            // already on.
            foodFlag() = true;
            if (objectPos == MainData::mosquito) {
                target.setActive(true);
                root.setActive(true);
                resetCatches();
                anim.require().setInteger("mosquito", 0);
            }
        } else {
            engine::GameObject& animal = root.child(0);
            animal.setActive(true);
            animal.transform().setLocalPosition({0, 0, 0});
            animal.transform().setLocalEulerAngles({0, 0, 0});
        }
        switchDeck(MD.require());
    }
    // Set even when the root was inactive and nothing was shown, so isTracked() tells that the
    // target was found, not that its content is visible.
    _isTracked = true;
}

void FeedingCardTarget::OnUntracked() {
    engine::GameObject& target = gameObject();
    switchCardContent(target, false);
    if (typeObject == MainData::food) {
        foodFlag() = false;
        if (objectPos == MainData::mosquito) target.child(0).setActive(false);
    } else {
        target.child(0).child(0).setActive(false);
    }
    _isTracked = false;
}

engine::Routine FeedingCardTarget::AnimaPlayQueued() {
    co_await engine::seconds(0.5);
    // Active states are read after each wait, not before, because the card can be lost meanwhile.
    // An animal card lost within the 1.5 s has its animal inactive, so the loop does not start.
    if (gameObject().activeInHierarchy())
        if (engine::AudioSource* own = getComponent<engine::AudioSource>()) own->play();
    co_await engine::seconds(1.0);
    engine::GameObject& animal = gameObject().child(0).child(0);
    if (animal.activeInHierarchy()) {
        engine::AudioSource* loop = animal.getComponent<engine::AudioSource>();
        if (!loop)
            throw engine::MissingReference(std::string(className()) + ": '" + animal.path() + "' has no AudioSource");
        loop->play();
        loop->loop = true;
    }
}

void ImageTrackerFeeding::switchDeck(MainDataAnimal& catalogue) {
    if (!typeCard || catalogue.language == "japanese") return;
    catalogue.typeLib = typedeck;
    catalogue.changeCardLib();
}

void ImageTrackerFeeding::startSounds() { startRoutine(AnimaPlayQueued(), "AnimaPlayQueued"); }

void ImageTrackerFeedingCustom::switchDeck(MainDataAnimal& catalogue) {
    if (typeCard) {
        catalogue.typeLib = typedeck;
        catalogue.changeCardLib();
    }
    // Outside the typeCard test, so a card that switches no deck still hands over its class.
    catalogue.classAnimal = classAnimal;
}

void ImageTrackerFeedingCustom::startSounds() { startRoutine(AnimaPlayQueued()); }

}  // namespace faunix
