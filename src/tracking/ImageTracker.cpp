/*
 * Shows and hides one card's animal as its target is found and lost. awake hooks the target's
 * events; start looks up the catalogue, hooks the library opening and hides the card through
 * OnUntracked, the same path a loss takes. OnTracked shows the content first, leaves the sounds to
 * a routine, and then updates the catalogue and analytics.
 */
#include "tracking/ImageTracker.h"

#include "catalogue/MainDataAnimal.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/AudioSource.h"
#include "services/FirebaseManager.h"
#include "tracking/CardContent.h"

namespace faunix {

ENGINE_ACTIONS(ImageTracker, OnTracked, OnUntracked, HandleOnOpenLibrary, HandleOnCloseLibrary)

void ImageTracker::awake() {
    _imageTarget = subscribeToTarget(
        *this, [this] { OnTracked(); }, [this] { OnUntracked(); });
}

void ImageTracker::start() {
    engine::GameObject* data = engine().find("Data");
    MainDataAnimal* catalogue = data ? data->getComponent<MainDataAnimal>() : nullptr;
    if (!catalogue) throw engine::MissingReference("ImageTracker: no MainDataAnimal on an object named \"Data\"");
    MD = *catalogue;
    MD->onOpenLibrary.add(*this, [this] { HandleOnOpenLibrary(); });
    OnUntracked();
}

engine::GameObject& ImageTracker::modelRoot() const { return gameObject().child(0); }

engine::GameObject& ImageTracker::animalObject() const { return modelRoot().child(0); }

void ImageTracker::switchContent(bool shown) { switchCardContent(gameObject(), shown); }

void ImageTracker::OnTracked() {
    const std::vector<engine::Ref<engine::GameObject>>& panels = MainDataAnimal::current.require().menu;
    // Slot 6 needs at least seven entries, and indexing a vector does not check its range.
    if (panels.size() <= 6) throw engine::IndexOutOfRange("ImageTracker: the catalogue's menu has no slot 6");
    if (panels[6].require().activeInHierarchy()) return;

    engine::GameObject& root = modelRoot();
    // An inactive parent skips this block too, not only the root's own flag.
    if (root.activeInHierarchy()) {
        // Each sighting starts from the same size and angle, whatever changed them before; the
        // position is left alone.
        root.transform().setLocalScale({1, 1, 1});
        root.transform().setLocalEulerAngles({0, 0, 0});
        switchContent(true);
        animalObject().setActive(true);
        engine::AudioSource* sound = getComponent<engine::AudioSource>();
        if (!sound)
            throw engine::MissingReference("ImageTracker: the card target '" + gameObject().path() +
                                           "' has no AudioSource");
        // The routine starts both sounds, so a card without a clip does not start the animal's
        // loop either.
        if (!voiceOverLoading() && sound->clip) startRoutine(AnimaPlayQueued(), "AnimaPlayQueued");
    }

    MainDataAnimal& catalogue = MD.require();
    // A card without a deck leaves the catalogue's current deck as it is.
    if (typeCard && catalogue.language != "japanese") {
        catalogue.typeLib = typedeck;
        catalogue.changeCardLib();
    }
    _isTracked = true;
    // Analytics is optional: without a manager the report is skipped, and the card already counts
    // as tracked.
    if (FirebaseManager* firebase = FirebaseManager::instance.get())
        firebase->analytics().AnalyticsSelectObjectARCardMode(animalName);
}

// The waits add up: the card's sound starts at 0.1 s and the animal's loop at 1.1 s. Sources are
// looked up after each wait rather than held across it.
engine::Routine ImageTracker::AnimaPlayQueued() {
    animalObject().setActive(true);
    co_await engine::seconds(0.1);
    if (engine::AudioSource* own = getComponent<engine::AudioSource>()) own->play();
    co_await engine::seconds(1.0);
    engine::GameObject& animal = animalObject();
    engine::AudioSource* loop = animal.getComponent<engine::AudioSource>();
    if (!loop) throw engine::MissingReference("ImageTracker: the animal '" + animal.path() + "' has no AudioSource");
    loop->play();
    loop->loop = true;
}

// Can run on a card that is already hidden, since each step sets a fixed state. Unlike OnTracked
// it accepts a missing AudioSource. Only the card's own sound is stopped by call; the animal's
// sits on the object just deactivated.
void ImageTracker::OnUntracked() {
    engine::GameObject& root = modelRoot();
    root.transform().setLocalScale({1, 1, 1});
    root.transform().setLocalEulerAngles({0, 0, 0});
    switchContent(false);
    animalObject().setActive(false);
    if (engine::AudioSource* sound = getComponent<engine::AudioSource>()) sound->stop();
    _isTracked = false;
}

void ImageTracker::HandleOnOpenLibrary() { OnUntracked(); }

void ImageTracker::HandleOnCloseLibrary() {
    // The target is asked because opening the library has cleared _isTracked. The library panel
    // must already be inactive, or OnTracked returns at its menu check.
    if (_imageTarget && _imageTarget->tracked()) OnTracked();
}

}  // namespace faunix
