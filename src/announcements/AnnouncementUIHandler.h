#pragma once
// AnnouncementUIHandler: the announcement pop-up of a scene: one page per announcement not yet
// retired, paged by a UIScrollSnap, with one dot per page.
//
//   start            the check box shows "CheckboxToggle" (1 = ticked; absent or other = not) and
//                    stores every change; listens to the pager; ShowData() when _IsShowOnStart;
//                    asks the loader to retry the pictures while the manager still waits.
//   ShowData()       starts ShowDataRoutine: once the manager is not loading, ShowPopUp().
//   ShowPopUp()      with a list holding an entry not yet retired, (re)starts ShowNotifs: a
//                    running one is stopped first.
//   ShowNotifs       clears the pages and the selection, hides the pop-up and turns the pager off,
//                    makes a page and a dot per entry not retired (0.1 s apart, at most
//                    maxPages), turns the pager on and, with a page, shows the pop-up, snaps to
//                    page 0, shows its texts and selects it (so it never shows half made).
//   OnSelectItem(i)  the old dot greys and shrinks to 1, the new one whitens and grows to 1.1
//                    (0.3 s); the page shows its texts and notes its first showing; logs
//                    "Check Flag True|False"; retires the announcement when the box is ticked or
//                    it was first shown 24 hours ago or more. Ids that are not pages, and the page already
//                    selected, are ignored.
//   SeeNextAnnouncement()   on the last (or only) page closes, else pages forward; nothing
//                    without a selected page. OpenNotifURL() opens the selected page's link
//                    when it is an http or https address.
//   CloseNotif()     hides the pop-up; the manager forgets its list for this run.
//   CounterScanner() counts; on the tenth call only, with the box not ticked, ShowData().

#include <chrono>
#include <string>
#include <vector>

#include "announcements/AnnouncementUIContent.h"
#include "announcements/UIScrollSnap.h"
#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Toggle.h"

namespace faunix {

class AnnouncementUIHandler : public engine::Component {
    ENGINE_COMPONENT(AnnouncementUIHandler)

public:
    static constexpr const char* PLAYERPREF_TOGGLE = "CheckboxToggle";
    // The most pages one showing makes: a long list from the service shows its first entries not
    // yet retired, and the rest wait for a later showing.
    static constexpr std::size_t maxPages = 30;

    // The handler created last; empty once its scene is gone.
    static engine::ClassInstance<AnnouncementUIHandler> Instance;

    bool _IsShowOnStart = false;
    engine::Ref<engine::GameObject> _PopUpObject;
    engine::Ref<engine::GameObject> _PopUpContainer;  // not used by the logic
    engine::Ref<engine::Toggle> _UICheckBoxShowAgainToday;
    engine::Ref<engine::GameObject> _Loader;  // not shown by the operations below
    engine::Ref<UIScrollSnap> _UIScrollContent;
    engine::Ref<engine::GameObject> _UIContentParent;
    engine::Prefab _UIContentTemplate;  // builds a page with an AnnouncementUIContent on its root
    engine::Ref<engine::GameObject> _UIDotParent;
    engine::Prefab _Dot;  // builds a dot with an Image on its root
    int scanObject = 0;

    const std::vector<engine::Ref<AnnouncementUIContent>>& contents() const { return _UIContents; }
    const std::vector<engine::Ref<engine::GameObject>>& dots() const { return _Dots; }
    int currentSelectedItem() const { return _CurrentSelectedItem; }

    void awake() override;
    void start() override;

    void ShowData();
    void ShowPopUp();
    void AssignNotifData(int idNotifData);
    void ClearUIContents();
    void OnSelectItem(int i);
    void SeeNextAnnouncement();
    void OpenNotifURL();
    void CloseNotif();
    void CounterScanner();
    void ToggleValueChanged(const engine::Toggle& change);
    bool IsTimeDateAlreadyOneDay(const NotifData& notifdata);
    long long GetEpochTimeNow() const;
    static std::chrono::sys_seconds UnixTimeStampToDateTime(long long unixTimeStamp);

private:
    engine::Routine ShowDataRoutine();
    engine::Routine ShowNotifs();
    AnnouncementUIContent* page(int i) const;

    std::vector<engine::Ref<AnnouncementUIContent>> _UIContents;
    std::vector<engine::Ref<engine::GameObject>> _Dots;
    int _CurrentSelectedItem = -1;
    engine::RoutineHandle showNotifs;
};

}  // namespace faunix
