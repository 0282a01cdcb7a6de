#pragma once
// DataVo: the two voice-over sets of the current language, "3rdGrade" (thrdGrade) and
// "PRE-SCHOOL" (preeSchl). Either set may be absent (not loaded). Both are filled from the same
// pack layout, so entry i of each belongs to the same animal; readings rely on that.
//
// ThrdGrade / PreeSchl: one entry of a set — the animal's catalogue name ("Whale") and its spoken
// title and description (either clip may be missing).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Component.h"

namespace faunix {

struct ThrdGrade {
    std::string Name;
    std::shared_ptr<engine::AudioClip> TitleName_ThrdGrade;
    std::shared_ptr<engine::AudioClip> Desc_ThrdGrade;
};

struct PreeSchl {
    std::string Name;
    std::shared_ptr<engine::AudioClip> TitleName_PreeSchl;
    std::shared_ptr<engine::AudioClip> Desc_PreeSchl;
};

class DataVo : public engine::Component {
    ENGINE_COMPONENT(DataVo)

public:
    std::optional<std::vector<ThrdGrade>> thrdGrade;
    std::optional<std::vector<PreeSchl>> preeSchl;

    // Replace the set by LengthData empty entries (to be filled by the pack loader). A negative
    // length fails the call and leaves the set as it was.
    void InsertData_ThrdGrade(int LengthData);
    void InsertData_PreeSchl(int LengthData);
};

}  // namespace faunix
