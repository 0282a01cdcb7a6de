#include "audio/streamAudio.h"

#include <charconv>
#include <cctype>
#include <string_view>

#include "catalogue/MainDataAnimal.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Web.h"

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
    const auto result = std::to_chars(text, text + sizeof text, size, std::chars_format::general, 7);
    return std::string(text, result.ptr);
}

void streamAudio::awake() {
    if (!source) source = gameObject().getComponent<engine::AudioSource>();
}

void streamAudio::onEnable() {
    gui = &engine().service<engine::Gui>();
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
        checkrunning = false;
    }
    checking = startRoutine(check(), "check");
}

void streamAudio::finishCheck() {
    www.reset();
    checkrunning = false;
}

engine::Routine streamAudio::check() {
    checkrunning = true;
    soundexist = false;
    const std::string address = url;
    if (address.empty()) {
        log().info("No read-out service is set: no read-out control");
        finishCheck();
        co_return;
    }
    www = engine().web().get(address);
    co_await www;
    if (!www->succeeded()) {
        log().warning("No read-out recording: the service at " + address + " answered " + www->error());
        finishCheck();
        co_return;
    }
    const std::string body = www->text();
    if (body.find(noRecordingMark) != std::string::npos) {
        log().info("No read-out recording: " + std::string(noRecordingMark));
        finishCheck();
        co_return;
    }
    const engine::JsonResult<audiolink> answer = engine::fromJson<audiolink>(body);
    if (!answer.ok || answer.value.link.empty()) {
        log().warning("No read-out recording: the service's answer holds no link" +
                      (answer.error.empty() ? std::string() : " (" + answer.error + ")"));
        finishCheck();
        co_return;
    }
    const std::string& link = answer.value.link;
    if (!startsWithNoCase(link, "http://") && !startsWithNoCase(link, "https://")) {
        log().warning("No read-out recording: the link " + link + " is not an http or https address");
        finishCheck();
        co_return;
    }
    www = engine().web().get(link);
    co_await www;
    if (!www->succeeded()) {
        log().warning("No read-out recording: " + link + " answered " + www->error());
        finishCheck();
        co_return;
    }
    const std::string why = takeRecording(www->data());
    if (!why.empty()) log().warning("No read-out recording: " + link + " " + why);
    soundexist = why.empty();
    finishCheck();
}

std::string streamAudio::takeRecording(const std::vector<std::uint8_t>& body) {
    if (!isWav(body)) return "is not a WAV file";
    std::string error;
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::loadBytes(body, "readout", &error);
    if (!clip) return "does not decode: " + error;
    if (!source) return "has no audio source to play on";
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
        if (model->childCount() > 0)
            if (auto* inner = model->child(0).getComponent<engine::AudioSource>()) inner->volume = vol;
    }
}

void streamAudio::onGUI() {
    if (!soundexist || !gui) return;
    const auto& application = engine().application();
    const float w = static_cast<float>(application.screenWidth);
    const float h = static_cast<float>(application.screenHeight);
    if (labelWidth != application.screenWidth) {
        labelWidth = application.screenWidth;
        labelText = "<size=" + sizeTag(labelWidth) + ">Read Out</size>";
    }
    const bool playing = source && source->isPlaying();

    gui->depth = -2;
    if (soundTex.size() >= 2) gui->drawTexture({w - 0.22f * h, 0.68f * h, 0.09f * h, 0.09f * h}, soundTex[playing ? 0 : 1]);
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
