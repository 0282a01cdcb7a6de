#pragma once
// Grid cell sizing that runs once, when the object first becomes active:
//   cellsizesetup  its grid's cells are squares of its own height.
//   cellsizetools  its grid's cells are (own width x sizex, own width x sizey).
//   sizefit        its parent's grid cells are squares of 8 % of the screen height, and the
//                  object itself becomes a square of the parent's height (the parent's sizeDelta.y).

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class cellsizesetup : public engine::Component {
    ENGINE_COMPONENT(cellsizesetup)

public:
    void start() override;
};

class cellsizetools : public engine::Component {
    ENGINE_COMPONENT(cellsizetools)

public:
    float sizex = 1;  // fractions of the object's own width
    float sizey = 1;

    void start() override;
};

class sizefit : public engine::Component {
    ENGINE_COMPONENT(sizefit)

public:
    void start() override;
};

}  // namespace faunix
