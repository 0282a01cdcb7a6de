/*
 * Sets grid cell sizes from a measured length: the object's own rectangle for two of the classes,
 * the screen height for the third. The start methods share one lookup that throws when a component
 * is missing. Each size is computed once, so a later resize does not change the cells.
 */
#include "catalogue/cellsizesetup.h"

#include <string>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace faunix {

ENGINE_NO_ACTIONS(cellsizesetup)
ENGINE_NO_ACTIONS(cellsizetools)
ENGINE_NO_ACTIONS(sizefit)

namespace {

template <class T>
T& componentOn(const engine::GameObject& object, const char* who) {
    // A missing component throws with the caller's name and the object's path, so the returned
    // reference is never null.
    T* found = object.getComponent<T>();
    if (!found)
        throw engine::MissingReference(std::string(who) + ": '" + object.path() + "' has no " +
                                       std::string(T::actionTable().className()));
    return *found;
}

}  // namespace

void cellsizesetup::start() {
    const float side = componentOn<engine::RectTransform>(gameObject(), "cellsizesetup").rect().height;
    componentOn<engine::GridLayoutGroup>(gameObject(), "cellsizesetup").cellSize = {side, side};
}

void cellsizetools::start() {
    const float w = componentOn<engine::RectTransform>(gameObject(), "cellsizetools").rect().width;
    // Both factors multiply the width: at width 400, sizex 0.25 and sizey 0.5 give cells of 100 x
    // 200.
    componentOn<engine::GridLayoutGroup>(gameObject(), "cellsizetools").cellSize = {w * sizex, w * sizey};
}

void sizefit::start() {
    engine::GameObject* parent = gameObject().parent();
    if (!parent) throw engine::MissingReference("sizefit: '" + gameObject().path() + "' has no parent");
    // A screen 1000 high gives cells of 80 x 80.
    const float cell = static_cast<float>(engine().application().screenHeight) * 0.08f;
    componentOn<engine::GridLayoutGroup>(*parent, "sizefit").cellSize = {cell, cell};
    const float side = componentOn<engine::RectTransform>(*parent, "sizefit").sizeDelta.y;
    componentOn<engine::RectTransform>(gameObject(), "sizefit").sizeDelta = {side, side};
}

}  // namespace faunix
