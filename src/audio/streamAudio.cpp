/*
 * Fetches a recording with two web requests and draws the control that plays it. onEnable starts
 * the routine check, which asks url for a JSON answer, gets the link out of it through linkFrom,
 * downloads that link and hands the body to takeRecording. Each of these steps reports failure as
 * a reason text, with an empty text meaning success. Only then does soundexist become true and let
 * onGUI draw; a tap there starts or stops the source and sets the models' volume through
 * changeVolume.
 */
#include "audio/streamAudio.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "catalogue/MainDataAnimal.h"
#include "localisation/LanguageText.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Web.h"
#include "platform/media/AudioSource.h"
#include "services/DownloadLimits.h"

namespace faunix {

ENGINE_ACTIONS(streamAudio, checkaudiofcn, changeVolume)

engine::ClassValue<std::string> streamAudio::url{""};
engine::ClassValue<bool> streamAudio::soundexist{false};
engine::ClassValue<bool> streamAudio::checkrunning{false};

namespace {

constexpr std::string_view noRecordingMark = "File not exist";
constexpr float duckedVolume = 0.1f;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Bytes 4 to 7, between the two tags, are not looked at. The size test in tag makes a body shorter
// than 12 bytes fail instead of being read past its end.
bool isWav(const std::vector<std::uint8_t>& bytes) {
    const auto tag = [&](std::size_t at, std::string_view want) {
        return bytes.size() >= at + want.size() &&
            std::string_view(reinterpret_cast<const char*>(bytes.data()) + at, want.size()) == want;
    };
    return tag(0, "RIFF") && tag(8, "WAVE");
}

}  // namespace

std::string streamAudio::sizeTag(int screenWidth) {
    const float size = static_cast<float>(screenWidth) * 0.013f;
    char text[32];
    // to_chars ignores the locale, so the point never turns into a comma. A width of 1920 gives
    // "24.96" and 1000 gives "13". It writes no terminator, hence the string built from
    // result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, size, std::chars_format::general, 7);
    return std::string(text, result.ptr);
}

void streamAudio::awake() {
    if (!source) source = gameObject().getComponent<engine::AudioSource>();
}

void streamAudio::onEnable() {
    gui = &engine().service<engine::Gui>();
    caption = shownInterfaceText(engine(), InterfaceText::ReadOut);
    // No screen has this width, so the next interface pass rebuilds labelText with the caption
    // just read.
    labelWidth = -1;
    changeVolume(1);
    checkaudiofcn();
}

void streamAudio::onDisable() {
    if (checkrunning) stopRoutine(checking);
    www.reset();
    // Whatever was playing stops with the object: the models always return to full volume.
    changeVolume(1);
    checkrunning = false;
}

void streamAudio::checkaudiofcn() {
    if (checkrunning) {
        stopRoutine(checking);
        // A stopped routine never reaches the end of check, where the flag is normally cleared, so
        // whoever stops it clears it; onDisable does the same.
        checkrunning = false;
    }
    checking = startRoutine(check(), "check");
}

engine::Routine streamAudio::check() {
    checkrunning = true;
    // Hides the control for as long as the new check runs.
    soundexist = false;
    const std::string& address = url;
    std::string why;
    std::string link;
    if (address.empty()) {
        why = "no read-out service is set";
    } else {
        www = engine().web().get(address, {engine().service<DownloadLimits>().answerBytes});
        co_await www;
        why = linkFrom(*www, link);
        if (why.empty()) {
            // Replaces the finished first request; link is a copy of its own, so it outlives that
            // answer.
            www = engine().web().get(link);
            co_await www;
            why = www->succeeded() ? takeRecording(www->data()) : link + " answered " + www->error();
        }
    }
    if (!why.empty()) log().warning("No read-out recording: " + why);
    soundexist = why.empty();
    www.reset();
    checkrunning = false;
}

std::string streamAudio::linkFrom(const engine::WebRequest& answer, std::string& link) {
    if (!answer.succeeded()) return "the service at " + answer.url() + " answered " + answer.error();
    const std::string body = answer.text();
    // Searched before parsing, and anywhere in the body, so this answer gets its own reason
    // whether or not it is JSON.
    if (body.find(noRecordingMark) != std::string::npos) return std::string(noRecordingMark);
    const engine::JsonResult<audiolink> parsed = engine::fromJson<audiolink>(body);
    if (!parsed.ok || parsed.value.link.empty())
        return "the service's answer holds no link" +
            (parsed.error.empty() ? std::string() : " (" + parsed.error + ")");
    link = parsed.value.link;
    // The web layer also reads file:// and package addresses: a link from the network never may.
    if (!startsWithNoCase(link, "http://") && !startsWithNoCase(link, "https://"))
        return "the link " + link + " is not an http or https address";
    return {};
}

std::string streamAudio::takeRecording(const std::vector<std::uint8_t>& body) {
    // The source is assigned last, so a body that fails any check leaves it as it was.
    if (!isWav(body)) return "the recording is not a WAV file";
    std::string error;
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::loadBytes(body, "readout", &error);
    if (!clip) return "the recording does not decode: " + error;
    if (!source) return "there is no audio source to play it on";
    source->clip = std::move(clip);
    return {};
}

engine::AudioSource* streamAudio::firstModelSource() const {
    MainDataAnimal* hub = MainDataAnimal::current.get();
    if (!hub) return nullptr;
    for (const engine::Ref<engine::GameObject>& model : hub->Animals3D)
        if (model)
            if (auto* sound = model->getComponent<engine::AudioSource>()) return sound;
    return nullptr;
}

void streamAudio::changeVolume(float vol) {
    MainDataAnimal* hub = MainDataAnimal::current.get();
    if (!hub) return;
    for (const engine::Ref<engine::GameObject>& model : hub->Animals3D) {
        if (!model) continue;
        auto* sound = model->getComponent<engine::AudioSource>();
        if (!sound) continue;
        sound->volume = vol;
        // The count is tested first because a model may have no child to ask for.
        if (model->childCount() > 0)
            if (auto* inner = model->child(0).getComponent<engine::AudioSource>()) inner->volume = vol;
    }
}

void streamAudio::onGUI() {
    if (!soundexist || !gui) return;
    const auto& application = engine().application();
    const float w = static_cast<float>(application.screenWidth);
    const float h = static_cast<float>(application.screenHeight);
    // The label text is rebuilt only when the screen width changes, not on every pass.
    if (labelWidth != application.screenWidth) {
        labelWidth = application.screenWidth;
        labelText = "<size=" + sizeTag(labelWidth) + ">" + caption + "</size>";
    }
    // Read once before the button, so the picture and the tap's effect go by the same state within
    // a pass.
    const bool playing = source && source->isPlaying();

    gui->depth = -2;
    // With fewer than two pictures only the picture is left out; label and button still work. On a
    // 2000 × 1000 screen it spans x 1780 to 1870, inside the button's 1680 to 1980.
    if (soundTex.size() >= 2)
        gui->drawTexture({w - 0.22f * h, 0.68f * h, 0.09f * h, 0.09f * h}, soundTex[playing ? 0 : 1]);
    gui->label({w - 0.32f * h, 0.72f * h, 0.3f * h, 0.09f * h}, labelText, GS);
    if (gui->button({w - 0.32f * h, 0.68f * h, 0.3f * h, 0.13f * h}) && source) {
        if (playing || !source->clip) {
            source->stop();
            changeVolume(1);
        } else {
            source->loop = false;
            source->play();
            changeVolume(duckedVolume);
        }
    }
    gui->depth = 0;
    // The recording ended (or never started): the models come back to full volume.
    if (!(source && source->isPlaying()))
        if (engine::AudioSource* first = firstModelSource(); first && first->volume != 1) changeVolume(1);
}

}  // namespace faunix
