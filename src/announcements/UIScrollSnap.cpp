/*
 * Steers the pager by one shared index, _ItemNum. SnapTo and GoTo set it and raise a flag; while a
 * flag is up, update() moves the panel towards that page without choosing another, and a watcher
 * routine lowers the flag once the page is near the centre. With both flags down, update() picks
 * the index from the page distances.
 */
#include "announcements/UIScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

namespace faunix {

ENGINE_ACTIONS(UIScrollSnap, SnapTo, GoTo, GoToNext, GoToPrev, StartDrag, EndDrag)

void UIScrollSnap::AddItem(engine::RectTransform& item) { _Items.emplace_back(item); }

void UIScrollSnap::ClearItems() {
    _Items.clear();
    // A stopped watcher never gets to lower its own flag, so both flags are cleared by hand below;
    // left up, they would keep update() from choosing the nearest page.
    stopRoutine(_GoToRoutine);
    stopRoutine(_SnapToRoutine);
    _GoToRoutine = {};
    _SnapToRoutine = {};
    _IsGoingTo = false;
    _IsSnapping = false;
}

float UIScrollSnap::distanceToCenter(int id) const {
    return std::fabs(_Items[static_cast<std::size_t>(id)].require().position().x - _Center.require().position().x);
}

// The page's screen x, walking up the tree only when its parent differs from the last page's.
float UIScrollSnap::FrameCache::pageX(const engine::RectTransform& page) {
    const engine::GameObject* holder = page.gameObject().parent();
    if (!holder) return page.position().x;
    if (holder != parent) {
        parent = holder;
        frame = engine::rectFrame(*holder);
    }
    return page.positionIn(frame).x;
}

engine::Routine UIScrollSnap::watch(bool& flag) {
    for (;;) {
        co_await engine::nextFrame();
        // _ItemNum is read afresh on each pass, so a later SnapTo also redirects a running GoTo
        // watcher. The validity test comes first because distanceToCenter indexes _Items
        // unchecked.
        if (!validPage(_ItemNum) || distanceToCenter(_ItemNum) < _SelectedTreshold) break;
    }
    flag = false;
}

void UIScrollSnap::SnapTo(int id2) {
    if (!validPage(id2)) return;
    _IsSnapping = true;
    _ItemNum = id2;
    stopRoutine(_SnapToRoutine);
    _SnapToRoutine = startRoutine(watch(_IsSnapping), "SnapTo");
}

void UIScrollSnap::GoTo(int id2) {
    if (!validPage(id2)) return;
    _IsGoingTo = true;
    _ItemNum = id2;
    stopRoutine(_GoToRoutine);
    _GoToRoutine = startRoutine(watch(_IsGoingTo), "GoTo");
}

void UIScrollSnap::GoToNext() {
    if (_ItemNum + 1 < itemCount()) GoTo(_ItemNum + 1);
}

void UIScrollSnap::GoToPrev() {
    if (_ItemNum - 1 >= 0) GoTo(_ItemNum - 1);
}

engine::Vector2 UIScrollSnap::pointerPosition() const {
    const engine::Input& in = input();
    return in.touchCount() > 0 ? in.touch(0).position : in.mousePosition();
}

void UIScrollSnap::StartDrag() {
    _Dragging = true;
    _StartTouchPosition = pointerPosition();
}

void UIScrollSnap::EndDrag() {
    _Dragging = false;
    const engine::Vector2 end = pointerPosition();
    const float dx = end.x - _StartTouchPosition.x;
    const float dy = end.y - _StartTouchPosition.y;
    // With the default threshold, dx = 150 and dy = 40 goes to the previous page and dx = -150 to
    // the next; dx = 100 is still ignored.
    if (std::fabs(dx) <= std::fabs(dy) || std::fabs(dx) <= _SwipeTreshold) return;
    if (dx > 0)
        GoToPrev();
    else
        GoToNext();
}

void UIScrollSnap::update() {
    const int count = itemCount();
    const float centerX = _Center.require().position().x;
    FrameCache frames;
    if (!_IsGoingTo && !_IsSnapping) {
        float best = 1000;
        _ItemNum = 0;
        for (int i = 0; i < count; ++i) {
            const float d = std::fabs(frames.pageX(_Items[static_cast<std::size_t>(i)].require()) - centerX);
            if (d < best) {
                best = d;
                _ItemNum = i;
            }
        }
    }
    // Tested after the search above, so _ItemNum keeps following the panel during a drag and a
    // swipe steps from the page nearest at its end.
    if (_Dragging || !validPage(_ItemNum) || count < 2) return;

    engine::RectTransform& panel = _Panel.require();
    const engine::RectTransform& page = _Items[static_cast<std::size_t>(_ItemNum)].require();
    const float target = -page.anchoredPosition.x + _HalfContentWidth;
    _HalfContentWidth = _Items[0].require().rect().width * 0.5f;
    float x = target;
    if (!_IsSnapping) {
        const float from = panel.anchoredPosition.x;
        // A frame of 0.02 s at speed 10 covers 0.2 of the way: from 0 towards -500 the panel
        // reaches -100. The clamp keeps a long frame from overshooting.
        const float t = std::clamp(time().deltaTime * _LerpSpeed, 0.f, 1.f);
        x = from + (target - from) * t;
        if (std::fabs(target - x) < 3) x = target;
    }
    panel.anchoredPosition.x = x;

    FrameCache moved;  // the panel has moved: its pages' frame is taken again
    if (std::fabs(moved.pageX(page) - centerX) <= _SelectedTreshold && _ItemNum != _CurrentSelectedItem) {
        // Stored before the event is raised, so a handler that asks currentSelectedItem() gets the
        // new page.
        _CurrentSelectedItem = _ItemNum;
        OnSelectItem.raise(_ItemNum);
    }
}

}  // namespace faunix
