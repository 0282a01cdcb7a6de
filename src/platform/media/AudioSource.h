#pragma once
// AudioSource: plays an AudioClip on its object. Headless: no sound comes out; the play position
// follows the engine clock, so what would be heard when is exact and testable.
//
//   play()       from the start (or from where pause() left it). On an inactive object or a
//                disabled source it does nothing but log a warning. Without a clip it does nothing.
//                A deferred clip is decoded here, the first time it plays.
//   stop()       stops and rewinds. Disabling the source or deactivating its object stops it too.
//   pause()      keeps the position; play() resumes there.
//   time()       seconds into the clip: the engine time since play, wrapped for a looping clip. A
//                clip that does not loop stops at its end.
//   clip         setting another clip (or none) stops what was playing.
//   mute         silences without stopping (isPlaying stays true).
//   playOnAwake  plays each time the source is enabled (its object becoming active included).

#include <cstdint>
#include <memory>

#include "platform/core/Actions.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)

public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float volume = 1;  // 0..1

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool isPaused() const { return paused; }
    // Seconds into the clip (0 when stopped).
    float time() const;
    // Moves the play position (clamped to the clip), playing or not.
    void setTime(float seconds);
    // Seconds into the playing clip at engine time `engineTime` of the current play (wrapped for
    // a looping clip); negative when nothing of this play sounds then (before it started, past the
    // end, stopped or paused). Mute is not considered: the mixer applies it.
    double positionAt(double engineTime) const;
    // The clip of the current play (null when stopped).
    const std::shared_ptr<AudioClip>& currentClip() const { return playingClip; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    // Seconds played since the position was last set, by the engine clock.
    double elapsed() const;
    bool reachedEnd() const;

    bool playing = false;
    bool paused = false;
    double startedAt = 0;                    // engine time at which position `offset` was reached
    double offset = 0;                       // seconds into the clip at startedAt
    std::shared_ptr<AudioClip> playingClip;  // the clip being played (the field may change)
};

}  // namespace engine
