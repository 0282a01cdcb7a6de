/*
 * Runs the pop-up from waiting for the list to closing it. ShowData waits for the manager,
 * ShowPopUp decides whether there is something to show, and the ShowNotifs routine builds pages
 * and dots over several frames. From then on the pager reports page changes to OnSelectItem, which
 * moves the dot highlight and records showings through the page. Pager items, _UIContents and
 * _Dots share one index, while each page separately remembers its entry's index in the manager's
 * list. Closing empties that list, which also ends a build in progress.
 */
#include "announcements/AnnouncementUIHandler.h"

#include <charconv>
#include <cmath>

#include "announcements/AnnouncementManager.h"
#include "platform/core/Engine.h"
#include "platform/io/Prefs.h"
#include "platform/io/Uri.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tween.h"

namespace faunix {

ENGINE_ACTIONS(AnnouncementUIHandler, ShowData, ShowPopUp, SeeNextAnnouncement, OpenNotifURL, CloseNotif,
               CounterScanner, OnSelectItem)

engine::ClassInstance<AnnouncementUIHandler> AnnouncementUIHandler::Instance;

namespace {

constexpr engine::Color dotGrey{0.5f, 0.5f, 0.5f, 1};

// Without a precision, to_chars writes the fewest digits that read back as the same double, so
// 24.5 becomes "24.5" where std::to_string would give "24.500000".
std::string shortest(double value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}

}  // namespace

void AnnouncementUIHandler::awake() { Instance = *this; }

void AnnouncementUIHandler::start() {
    engine::Toggle& box = _UICheckBoxShowAgainToday.require();
    const engine::Prefs& prefs = engine().prefs();
    // The stored tick is restored without a change event, and the listener is added only
    // afterwards, so opening the scene doesn't write the preference back.
    box.setIsOnWithoutNotify(prefs.hasKey(PLAYERPREF_TOGGLE) && prefs.getInt(PLAYERPREF_TOGGLE) == 1);
    box.onValueChanged.add(*this, [this, &box](bool) { ToggleValueChanged(box); });

    _CurrentSelectedItem = -1;
    _UIScrollContent.require().OnSelectItem.add(*this, [this](int i) { OnSelectItem(i); });
    if (_IsShowOnStart) ShowData();
    if (AnnouncementManager* manager = AnnouncementManager::Instance.get())
        if (AnnounceDataHandler* loader = manager->announceDataHandler()) loader->RecheckIfStillNeedLoading();
}

void AnnouncementUIHandler::ToggleValueChanged(const engine::Toggle& change) {
    engine().prefs().setInt(PLAYERPREF_TOGGLE, change.isOn ? 1 : 0);
}

// Calls are not merged: two calls during loading leave two waiting routines, and the ShowPopUp()
// of the later one replaces the ShowNotifs begun by the earlier.
void AnnouncementUIHandler::ShowData() { startRoutine(ShowDataRoutine(), "ShowDataRoutine"); }

engine::Routine AnnouncementUIHandler::ShowDataRoutine() {
    for (;;) {
        const AnnouncementManager* manager = AnnouncementManager::Instance.get();
        // The manager is looked up again each frame, as it may go away during the wait. Without
        // one the loop ends too, and ShowPopUp() then returns without showing anything.
        if (!manager || !manager->IsLoading()) break;
        co_await engine::nextFrame();
    }
    ShowPopUp();
}

void AnnouncementUIHandler::ShowPopUp() {
    const AnnouncementManager* manager = AnnouncementManager::Instance.get();
    if (!manager || !manager->Data() || !manager->Data()->data) return;
    bool anyShown = false;
    for (const NotifData& entry : *manager->Data()->data) anyShown = anyShown || !entry.alreadySpawned;
    // Returning here leaves existing pages untouched, since the clearing happens inside
    // ShowNotifs.
    if (!anyShown) return;
    // Two builds at once would both append to _UIContents and _Dots and show announcements twice.
    // Pages left by the stopped build are removed when the new one clears.
    stopRoutine(showNotifs);
    showNotifs = startRoutine(ShowNotifs(), "ShowNotifs");
}

engine::Routine AnnouncementUIHandler::ShowNotifs() {
    // This also resets the selection to -1; otherwise a pop-up last left on page 0 would have its
    // OnSelectItem(0) below ignored as a repeat.
    ClearUIContents();
    // The pop-up shows once its pages are there and the first one is selected, never with an
    // empty title, an unlabelled button or a lone dot; until then (and when the list is forgotten
    // on the way) it stays hidden.
    engine::GameObject& popUp = _PopUpObject.require();
    popUp.setActive(false);
    UIScrollSnap& pager = _UIScrollContent.require();
    pager.setEnabled(false);
    for (std::size_t index = 0;; ++index) {
        // The list is looked up again after every wait: closing the pop-up forgets it, and then
        // nothing more is shown.
        const AnnouncementManager* manager = AnnouncementManager::Instance.get();
        if (!manager || !manager->Data() || !manager->Data()->data) co_return;
        // index counts list entries and _UIContents.size() counts pages. With a retired entry
        // followed by two new ones, entries 1 and 2 become pages 0 and 1, and the retired one uses
        // up none of maxPages.
        if (index >= manager->Data()->data->size() || _UIContents.size() >= maxPages) break;
        if ((*manager->Data()->data)[index].alreadySpawned) continue;
        AssignNotifData(static_cast<int>(index));
        co_await engine::seconds(0.1);
    }
    pager.setEnabled(true);
    if (_UIContents.empty()) co_return;
    popUp.setActive(true);
    pager.SnapTo(0);
    page(0)->SelectThisContent();
    // Selecting directly means the first page doesn't depend on a report from the pager. If SnapTo
    // has already caused one, this call finds page 0 selected and does nothing.
    OnSelectItem(0);
}

void AnnouncementUIHandler::AssignNotifData(int idNotifData) {
    // idNotifData is an index in the manager's list, not a page number; the page number is the
    // count of pages made so far.
    const AnnouncementManager& manager = AnnouncementManager::Instance.require();
    if (!manager.Data() || !manager.Data()->data || idNotifData < 0 ||
        static_cast<std::size_t>(idNotifData) >= manager.Data()->data->size())
        throw engine::IndexOutOfRange("AnnouncementUIHandler: no announcement " + std::to_string(idNotifData));
    const NotifData& entry = (*manager.Data()->data)[static_cast<std::size_t>(idNotifData)];

    // Pages and dots are named by their place ("Page0", "Dot0", ...), so each has its own path.
    const std::string place = std::to_string(_UIContents.size());
    engine::GameObject& pageObject = engine().instantiate(_UIContentTemplate, &_UIContentParent.require());
    pageObject.setName("Page" + place);
    if (auto* rect = pageObject.getComponent<engine::RectTransform>()) rect->anchoredPosition = {0, 0};
    pageObject.transform().setLocalScale({1, 1, 1});
    pageObject.setActive(true);
    AnnouncementUIContent* content = pageObject.getComponent<AnnouncementUIContent>();
    engine::RectTransform* rect = pageObject.getComponent<engine::RectTransform>();
    if (!content || !rect)
        throw engine::MissingReference(
            "AnnouncementUIHandler: the page template has no AnnouncementUIContent or RectTransform");
    // Each call adds one pager item, one page and one dot in the same order. OnSelectItem(i)
    // relies on this to use the pager's index for both vectors, so an addition to one needs the
    // matching addition to the others.
    _UIScrollContent.require().AddItem(*rect);
    content->AssignNotifData(entry, idNotifData);
    _UIContents.emplace_back(*content);

    engine::GameObject& dot = engine().instantiate(_Dot, &_UIDotParent.require());
    dot.setName("Dot" + place);
    dot.transform().setLocalScale({1, 1, 1});
    dot.setActive(true);
    _Dots.emplace_back(dot);
}

void AnnouncementUIHandler::ClearUIContents() {
    // An object may already be gone, for example with its scene, so each reference is tested
    // before it is destroyed.
    for (const auto& content : _UIContents)
        if (content) content->gameObject().destroy();
    for (const auto& dot : _Dots)
        if (dot) dot->destroy();
    _UIContents.clear();
    _Dots.clear();
    _CurrentSelectedItem = -1;
    _UIScrollContent.require().ClearItems();
}

AnnouncementUIContent* AnnouncementUIHandler::page(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= _UIContents.size()) return nullptr;
    return _UIContents[static_cast<std::size_t>(i)].get();
}

