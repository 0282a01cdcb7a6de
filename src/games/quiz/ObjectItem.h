#pragma once
// ObjectItem: the answer that a quiz card puts into the answer area. It sits on the object that
// the card shows while it is recognised: enabled (card found) it answers the question with _Name
// for _PlayerID and, when that was right, shows the _Object marker; disabled (card lost) it leaves
// the area and hides the marker. With no game controller alive it does nothing.

#include <cstdint>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

class ObjectItem : public engine::Component {
    ENGINE_COMPONENT(ObjectItem)

public:
    std::int32_t _PlayerID = 1;
    std::string _Name;
    engine::Ref<engine::GameObject> _Object;

    // The marker goes off when the object is created, before its first enable: the first
    // recognition of the card may already answer right.
    void awake() override;
    void onEnable() override { AnswerQuestion(); }
    void onDisable() override { RemoveThisFromArea(); }

    void AnswerQuestion();
    void RemoveThisFromArea();

private:
    void setMarker(bool shown);
};

}  // namespace faunix
