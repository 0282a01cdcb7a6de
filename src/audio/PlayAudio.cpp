/*
 * Runs a reading as a chain of delayed calls that share one audio source, the module's AS.
 * PlayAudioAction stores the series in vo.Variation and schedules PlayAudioFinish, which picks the
 * clips and sets timeleft; playAudioTitle then sets storyread, and from there update counts
 * timeleft down. The end of a reading comes from that countdown, not from the clips: at zero
 * update calls DelayStop, which empties AS and restarts the animal's sounds.
 */
#include "audio/PlayAudio.h"

#include <cmath>
#include <cstdio>

#include "audio/DataVo.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(PlayAudio, PlayAudioAction, DelayStop, StopAllAction, PlayAnimalFx, PlayAudioFinish, playAudioTitle,
               playAudioDesc)

engine::ClassInstance<PlayAudio> PlayAudio::mPlayAudio;
engine::ClassValue<float> PlayAudio::timeleft{0};

namespace {

constexpr float firstStepDelay = 0.1f;  // PlayAudioAction -> PlayAudioFinish
constexpr float titleDelay = 0.1f;      // PlayAudioFinish -> playAudioTitle
constexpr float betweenClips = 0.2f;    // end of the title -> description
// The margin also covers the gap between the clips: with a 2 s title and a 10 s description the
// countdown starts at 15.3 s, the description ends 12.2 s after the title began, and about 3.1 s
// remain.
constexpr float readingMargin = 3.3f;   // added to the two clip lengths for the countdown

voiceover_Module_Script& voiceOver() { return voiceover_Module_Script::Instance.require(); }

// A span of seconds, rounded to the millisecond.
std::chrono::milliseconds spanOf(float seconds) {
    return std::chrono::milliseconds(std::llround(static_cast<double>(seconds) * 1000.0));
}

}  // namespace

// For example, 15300 ms gives "00:15", and 3725000 ms (1 h 2 min 5 s) gives "02:05". A span
// between -1 s and 0 truncates to "00:00".
std::string PlayAudio::formatCountdown(std::chrono::milliseconds span) {
    // Components of the span, each truncated toward zero as a time span's parts are.
    const long long totalSeconds = span.count() / 1000;
    const long long minutes = (totalSeconds / 60) % 60;
    const long long seconds = totalSeconds % 60;
    char text[32];
    auto part = [](char* out, std::size_t size, long long value) {
        return value < 0 ? std::snprintf(out, size, "-%02lld", -value) : std::snprintf(out, size, "%02lld", value);
    };
    int n = part(text, sizeof text, minutes);
    // The colon overwrites the terminator of the first part; the second call writes a new one
    // behind the seconds.
    text[n++] = ':';
    part(text + n, sizeof text - static_cast<std::size_t>(n), seconds);
    return text;
}

void PlayAudio::awake() { mPlayAudio = *this; }

void PlayAudio::update() {
    // PlayAudioFinish sets timeleft one step before the title starts, so this flag keeps the
    // countdown from running early.
    if (!storyread) return;
    timeleft -= time().deltaTime;
    datee = spanOf(timeleft);
    txtLoader->text = formatCountdown(datee);
    if (timeleft <= 0) {
        storyread = false;
        DelayStop();
        // Cleared last, because the label was set to the final "00:00" a few lines above.
        txtLoader->text.clear();
    }
}

void PlayAudio::PlayAudioAction(int grade) {
    StopAllAction();
    voiceover_Module_Script& vo = voiceOver();
    if (grade != -1) {
        // -1 is the one negative value let through, and it presses no button. The check comes
        // after StopAllAction, so a bad grade still ends the running reading.
        if (grade < 0 || static_cast<std::size_t>(grade) >= vo.BtnboardStory.size())
            throw engine::IndexOutOfRange("no series button " + std::to_string(grade));
        vo.btnActif(vo.BtnboardStory[static_cast<std::size_t>(grade)]->gameObject());
    }
    if (vo.isPlay) {
        // PlayAudioFinish assigns only clips it finds, so without this reset an animal with no
        // entry would be read with the last animal's clips.
        mAudioTitle.reset();
        mAudioDesc.reset();
        // Variation 1 selects the ThrdGrade clips in PlayAudioFinish and any other value the
        // PreeSchl ones; -1 counts as 1.
        vo.Variation = grade == -1 ? 1 : grade;
        log().info("masuk");
        invoke("PlayAudioFinish", firstStepDelay, [this] { PlayAudioFinish(); });
    } else {
        log().info("stop");
        DelayStop();
    }
}

