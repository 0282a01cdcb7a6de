/*
 * Encodes pictures and sound into an MP4 file on a worker thread, and reads such files back for
 * checking. Opening sets up the encoders, the output file and the header on the caller's thread,
 * then starts the worker, which from there on does the encoding and muxing. Calls on the writer
 * put pictures, sound and finally an end marker in one queue guarded by a mutex, and the worker
 * handles them in that order. The first error is kept as text and later pictures and sound are
 * discarded, but the end marker is still processed, so waiting callers wake up. The reading
 * functions at the end share no state with the writer.
 */
#include "platform/media/Mp4Writer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#include <libyuv/convert.h>

namespace engine {

namespace {

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};
// Interleaved samples as the caller passed them, in a block of whatever length; writeSound cuts
// them to the encoder's frame size.
struct Sound {
    std::vector<float> samples;
};
// Marks the end of the input. It goes through the same queue, so whatever was posted before it is
// handled first.
struct End {};
using Job = std::variant<Picture, Sound, End>;

// One encoder and its stream.
struct Track {
    AVCodecContext* codec = nullptr;
    // Owned by the format context and freed with it, which is why the destructor leaves it alone.
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    // Timestamp of the next frame in the codec's time base: counted in frames for video, in
    // samples per channel for audio.
    std::int64_t nextPts = 0;

    ~Track() {
        av_frame_free(&frame);
        avcodec_free_context(&codec);
    }
};

}  // namespace

// Once the worker runs, the codec, muxer and scaler fields belong to it and are used without a
// lock. The mutex guards what both threads touch: jobs, queuedPictures, spare, finished and
// failure.
struct Mp4Writer::State {
    VideoSettings settings;
    AVFormatContext* format = nullptr;
    Track video;
    Track audio;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    std::vector<float> pendingAudio;  // interleaved, less than one encoder frame
    bool headerWritten = false;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::deque<Job> jobs;
    // Pictures waiting in `jobs`: a caller that draws faster than the encoder waits for room, so
    // the queue holds a few pictures rather than the whole run's.
    static constexpr std::size_t maxQueuedPictures = 2;
    // Number of Picture entries in jobs. Sound is not counted, so it never takes up picture room.
    std::size_t queuedPictures = 0;
    std::condition_variable room;
    // Picture buffers the worker is done with, handed out again by addFrame: a new 3.6 MB buffer
    // per frame costs more in page faults than the copy itself.
    std::vector<std::vector<std::uint8_t>> spare;
    bool finished = false;
    std::string failure;
    std::thread worker;

    ~State() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        if (format) {
            // avformat_free_context does not close the file, so it is closed here when open() gave
            // up after creating it. After a normal end() pb is already null.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    void fail(std::string what) {
        std::lock_guard lock(mutex);
        // Keeps the first failure, as later ones are usually its consequences. A non-empty string
        // is also the flag failed() tests.
        if (failure.empty()) failure = std::move(what);
    }
    bool failed() {
        std::lock_guard lock(mutex);
        return !failure.empty();
    }

    // Sends one frame (or the flush, with null) and writes the packets that come out.
    bool encode(Track& track, AVFrame* frame) {
        // The encoder may hold several frames back or return several packets for one, so sending
        // and receiving are not paired one to one.
        int result = avcodec_send_frame(track.codec, frame);
        if (result < 0) {
            fail("encoding failed: " + avError(result));
            return false;
        }
        for (;;) {
            result = avcodec_receive_packet(track.codec, packet);
            // EAGAIN means the encoder wants another frame before it gives more; EOF means a flush
            // has been drained. Both are the normal way out.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
            if (result < 0) {
                fail("encoding failed: " + avError(result));
                return false;
            }
            // The muxer may replace the stream's time base when it writes the header, so
            // timestamps must be converted. With a codec base of 1/30 and a stream base of
            // 1/15360, frame 3 becomes 3 * 512 = 1536.
            av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
            packet->stream_index = track.stream->index;
            // Holds packets back as needed to interleave the two streams by time. It takes over
            // the packet's data and leaves the packet blank, so the same one can be reused in the
            // next round.
            result = av_interleaved_write_frame(format, packet);
            if (result < 0) {
                fail("writing failed: " + avError(result));
                return false;
            }
        }
    }

