/*
 * Turns encoded audio into interleaved float samples and back to WAV through libsndfile, which is
 * given callbacks over memory instead of file paths. Loading takes one of two paths: the immediate
 * one decodes every block at once, while the deferred one parses the header and stores a span with
 * the owner of its bytes. A non-null owner is what marks a clip as deferred, and decode() is the
 * one-way step that fills the samples and drops both. Accessors that need samples go through that
 * step, so a const call can change the mutable fields.
 */
#include "platform/core/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sndfile.h>

#include "platform/io/Files.h"

namespace engine {

namespace {

// A null error pointer is accepted, so callers build their message without checking for one.
void setError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

// libsndfile virtual I/O over bytes in memory. Reading works on a borrowed span; writing grows a
// vector (the WAV header is patched by seeking back when the file is closed).
struct MemoryFile {
    std::span<const std::uint8_t> input;
    // Selects the mode: null means reading from the input span, non-null means writing into that
    // vector, which must outlive the libsndfile handle.
    std::vector<std::uint8_t>* output = nullptr;
    sf_count_t position = 0;

    sf_count_t size() const { return static_cast<sf_count_t>(output != nullptr ? output->size() : input.size()); }
    const std::uint8_t* bytes() const { return output != nullptr ? output->data() : input.data(); }
};

MemoryFile& fileOf(void* user) { return *static_cast<MemoryFile*>(user); }

sf_count_t memoryLength(void* user) { return fileOf(user).size(); }

// Returns the new position, or -1 with the position unchanged when the target is before the start.
// In a 100-byte input, SEEK_END with offset -10 gives 90, and SEEK_SET with 150 stops at 100.
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    MemoryFile& file = fileOf(user);
    sf_count_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.size() : 0;
    sf_count_t target = base + offset;
    if (target < 0) return -1;
    // Past the end is fine when writing (the gap is filled on the next write); reading stops there.
    file.position = file.output != nullptr ? target : std::min(target, file.size());
    return file.position;
}

sf_count_t memoryRead(void* destination, sf_count_t count, void* user) {
    MemoryFile& file = fileOf(user);
    sf_count_t available = std::max<sf_count_t>(0, file.size() - file.position);
    // A short count tells libsndfile that the data ended: at position 90 of 100 bytes, a request
    // for 4096 copies 10.
    sf_count_t n = std::clamp<sf_count_t>(count, 0, available);
    if (n > 0) std::memcpy(destination, file.bytes() + file.position, static_cast<std::size_t>(n));
    file.position += n;
    return n;
}

sf_count_t memoryWrite(const void* source, sf_count_t count, void* user) {
    MemoryFile& file = fileOf(user);
    if (file.output == nullptr || count <= 0) return 0;
    auto end = static_cast<std::size_t>(file.position + count);
    // Grows the vector but never shrinks it, so rewriting the header at the front leaves the audio
    // after it intact. Bytes skipped by an earlier seek become zero.
    if (end > file.output->size()) file.output->resize(end);
    std::memcpy(file.output->data() + file.position, source, static_cast<std::size_t>(count));
    file.position += count;
    return count;
}

sf_count_t memoryTell(void* user) { return fileOf(user).position; }

// The order is fixed by the fields of SF_VIRTUAL_IO: length, seek, read, write, tell.
SF_VIRTUAL_IO memoryIo() { return {&memoryLength, &memorySeek, &memoryRead, &memoryWrite, &memoryTell}; }

struct SndfileCloser {
    void operator()(SNDFILE* sf) const { sf_close(sf); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : clipName(std::move(name)), sampleRate(frequency), channelCount(channels), data(std::move(samples)) {
    // Keeps whole frames, which the frame count relies on: 7 stereo samples become 6. Without a
    // positive channel count the samples stay as given, and sampleFrames() reports 0.
    if (channelCount > 0) data.resize(data.size() - data.size() % static_cast<std::size_t>(channelCount));
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, std::string* error) {
    auto bytes = files::readAll(file);
    if (!bytes) {
        setError(error, "cannot read audio file " + file.string());
        return nullptr;
    }
    return loadBytes(*bytes, file.stem().string(), error);
}

std::shared_ptr<AudioClip> AudioClip::loadFileDeferred(const std::filesystem::path& file, std::string* error) {
    std::shared_ptr<const files::MappedFile> mapped = files::MappedFile::open(file);
    if (!mapped) {
        setError(error, "cannot read audio file " + file.string());
        return nullptr;
    }
    const std::span<const std::uint8_t> bytes = mapped->bytes();
    // The clip takes its own share of the mapping, so the span stays valid after this function
    // returns.
    std::shared_ptr<AudioClip> clip = loadDeferred(bytes, mapped, file.stem().string(), error);
    mapped->release(bytes);  // what the header was read from, until the clip decodes
    return clip;
}

namespace {

struct Header {
    int frequency = 0;
    int channels = 0;
    std::size_t frames = 0;  // as the header says, bounded by the bytes there are
};

// Opens the bytes with libsndfile and checks the format; *error names the clip on failure.
SndfileHandle openClip(MemoryFile& file, const std::string& name, Header& header, std::string* error) {
    SF_VIRTUAL_IO io = memoryIo();
    SF_INFO info{};
    SndfileHandle sf(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!sf) {
        // With no handle to ask, a null argument fetches libsndfile's error from the failed open.
        setError(error, "cannot decode audio '" + name + "': " + sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        setError(error, "cannot decode audio '" + name + "': no channels or sample rate");
        return nullptr;
    }
    header.frequency = info.samplerate;
    header.channels = info.channels;
    // A header claiming a million frames in a 1000-byte input is cut to 1000, which limits what
    // decodeSamples reserves.
    header.frames = info.frames > 0 ? std::min(static_cast<std::size_t>(info.frames), file.input.size()) : 0;
    return sf;
}

// Every sample of the bytes; false and *error when they do not decode.
bool decodeSamples(std::span<const std::uint8_t> bytes, const std::string& name, Header& header,
                   std::vector<float>& samples, std::string* error) {
    MemoryFile file{bytes};
    SndfileHandle sf = openClip(file, name, header, error);
    if (!sf) return false;
    // Read in blocks until the end rather than trusting the frame count in the header.
    const auto channels = static_cast<std::size_t>(header.channels);
    constexpr sf_count_t blockFrames = 4096;
    samples.clear();
    // The header's count only sizes the first allocation (bounded by the bytes there are), so a
    // long clip is not copied again and again as it grows.
    samples.reserve(header.frames * channels);
    std::vector<float> block(static_cast<std::size_t>(blockFrames) * channels);
    for (;;) {
        sf_count_t got = sf_readf_float(sf.get(), block.data(), blockFrames);
        // 10000 frames arrive as 4096, 4096 and 1808, then 0 ends the loop. An error can end it
        // too, hence the check afterwards.
        if (got <= 0) break;
        samples.insert(samples.end(), block.begin(),
                       block.begin() + static_cast<std::ptrdiff_t>(got) * header.channels);
    }
    if (sf_error(sf.get()) != SF_ERR_NO_ERROR) {
        setError(error, "cannot decode audio '" + name + "': " + sf_strerror(sf.get()));
        samples.clear();
        return false;
    }
    samples.shrink_to_fit();
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::size_t frames,
                     std::span<const std::uint8_t> bytes, std::shared_ptr<const void> keep)
    : clipName(std::move(name)),
      sampleRate(frequency),
      channelCount(channels),
      headerFrames(frames),
      encoded(bytes),
      owner(std::move(keep)) {}

std::shared_ptr<AudioClip> AudioClip::loadBytes(std::span<const std::uint8_t> bytes, std::string name,
                                                std::string* error) {
    Header header;
    std::vector<float> samples;
    if (!decodeSamples(bytes, name, header, samples, error)) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), header.frequency, header.channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::loadDeferred(std::span<const std::uint8_t> bytes,
                                                   std::shared_ptr<const void> owner, std::string name,
                                                   std::string* error) {
    if (!owner) {
        setError(error, "cannot defer audio '" + name + "': nothing keeps its bytes");
        return nullptr;
    }
    MemoryFile file{bytes};
    Header header;
    if (!openClip(file, name, header, error)) return nullptr;
    // The constructor taking encoded bytes is private, so std::make_shared cannot reach it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), header.frequency, header.channels, header.frames, bytes, std::move(owner)));
}

// Success or failure, the clip leaves the deferred state, so a failure is reported once and later
// calls return true with no samples.
bool AudioClip::decode(std::string* error) const {
    if (!owner) return true;
    Header header;
    const bool ok = decodeSamples(encoded, clipName, header, data, error);
    if (ok && header.channels != channelCount) data.clear();  // cannot happen for the same bytes
    // The span is cleared before the owner goes, because releasing the owner may free the bytes it
    // points to.
    encoded = {};
    owner.reset();
    headerFrames = 0;
    return ok;
}

const std::vector<float>& AudioClip::samples() const {
    decode();
    return data;
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, float seconds, float hz, int frequency) {
    if (frequency <= 0) frequency = 22050;
    // A quarter second at 22050 Hz is 5512.5, rounded to 5513 frames; a negative duration gives an
    // empty clip.
    auto frames = static_cast<std::size_t>(std::max(0.0, std::round(double{seconds} * frequency)));
    std::vector<float> samples(frames);
    // The phase advance per sample in radians: 441 Hz at 22050 Hz repeats every 50 samples.
    const double step = 2.0 * 3.14159265358979323846 * double{hz} / frequency;
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(0.5 * std::sin(step * static_cast<double>(i)));
    return std::make_shared<AudioClip>(std::move(name), frequency, 1, std::move(samples));
}

std::size_t AudioClip::sampleFrames() const {
    // The header's count can differ from what decoding yields, so this value may change once the
    // clip decodes.
    if (owner) return headerFrames;
    return channelCount > 0 ? data.size() / static_cast<std::size_t>(channelCount) : 0;
}

float AudioClip::length() const {
    return sampleRate > 0 ? static_cast<float>(static_cast<double>(sampleFrames()) / sampleRate) : 0.f;
}

std::vector<std::uint8_t> AudioClip::encodeWav16() const {
    std::vector<std::uint8_t> out;
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channelCount;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (sampleRate <= 0 || channelCount <= 0 || !sf_format_check(&info)) return out;

    MemoryFile file{{}, &out};
    SF_VIRTUAL_IO io = memoryIo();
    SndfileHandle sf(sf_open_virtual(&io, SFM_WRITE, &info, &file));
    if (!sf) return {};
    // Without clipping, a sample just past 1.0 would wrap round to full negative.
    sf_command(sf.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Must come before sampleFrames(): decoding replaces the header's count with the real one, and
    // the write below reads that many frames from the vector.
    const std::vector<float>& samples = this->samples();
    auto frames = static_cast<sf_count_t>(sampleFrames());
    if (sf_writef_float(sf.get(), samples.data(), frames) != frames) return {};
    // Closing completes the WAV header in `out`, so it happens before the return and its result is
    // checked. Releasing the handle first keeps the deleter from closing it twice.
    if (sf_close(sf.release()) != 0) return {};
    return out;
}

bool AudioClip::saveWav(const std::filesystem::path& file, std::string* error) const {
    std::vector<std::uint8_t> wav = encodeWav16();
    // An empty vector is how encodeWav16() signals failure, so no file is written then.
    if (wav.empty()) {
        setError(error, "cannot encode audio clip '" + clipName + "' as WAV");
        return false;
    }
    return files::writeAtomic(file, wav, error);
}

}  // namespace engine
