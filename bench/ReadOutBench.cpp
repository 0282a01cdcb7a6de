// The read-out control: a frame of an engine holding only the control, drawn (its interface pass
// is nearly all of it; the label text is made once per screen width, so a frame allocates
// nothing), and decoding a 20 s recording.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "audio/streamAudio.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Gui.h"

namespace {

void readOutInterfacePass(benchmark::State& state) {
    engine::Engine e;
    e.application().screenWidth = 1920;
    e.application().screenHeight = 1080;
    faunix::streamAudio* control = nullptr;
    {
        engine::Engine::BuildScope build(e);
        engine::GameObject& readOut = e.activeScene().createObject("ReadOut");
        readOut.addComponent<engine::AudioSource>().clip = engine::AudioClip::tone("readout", 20, 300);
        control = &readOut.addComponent<faunix::streamAudio>();
        control->soundTex = {std::make_shared<engine::Texture>(64, 64, "playing"),
                             std::make_shared<engine::Texture>(64, 64, "idle")};
        control->GS.font = "LiberationSans-Regular";
        control->GS.fontSize = 24;
    }
    e.runFrames(3);  // the check (no service set) has ended
    faunix::streamAudio::soundexist = true;
    e.runFrames(3);
    if (e.service<engine::Gui>().draws().size() != 3) state.SkipWithError("the control is not drawn");
    const long long before = bench::allocationCount();
    for (auto _ : state) e.step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(readOutInterfacePass)->Unit(benchmark::kMicrosecond);

void decodeTwentySecondRecording(benchmark::State& state) {
    const std::vector<std::uint8_t> wav = engine::AudioClip::tone("readout", 20, 300, 22050)->encodeWav16();
    for (auto _ : state) benchmark::DoNotOptimize(engine::AudioClip::loadBytes(wav, "readout"));
    state.counters["wav_MB"] = static_cast<double>(wav.size()) / 1e6;
}
BENCHMARK(decodeTwentySecondRecording)->Unit(benchmark::kMillisecond);

}  // namespace