    void writePicture(const Picture& picture) {
        // A picture with no size, or fewer bytes than its size needs, is skipped without using up
        // a timestamp. A 4 x 2 picture needs 32 bytes.
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.rgba.size() <
                static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
            return;
        // The encoder may still hold a reference to the previous frame's buffer; this gives the
        // frame a fresh one in that case, so that overwriting it cannot change a picture still
        // being encoded.
        if (av_frame_make_writable(video.frame) < 0) {
            fail("no picture buffer");
            return;
        }
        const int stride = picture.width * 4;
        AVFrame* out = video.frame;
        // libyuv names formats by little-endian word, so its ABGR is the byte order R, G, B, A in
        // memory, which is what the pictures hold.
        if (picture.width == settings.width && picture.height == settings.height) {
            // The common case, a picture of the video's size: libyuv converts it (BT.601, limited
            // range, as the scaler does) several times faster. A negative height reads the rows
            // bottom first.
            libyuv::ABGRToI420(picture.rgba.data(), stride, out->data[0], out->linesize[0], out->data[1],
                               out->linesize[1], out->data[2], out->linesize[2], picture.width, -picture.height);
        } else {
            // Returns the existing scaler while the source size stays the same and builds a new
            // one when it changes, so pictures of varying size can be mixed.
            scaler = sws_getCachedContext(scaler, picture.width, picture.height, AV_PIX_FMT_RGBA, settings.width,
                                          settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!scaler) {
                fail("no picture converter");
                return;
            }
            // Rows come bottom first: start at the last row and walk up with a negative stride.
            const std::uint8_t* top =
                picture.rgba.data() + static_cast<std::size_t>(picture.height - 1) * static_cast<std::size_t>(stride);
            // For a 4 x 3 picture the stride is 16 bytes: reading starts at byte 32 and goes on at
            // 16 and then 0.
            const std::uint8_t* planes[1] = {top};
            const int strides[1] = {-stride};
            sws_scale(scaler, planes, strides, 0, picture.height, out->data, out->linesize);
        }
        // Numbered by pictures converted, not by clock: at 30 frames a second picture 45 is shown
        // at 1.5 s, whenever it arrived.
        video.frame->pts = video.nextPts++;
        encode(video, video.frame);
    }

    // Writes one full encoder frame from `count` samples per channel, filling the rest with
    // silence. A count below the frame size is expected just for the last frame, from end().
    void writeAudioFrame(const float* interleaved, int count) {
        const int channels = settings.audioChannels;
        if (av_frame_make_writable(audio.frame) < 0) {
            fail("no sound buffer");
            return;
        }
        const int size = audio.frame->nb_samples;
        for (int c = 0; c < channels; ++c) {
            // The encoder takes planar sound, one array per channel, so the samples are pulled
            // apart here: in stereo, sample 5 of channel 1 comes from index 5 * 2 + 1 = 11.
            float* plane = reinterpret_cast<float*>(audio.frame->data[c]);
            for (int i = 0; i < size; ++i)
                plane[i] =
                    i < count ? std::clamp(interleaved[static_cast<std::size_t>(i * channels + c)], -1.f, 1.f) : 0.f;
        }
        audio.frame->pts = audio.nextPts;
        audio.nextPts += size;
        encode(audio, audio.frame);
    }

    void writeSound(const Sound& sound) {
        // No audio codec means the recording was opened without sound.
        if (!audio.codec) return;
        pendingAudio.insert(pendingAudio.end(), sound.samples.begin(), sound.samples.end());
        const std::size_t block =
            static_cast<std::size_t>(audio.frame->nb_samples) * static_cast<std::size_t>(settings.audioChannels);
        std::size_t used = 0;
        // Takes whole encoder frames and leaves the rest for the next call. With 1024-sample
        // stereo frames a block is 2048 floats: 3200 floats give one block and leave 1152; another
        // 3200 make 4352, which give two blocks and leave 256.
        while (pendingAudio.size() - used >= block && !failed()) {
            writeAudioFrame(pendingAudio.data() + used, audio.frame->nb_samples);
            used += block;
        }
        // Erased once after the loop rather than per block, so the remainder is moved to the front
        // a single time.
        pendingAudio.erase(pendingAudio.begin(), pendingAudio.begin() + static_cast<std::ptrdiff_t>(used));
    }

