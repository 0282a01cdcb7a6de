#pragma once
// PlayAudio: reads the selected animal's title and description out in the chosen series, with a
// countdown of the reading time, and gives the animal its own sounds back afterwards.
//
//   PlayAudioAction(grade)  stops any reading, presses the series button of `grade` (-1: none),
//                           and when a series is chosen schedules the reading: 0.1 s later the
//                           clips are picked (PlayAudioFinish), 0.1 s after that the title plays
//                           and the countdown starts (playAudioTitle), and 0.2 s after the title
//                           the description plays (playAudioDesc).
//   countdown               title length + description length + 3.3 s, shown as "MM:SS" (hours
//                           are not shown); at zero the reading ends (DelayStop).
//   No reading for "Whale" in Korean and "Orca" in Turkish, whatever the series.
//
// The clips are looked up by name in the "3rdGrade" set and taken from the same position of the
// set being read. The delayed steps are not cancelled by a stop: one already scheduled still runs
// at its time.

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/AudioClip.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

namespace faunix {

class PlayAudio : public engine::Component {
    ENGINE_COMPONENT(PlayAudio)

public:
    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<PlayAudio> mPlayAudio;
    // Seconds left on the reading countdown (shared by every instance, as the last one wins).
    static engine::ClassValue<float> timeleft;

    std::chrono::milliseconds datee{0};  // timeleft as a span, for the label
    std::shared_ptr<engine::AudioClip> mAudioTitle;
    std::shared_ptr<engine::AudioClip> mAudioDesc;
    engine::Ref<engine::Text> txtLoader;  // shows the countdown
    bool storyread = false;               // the countdown runs

    // "MM:SS" of a span: minutes and seconds of the span, two digits each (hours dropped).
    static std::string formatCountdown(std::chrono::milliseconds span);

    void awake() override;
    void update() override;

    void PlayAudioAction(int grade);
    void DelayStop();
    void StopAllAction();
    void PlayAnimalFx();

    // The steps of a reading, each run as a delayed call by name.
    void PlayAudioFinish();
    void playAudioTitle();
    void playAudioDesc();
};

}  // namespace faunix
