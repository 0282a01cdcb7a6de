#pragma once
// IHasChanged: told after a letter has been dropped on a slot below it. A slot raises it on the
// nearest object above it whose component implements it.

namespace faunix {

class IHasChanged {
public:
    virtual ~IHasChanged() = default;
    virtual void HasChanged() = 0;
};

}  // namespace faunix