    void end() {
        // The tail is shorter than a frame and has to go in before the encoder is flushed, as no
        // frame is accepted after that. 600 stereo floats are 300 samples per channel, padded with
        // silence to the frame size.
        if (audio.codec && !pendingAudio.empty() && !failed())
            writeAudioFrame(pendingAudio.data(),
                            static_cast<int>(pendingAudio.size() / static_cast<std::size_t>(settings.audioChannels)));
        // A null frame flushes the encoder, releasing the packets it still holds. Both flushes
        // must come before the trailer, whose index covers the packets written.
        if (!failed()) encode(video, nullptr);
        if (audio.codec && !failed()) encode(audio, nullptr);
        if (!failed()) {
            const int result = av_write_trailer(format);
            if (result < 0) fail("writing the index failed: " + avError(result));
        }
        // Closed even after a failure. Closing flushes buffered output, so a write error can first
        // show up here, and it must be recorded before run() sets finished.
        if (format->pb) {
            const int result = avio_closep(&format->pb);
            if (result < 0) fail("closing the file failed: " + avError(result));
        }
    }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !jobs.empty(); });
                job = std::move(jobs.front());
                jobs.pop_front();
                // Lowered when the picture is taken, not when it is encoded, so besides the two
                // waiting there can be a third in progress.
                if (std::holds_alternative<Picture>(job)) --queuedPictures;
            }
            // Notified after the lock is released, so a woken caller does not run straight into a
            // held mutex.
            room.notify_all();
            if (std::holds_alternative<End>(job)) {
                end();
                {
                    // Set under the mutex so that a waiter cannot test the flag and then miss the
                    // notification between its test and its sleep.
                    std::lock_guard lock(mutex);
                    finished = true;
                }
                ended.notify_all();
                return;
            }
            // After a failure the queue is still emptied: otherwise queuedPictures would stay at
            // its limit and addFrame would block for good, and End would never be reached.
            if (failed()) continue;
            if (auto* picture = std::get_if<Picture>(&job)) {
                writePicture(*picture);
                giveBack(std::move(picture->rgba));
            }
            if (auto* sound = std::get_if<Sound>(&job)) writeSound(*sound);
        }
    }

    static constexpr std::size_t maxSpare = 2;

    std::vector<std::uint8_t> takeBuffer() {
        std::lock_guard lock(mutex);
        // An empty vector is a valid answer: addFrame's assign then allocates the memory.
        if (spare.empty()) return {};
        auto buffer = std::move(spare.back());
        spare.pop_back();
        return buffer;
    }
    void giveBack(std::vector<std::uint8_t> buffer) {
        std::lock_guard lock(mutex);
        // Surplus buffers are freed when the parameter goes out of scope, which bounds the memory
        // kept for reuse.
        if (spare.size() < maxSpare) spare.push_back(std::move(buffer));
    }

    void post(Job job) {
        {
            std::lock_guard lock(mutex);
            // Counted under the same lock as the push, so queuedPictures matches the queue
            // whenever the mutex is free.
            if (std::holds_alternative<Picture>(job)) ++queuedPictures;
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }
    // Waits until the queue has room for another picture.
    void waitForRoom() {
        std::unique_lock lock(mutex);
        // The lock is dropped again before the picture is posted. The limit holds because one
        // thread adds pictures: in between, the worker can only lower the count.
        room.wait(lock, [&] { return queuedPictures < maxQueuedPictures; });
    }
};