void PlayAudio::PlayAudioFinish() {
    voiceover_Module_Script& vo = voiceOver();
    DataVo& sets = vo.dataVo.require();
    // Without this set there are no names to match, so the animal's sounds resume and no further
    // step is scheduled.
    if (!sets.thrdGrade) {
        PlayAnimalFx();
        return;
    }
    vo.AS->clip.reset();

    const MainDataAnimal& catalogue = MainDataAnimal::current.require();
    const std::vector<ThrdGrade>& names = *sets.thrdGrade;
    // The loop does not stop at a match. If two entries share the name, the later one wins clip by
    // clip: when it has only a title, the description of the earlier one stays.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].Name != catalogue.animalSelected) continue;
        // The name is always matched in the "3rdGrade" set; the clips come from the set being read.
        std::shared_ptr<engine::AudioClip> title, desc;
        if (vo.Variation == 1) {
            title = names[i].TitleName_ThrdGrade;
            desc = names[i].Desc_ThrdGrade;
        } else if (sets.preeSchl && i < sets.preeSchl->size()) {
            title = (*sets.preeSchl)[i].TitleName_PreeSchl;
            desc = (*sets.preeSchl)[i].Desc_PreeSchl;
        }
        if (title) mAudioTitle = title;
        if (desc) mAudioDesc = desc;
    }

    if (!catalogue.viewData) return;
    if (voiceover_Module_Script::isSilentPair(catalogue.language, catalogue.animalSelected)) {
        vo.AS->stop();
        return;
    }
    // Nothing to read (set not loaded, no entry, or a clip missing): no countdown either.
    if (!mAudioTitle || !mAudioDesc) return;
    timeleft = mAudioTitle->length() + mAudioDesc->length() + readingMargin;
    invoke("playAudioTitle", titleDelay, [this] { playAudioTitle(); });
}

void PlayAudio::playAudioTitle() {
    storyread = true;
    if (!mAudioTitle) {
        DelayStop();
        return;
    }
    engine::AudioSource& voice = voiceOver().AS.require();
    voice.clip = mAudioTitle;
    voice.play();
    // The description is timed from the title's length, so a 2 s title schedules it 2.2 s from
    // now.
    invoke("playAudioDesc", mAudioTitle->length() + betweenClips, [this] { playAudioDesc(); });
}

void PlayAudio::playAudioDesc() {
    if (!mAudioDesc) {
        DelayStop();
        return;
    }
    engine::AudioSource& voice = voiceOver().AS.require();
    voice.clip = mAudioDesc;
    voice.play();
}

// Unlike DelayStop, this leaves the clip on AS and does not start the animal's sounds, so
// PlayAudioAction can call it ahead of a new reading.
void PlayAudio::StopAllAction() {
    storyread = false;
    timeleft = 0.0f;
    voiceover_Module_Script& vo = voiceOver();
    vo.AS->stop();
    vo.StopVoiceOver();
    log().info("stop");
}

void PlayAudio::DelayStop() {
    storyread = false;
    timeleft = 0.0f;
    voiceover_Module_Script& vo = voiceOver();
    vo.AS->clip.reset();
    vo.StopVoiceOver();
    log().info("stop");
    PlayAnimalFx();
}

void PlayAudio::PlayAnimalFx() {
    for (engine::AudioSource* sound : voiceover_Module_Script::shownAnimalSounds(MainDataAnimal::current.require())) {
        sound->play();
        sound->mute = false;
    }
}

}  // namespace faunix
