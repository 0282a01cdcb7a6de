#pragma once
// layoutGroupSize: sizes a grid's cells, spacing and padding as fractions of one base length of
// its parent's rectangle: the parent's width when `width` is set, else its height.
//
//   start (a routine)  takes the parent's rectangle and its own grid, waits 0.5 s, then layoutEdit.
//   layoutEdit         cell size = (cellsizeX, cellsizeY) x base; spacing = (spasingX, spasingY) x
//                      base; each padding = its field (tenths) x the base truncated to whole pixels,
//                      divided by 10 in whole numbers (3 x 355 = 1065 -> 106).

#include <cstdint>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

namespace faunix {

class layoutGroupSize : public engine::Component {
    ENGINE_COMPONENT(layoutGroupSize)

public:
    static constexpr float startDelay = 0.5f;

    engine::Ref<engine::GridLayoutGroup> Gl;
    float cellsizeX = 0, cellsizeY = 0;  // fractions of the base length
    float spasingY = 0, spasingX = 0;
    std::int32_t paddingleft = 0, paddingright = 0, paddingtop = 0, paddingbottom = 0;  // tenths of the base
    engine::Ref<engine::RectTransform> parentObj;
    bool width = true;  // the base is the parent's width, else its height

    // One padding for a field and a base length.
    static int padding(std::int32_t tenths, float base);

    void start() override;
    engine::Routine Start();
    void layoutEdit();
};

}  // namespace faunix