namespace {

bool openVideo(Mp4Writer::State& s, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        error = "no H.264 encoder (libx264)";
        return false;
    }
    s.video.stream = avformat_new_stream(s.format, nullptr);
    s.video.codec = avcodec_alloc_context3(codec);
    if (!s.video.stream || !s.video.codec) {
        error = "out of memory";
        return false;
    }
    AVCodecContext* c = s.video.codec;
    c->width = s.settings.width;
    c->height = s.settings.height;
    // One tick is one frame, so a picture's timestamp is simply its number.
    c->time_base = AVRational{1, s.settings.frameRate};
    c->framerate = AVRational{s.settings.frameRate, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->bit_rate = s.settings.videoBitRate;
    c->gop_size = s.settings.keyFrameInterval;
    // Without B-frames packets come out in display order, so decoding and display times need no
    // reordering.
    c->max_b_frames = 0;
    c->thread_count = 1;  // one encoding thread: the same input gives the same file
    // MP4 keeps the codec's parameter sets in the file header, not in the stream. The flag has to
    // be set before avcodec_open2, which then produces them as extradata.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(c->priv_data, "preset", "ultrafast", 0);
    char keyint[96];
    // Equal minimum and maximum, with scene cut detection off, put key frames at a fixed distance:
    // with an interval of 90 they are frames 0, 90, 180, whatever the pictures show.
    std::snprintf(keyint, sizeof keyint, "keyint=%d:min-keyint=%d:scenecut=0", s.settings.keyFrameInterval,
                  s.settings.keyFrameInterval);
    av_opt_set(c->priv_data, "x264-params", keyint, 0);
    int result = avcodec_open2(c, codec, nullptr);
    if (result < 0) {
        error = "cannot open the H.264 encoder: " + avError(result);
        return false;
    }
    // Must follow avcodec_open2, since it copies the extradata made there into the stream for the
    // header.
    avcodec_parameters_from_context(s.video.stream->codecpar, c);
    s.video.stream->time_base = c->time_base;
    s.video.stream->avg_frame_rate = c->framerate;
    s.video.frame = av_frame_alloc();
    s.video.frame->format = c->pix_fmt;
    s.video.frame->width = c->width;
    s.video.frame->height = c->height;
    if (!s.video.frame || av_frame_get_buffer(s.video.frame, 0) < 0) {
        error = "out of memory";
        return false;
    }
    return true;
}

bool openAudio(Mp4Writer::State& s, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) {
        error = "no AAC encoder";
        return false;
    }
    s.audio.stream = avformat_new_stream(s.format, nullptr);
    s.audio.codec = avcodec_alloc_context3(codec);
    if (!s.audio.stream || !s.audio.codec) {
        error = "out of memory";
        return false;
    }
    AVCodecContext* c = s.audio.codec;
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = s.settings.audioSampleRate;
    av_channel_layout_default(&c->ch_layout, s.settings.audioChannels);
    c->bit_rate = s.settings.audioBitRate;
    // One tick is one sample, so with 1024-sample frames the timestamps run 0, 1024, 2048.
    c->time_base = AVRational{1, c->sample_rate};
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(c, codec, nullptr);
    if (result < 0) {
        error = "cannot open the AAC encoder: " + avError(result);
        return false;
    }
    avcodec_parameters_from_context(s.audio.stream->codecpar, c);
    s.audio.stream->time_base = c->time_base;
    s.audio.frame = av_frame_alloc();
    if (!s.audio.frame) {
        error = "out of memory";
        return false;
    }
    s.audio.frame->format = c->sample_fmt;
    s.audio.frame->sample_rate = c->sample_rate;
    av_channel_layout_copy(&s.audio.frame->ch_layout, &c->ch_layout);
    // Known once the encoder is open. An encoder that accepts any frame length reports 0, and then
    // 1024 is used. writeSound takes its block size from this field.
    s.audio.frame->nb_samples = c->frame_size > 0 ? c->frame_size : 1024;
    if (av_frame_get_buffer(s.audio.frame, 0) < 0) {
        error = "out of memory";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Mp4Writer> Mp4Writer::open(const std::filesystem::path& file, const VideoSettings& settings,
                                           std::string* error) {
    std::unique_ptr<State> state;
    bool created = false;  // a half-made file is removed again
    // The state goes first because its destructor closes the file; then the file can be removed,
    // also on platforms that refuse to delete an open one.
    auto fail = [&](std::string what) -> std::unique_ptr<Mp4Writer> {
        state.reset();
        if (created) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
        if (error) *error = std::move(what);
        return nullptr;
    };
    // 4:2:0 video stores colour at half size both ways, 640 x 360 for 1280 x 720, so odd sizes
    // would not divide.
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2)
        return fail("the video size must be even and positive");
    if (settings.frameRate <= 0) return fail("the frame rate must be positive");
    if (settings.audio && (settings.audioSampleRate <= 0 || settings.audioChannels <= 0 || settings.audioChannels > 8))
        return fail("bad sound settings");

    av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are not the app's log
    state = std::make_unique<State>();
    state->settings = settings;
    const std::string name = file.string();
    // The format is named outright, so the file's extension does not matter.
    int result = avformat_alloc_output_context2(&state->format, nullptr, "mp4", name.c_str());
    if (result < 0 || !state->format) return fail("cannot make an MP4 file: " + avError(result));
    std::string why;
    if (!openVideo(*state, why)) return fail(why);
    if (settings.audio && !openAudio(*state, why)) return fail(why);
    // Done after both encoders are open, so bad settings or a missing encoder leave an existing
    // file of that name untouched.
    result = avio_open(&state->format->pb, name.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) return fail("cannot write " + name + ": " + avError(result));
    created = true;
    // Needs the streams and their codec parameters complete, and must come before any packet,
    // hence before the worker starts.
    result = avformat_write_header(state->format, nullptr);
    if (result < 0) return fail("cannot write the MP4 header: " + avError(result));
    state->headerWritten = true;
    state->packet = av_packet_alloc();
    if (!state->packet) return fail("out of memory");
    // The thread keeps a plain pointer. It stays valid when the unique_ptr is moved into the
    // writer, because the State itself does not move.
    State* raw = state.get();
    state->worker = std::thread([raw] { raw->run(); });
    return std::unique_ptr<Mp4Writer>(new Mp4Writer(file, settings, std::move(state)));
}

Mp4Writer::Mp4Writer(std::filesystem::path file, VideoSettings settings, std::unique_ptr<State> opened)
    : path(std::move(file)), config(settings), state(std::move(opened)) {}

Mp4Writer::~Mp4Writer() {
    // Does nothing if finish() was already called. The join must come before state is destroyed,
    // as the worker uses it until run() returns.
    finish();
    if (state->worker.joinable()) state->worker.join();
}

void Mp4Writer::addFrame(std::span<const std::uint8_t> rgba, int width, int height) {
    // `finishing` is a plain flag without a lock, so addFrame, addAudio and finish belong on one
    // thread.
    if (finishing) return;
    // Counts pictures handed in, including ones the worker later skips or discards.
    ++frames;
    state->waitForRoom();
    auto buffer = state->takeBuffer();
    // Copies the pixels, so the caller may reuse its memory at once. A recycled buffer with enough
    // capacity needs no allocation.
    buffer.assign(rgba.begin(), rgba.end());
    state->post(Picture{std::move(buffer), width, height});
}

void Mp4Writer::addAudio(std::span<const float> interleaved) {
    if (finishing || !config.audio || interleaved.empty()) return;
    // Sound does not wait for room; only pictures hold the caller back.
    state->post(Sound{std::vector<float>(interleaved.begin(), interleaved.end())});
}

void Mp4Writer::finish() {
    if (finishing) return;
    finishing = true;
    state->post(End{});
}

bool Mp4Writer::done() const {
    std::lock_guard lock(state->mutex);
    return state->finished;
}

void Mp4Writer::wait() const {
    std::unique_lock lock(state->mutex);
    // Returns only after finish() has been called, since nothing else makes the worker set
    // finished.
    state->ended.wait(lock, [&] { return state->finished; });
}

bool Mp4Writer::waitFor(double seconds) const {
    std::unique_lock lock(state->mutex);
    // The result is the condition itself, so a finish that lands right at the timeout still counts
    // as done.
    return state->ended.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return state->finished; });
}