void AnnouncementUIHandler::OnSelectItem(int i) {
    AnnouncementUIContent* selected = page(i);
    // The pager also reports the page the pop-up selected itself when it opened: once is enough.
    if (!selected || static_cast<std::size_t>(i) >= _Dots.size() || i == _CurrentSelectedItem) return;
    auto& tweens = engine().service<engine::Tweens>();
    // The first selection after a clear comes with -1 and has no old dot to reset.
    if (_CurrentSelectedItem >= 0 && static_cast<std::size_t>(_CurrentSelectedItem) < _Dots.size()) {
        if (engine::GameObject* old = _Dots[static_cast<std::size_t>(_CurrentSelectedItem)].get()) {
            if (auto* image = old->getComponent<engine::Image>()) image->color = dotGrey;
            tweens.scale(*old, {1, 1, 1}, 0.3f);
        }
    }
    _CurrentSelectedItem = i;
    engine::GameObject& dot = _Dots[static_cast<std::size_t>(i)].require();
    if (auto* image = dot.getComponent<engine::Image>()) image->color = engine::Color::white();
    tweens.scale(dot, {1.1f, 1.1f, 1.1f}, 0.3f);

    selected->SelectThisContent();
    // Has to run before the age test below. A page shown for the first time gets the current time
    // in its own data too, so notifData() yields about zero hours and the page isn't retired by
    // age on that first selection.
    selected->UpdateFlagFirstTimeSpawn();
    const bool ticked = _UICheckBoxShowAgainToday.require().isOn;
    log().info(std::string("Check Flag ") + (ticked ? "True" : "False"));
    // Retiring leaves the page in the open pop-up; the flag takes effect when ShowNotifs next
    // builds pages and skips the entry.
    if (ticked || IsTimeDateAlreadyOneDay(selected->notifData())) selected->UpdateData();
}

