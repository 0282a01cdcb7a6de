#pragma once
// UIScrollSnap: a horizontal pager. A panel holding pages of equal width slides so that the
// current page sits on a centre marker; a sideways swipe moves one page, between swipes the panel
// glides to the page nearest the centre, and a page that arrives at the centre is reported.
//
// Each frame (distances on the screen x of the page's and the centre's rectangles):
//   1. unless a glide or jump runs, _ItemNum = the nearest page within 1000 units (first on a
//      tie; 0 when none is nearer);
//   2. nothing more while dragging or when _ItemNum is not a page;
//   3. with 2 pages or more the panel's x moves towards -page.x + _HalfContentWidth (at once while
//      jumping, else by deltaTime * _LerpSpeed of the way, landing exactly within 3 units), then
//      _HalfContentWidth = half the width of page 0; a page within _SelectedTreshold that is not
//      _CurrentSelectedItem becomes it and OnSelectItem(page) is raised.
// SnapTo/GoTo start a jump/glide that ends when the page is closer than _SelectedTreshold; ids
// that are not pages are ignored. ClearItems forgets the pages and ends both watchers.
// StartDrag/EndDrag come from the panel's drag events (wired in the scene): a swipe counts when
// its horizontal travel is larger than its vertical travel and than _SwipeTreshold; to the right
// it goes to the previous page, otherwise to the next. A frame allocates nothing.

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"

namespace faunix {

class UIScrollSnap : public engine::Component {
    ENGINE_COMPONENT(UIScrollSnap)

public:
    float _LerpSpeed = 10;
    engine::Ref<engine::RectTransform> _Center;
    engine::Ref<engine::RectTransform> _Panel;
    float _SwipeTreshold = 100;
    float _SelectedTreshold = 20;

    engine::Event<UIScrollSnap, int> OnSelectItem;

    void AddItem(engine::RectTransform& item);
    void ClearItems();
    void SnapTo(int id2);
    void GoTo(int id2);
    void GoToNext();
    void GoToPrev();
    void StartDrag();
    void EndDrag();

    void update() override;

    int itemNum() const { return _ItemNum; }
    int currentSelectedItem() const { return _CurrentSelectedItem; }
    bool dragging() const { return _Dragging; }
    bool snapping() const { return _IsSnapping; }
    bool goingTo() const { return _IsGoingTo; }
    int itemCount() const { return static_cast<int>(_Items.size()); }

private:
    struct FrameCache {
        const engine::GameObject* parent = nullptr;
        engine::RectFrame frame;
        float pageX(const engine::RectTransform& page);
    };

    bool validPage(int id) const { return id >= 0 && id < itemCount(); }
    float distanceToCenter(int id) const;
    engine::Vector2 pointerPosition() const;
    engine::Routine watch(bool& flag);

    int _ItemNum = 0;
    std::vector<engine::Ref<engine::RectTransform>> _Items;
    bool _Dragging = false;
    bool _IsSnapping = false;
    bool _IsGoingTo = false;
    float _HalfContentWidth = 0;
    int _CurrentSelectedItem = -1;
    engine::Vector2 _StartTouchPosition;
    engine::RoutineHandle _GoToRoutine;
    engine::RoutineHandle _SnapToRoutine;
};

}  // namespace faunix