bool Mp4Writer::ok() const {
    std::lock_guard lock(state->mutex);
    // False while work is still going on, so it tells success from failure only once done() is
    // true.
    return state->finished && state->failure.empty();
}

std::string Mp4Writer::error() const {
    std::lock_guard lock(state->mutex);
    // Can be non-empty before done(), as soon as the worker meets its first error.
    return state->failure;
}

// ---- reading back --------------------------------------------------------------------------------

namespace {

struct Input {
    AVFormatContext* format = nullptr;
    // Accepts the null left by a failed open, so no check is needed.
    ~Input() { avformat_close_input(&format); }
    bool open(const std::filesystem::path& file) {
        const std::string name = file.string();
        if (avformat_open_input(&format, name.c_str(), nullptr, nullptr) < 0) return false;
        return avformat_find_stream_info(format, nullptr) >= 0;
    }
};

}  // namespace

VideoFileInfo probeVideo(const std::filesystem::path& file) {
    VideoFileInfo info;
    Input input;
    if (!input.open(file)) return info;
    for (unsigned i = 0; i < input.format->nb_streams; ++i) {
        const AVStream* stream = input.format->streams[i];
        const AVCodecParameters* p = stream->codecpar;
        // The empty-name test makes the first stream of each kind win; further ones are ignored.
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && info.videoCodec.empty()) {
            info.videoCodec = avcodec_get_name(p->codec_id);
            info.width = p->width;
            info.height = p->height;
            info.frameRate = av_q2d(stream->avg_frame_rate);
            info.videoFrames = stream->nb_frames;
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && info.audioCodec.empty()) {
            info.audioCodec = avcodec_get_name(p->codec_id);
            info.audioSampleRate = p->sample_rate;
            info.audioChannels = p->ch_layout.nb_channels;
        }
    }
    // libavformat gives the duration in microseconds: 2500000 becomes 2.5. An unknown duration is
    // not positive and leaves 0.
    if (input.format->duration > 0) info.duration = static_cast<double>(input.format->duration) / AV_TIME_BASE;
    // Valid means a video stream was found; a file with sound alone fills the audio fields but
    // stays invalid.
    info.valid = !info.videoCodec.empty();
    return info;
}