long long AnnouncementUIHandler::GetEpochTimeNow() const { return static_cast<long long>(std::floor(time().utcNow())); }

std::chrono::sys_seconds AnnouncementUIHandler::UnixTimeStampToDateTime(long long unixTimeStamp) {
    return std::chrono::sys_seconds(std::chrono::seconds(unixTimeStamp));
}

bool AnnouncementUIHandler::IsTimeDateAlreadyOneDay(const NotifData& notifdata) {
    const std::optional<long long> first = spawnSeconds(notifdata.first_spawn_at);
    if (!first) return false;
    const auto elapsed = UnixTimeStampToDateTime(GetEpochTimeNow()) - UnixTimeStampToDateTime(*first);
    // Fractions of an hour are kept, so the limit is exact to the second: first shown at 1000, a
    // page is one day old at 87400 (86400 s, 24 hours) but not at 87399.
    const double hours = std::chrono::duration<double, std::ratio<3600>>(elapsed).count();
    log().info("Now " + shortest(hours));
    return hours >= 24;
}

void AnnouncementUIHandler::SeeNextAnnouncement() {
    if (!page(_CurrentSelectedItem)) return;
    // With three pages, selection 2 closes the pop-up, while 0 and 1 page forward. The selection
    // itself isn't changed here; it follows when the pager reports the new page to OnSelectItem.
    if (_CurrentSelectedItem == static_cast<int>(_UIContents.size()) - 1 || _UIContents.size() == 1) {
        CloseNotif();
        return;
    }
    _UIScrollContent.require().GoToNext();
}

void AnnouncementUIHandler::OpenNotifURL() {
    const AnnouncementUIContent* selected = page(_CurrentSelectedItem);
    if (!selected) return;
    const std::string& url = textOf(selected->notifData().url);
    if (url.empty()) return;
    // The address is the service's: only a web page opens, never another app or a file.
    if (!engine::uri::isWebAddress(url)) {
        log().warning("Announcements: not opening an address that is not http or https");
        return;
    }
    engine().application().openURL(url);
}

void AnnouncementUIHandler::CloseNotif() {
    _PopUpObject.require().setActive(false);
    // Besides preventing another showing of this list, this stops a ShowNotifs that is between two
    // pages: it finds no list after its wait and ends before it can show the pop-up again.
    if (AnnouncementManager* manager = AnnouncementManager::Instance.get()) manager->RemoveCurrentAnnounceData();
}

void AnnouncementUIHandler::CounterScanner() {
    ++scanObject;
    // scanObject keeps counting past ten and isn't reset here, so the eleventh and later calls end
    // at this test.
    if (scanObject != 10) return;
    const engine::Prefs& prefs = engine().prefs();
    if (!prefs.hasKey(PLAYERPREF_TOGGLE) || prefs.getInt(PLAYERPREF_TOGGLE) == 0) ShowData();
}

}  // namespace faunix
