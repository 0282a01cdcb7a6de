/*
 * Keeps the play position as arithmetic on the engine clock rather than as a counter that is
 * advanced: offset is the position at startedAt, and the time passed since then is added on
 * demand. play, pause and setTime rewrite that pair, while time and positionAt read it. play also
 * hands the source to the AudioMixer, and update turns a finished or replaced clip into a full
 * stop.
 */
#include "platform/media/AudioSource.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/media/AudioMixer.h"

namespace engine {

ENGINE_ACTIONS(AudioSource, play, stop, pause, unPause)

double AudioSource::elapsed() const {
    if (!playing) return offset;
    return offset + (engine().time().time - startedAt);
}

bool AudioSource::reachedEnd() const {
    if (!playing || loop || !playingClip) return false;
    return elapsed() >= static_cast<double>(playingClip->length()) - 1e-5;  // float clip lengths
}

double AudioSource::positionAt(double engineTime) const {
    // The clip check silences a replaced clip at once, before update gets to stop it.
    if (!playing || !playingClip || playingClip != clip || engineTime < startedAt) return -1;
    const double length = playingClip->length();
    if (length <= 0) return -1;
    const double t = offset + (engineTime - startedAt);
    // A 2 s loop started at offset 0.5 is at 4.5 after 4 s, which wraps to 0.5.
    if (loop) return std::fmod(t, length);
    return t < length ? t : -1;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log().warning("Can not play a disabled audio source ('" + gameObject().path() + "')");
        return;
    }
    if (!clip) return;
    if (!clip->decoded()) {
        // A deferred clip decodes when it is first played; one that does not decode plays as
        // silence of no length.
        std::string error;
        if (!clip->decode(&error)) log().warning(error);
    }
    // Only the clip that was paused resumes; play() on a source already playing starts again from
    // 0.
    const bool resume = paused && playingClip == clip;
    if (!resume) offset = 0;
    playingClip = clip;
    playing = true;
    paused = false;
    startedAt = engine().time().time;
    engine().service<AudioMixer>().track(*this);
}

void AudioSource::stop() {
    playing = false;
    paused = false;
    offset = 0;
    playingClip.reset();
}

void AudioSource::pause() {
    if (!isPlaying()) return;
    // elapsed() adds the clock only while playing is set, so the position must be taken before the
    // flag is cleared.
    offset = elapsed();
    playing = false;
    paused = true;
}

void AudioSource::unPause() {
    if (paused) play();
}

bool AudioSource::isPlaying() const { return playing && playingClip && playingClip == clip && !reachedEnd(); }

float AudioSource::time() const {
    if (!playingClip || playingClip != clip || (!playing && !paused)) return 0;
    const double length = playingClip->length();
    if (length <= 0) return 0;
    const double t = elapsed();
    if (loop) return static_cast<float>(std::fmod(t, length));
    return static_cast<float>(t < length ? t : length);
}

void AudioSource::setTime(float seconds) {
    const std::shared_ptr<AudioClip>& c = playingClip ? playingClip : clip;
    const double length = c ? c->length() : 0.0;
    double t = seconds < 0 ? 0.0 : static_cast<double>(seconds);
    if (t > length) t = length;
    offset = t;
    // Moving startedAt along with offset keeps earlier play time out of the sum: a jump to 2 s
    // made 10 s after play() reads 2, not 12.
    startedAt = engine().time().time;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::update() {
    // A clip that does not loop ends by itself; a looping one keeps going.
    // Changing the clip field stops what was playing.
    if ((playing || paused) && (reachedEnd() || playingClip != clip)) stop();
}

}  // namespace engine