std::vector<std::uint8_t> decodeFirstFrame(const std::filesystem::path& file, int* width, int* height) {
    Input input;
    if (!input.open(file)) return {};
    const int index = av_find_best_stream(input.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return {};
    // Points into the input's memory, so `input` has to outlive its use.
    const AVCodecParameters* p = input.format->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(p->codec_id);
    if (!codec) return {};
    AVCodecContext* c = avcodec_alloc_context3(codec);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<std::uint8_t> rgba;
    // The three allocations are checked together here, so every path from this point reaches the
    // shared frees at the end, which accept null.
    if (c && packet && frame && avcodec_parameters_to_context(c, p) >= 0 && avcodec_open2(c, codec, nullptr) >= 0) {
        bool got = false;
        // Reads until a picture comes out; one packet may not be enough, and packets of other
        // streams are passed over.
        while (!got && av_read_frame(input.format, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(c, packet) >= 0)
                got = avcodec_receive_frame(c, frame) >= 0;
            av_packet_unref(packet);
        }
        // A decoder with delay can still hold the picture when the file runs out, as in a
        // one-frame video; the null packet makes it give it up.
        if (!got && avcodec_send_packet(c, nullptr) >= 0) got = avcodec_receive_frame(c, frame) >= 0;
        if (got) {
            const int w = frame->width, h = frame->height;
            SwsContext* sws = sws_getContext(w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                             SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (sws) {
                rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
                // Written bottom row first, as the engine's textures are.
                std::uint8_t* planes[1] = {rgba.data() +
                                           static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(w) * 4};
                // The negative stride walks up from the last row, so the decoder's top row lands
                // at the end of the buffer.
                const int strides[1] = {-w * 4};
                sws_scale(sws, frame->data, frame->linesize, 0, h, planes, strides);
                sws_freeContext(sws);
                // Written only on success; after a failure the caller's values are unchanged and
                // the result is empty.
                if (width) *width = w;
                if (height) *height = h;
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&c);
    return rgba;
}

}  // namespace engine
