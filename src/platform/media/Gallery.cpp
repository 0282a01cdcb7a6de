/*
 * Stores pictures and files in a folder on a worker task and reports each result from beginFrame.
 * commit moves the request's items into the task and queues a Job; the task writes each item to a
 * temporary file and then links it to a free numbered name. beginFrame picks up the finished jobs
 * of earlier frames and runs their callbacks. The task works on its own captured values and never
 * touches the jobs list, which is why the list has no lock.
 */
#include "platform/media/Gallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>

#include "platform/core/Texture.h"

namespace engine {

namespace fs = std::filesystem;

// One commit under way. The callback stays here rather than in the task, so it runs in beginFrame
// and not on the worker.
struct Gallery::Job {
    std::int64_t committedFrame = 0;
    std::function<void(bool)> done;
    std::future<bool> result;
};

namespace {

// write() may take fewer bytes than asked: if 60 of 100 are accepted, data moves on by 60 and the
// loop writes the other 40. A call interrupted by a signal is simply repeated, and an empty buffer
// succeeds without a write.
bool writeAllFd(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Publishes a finished temporary file under the first free name PREFIX_NNNN.EXT of the folder:
// link() refuses an existing name, so an item is never replaced.
bool publish(const fs::path& temp, const fs::path& folder, const std::string& prefix, const std::string& extension) {
    // The search starts at 1 for each item, so a number freed by a deleted item is used again. The
    // padding is a minimum: 7 gives _0007 and 12345 gives _12345.
    for (int n = 1; n < 1000000; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "%s_%04d", prefix.c_str(), n);
        const fs::path target = folder / (std::string(name) + extension);
        // This only spares a pointless link(); the link itself decides, and a name taken in
        // between ends in EEXIST and the next number.
        if (fs::exists(target)) continue;
        if (::link(temp.c_str(), target.c_str()) == 0) {
            ::unlink(temp.c_str());
            // Syncing the folder makes the new name durable as well as the content. The item is
            // already in place, so a failure here does not change the result.
            const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
            return true;
        }
        // Any error other than a taken name ends the search, and the temporary file is removed.
        if (errno != EEXIST) break;
    }
    ::unlink(temp.c_str());
    return false;
}

// Writes `bytes` (or the content of `source`) into a new temporary file of the folder, synced.
bool writeTemp(const fs::path& folder, const std::vector<std::uint8_t>* bytes, const fs::path* source, fs::path& temp) {
    // mkstemp fills in the pattern, which then holds the real name. The file is made in the target
    // folder because link() cannot cross file systems, and its leading dot keeps it out of
    // items().
    std::string pattern = (folder / ".item-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    temp = pattern;
    bool ok = true;
    if (bytes) {
        ok = writeAllFd(fd, bytes->data(), bytes->size());
    } else {
        std::ifstream in(*source, std::ios::binary);
        ok = static_cast<bool>(in);
        std::vector<char> chunk(1 << 16);
        // The last, short read ends the stream but still leaves its bytes in gcount, so they are
        // written before the loop stops: 150000 bytes go out as 65536, 65536 and 18928.
        while (ok && in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            const std::streamsize got = in.gcount();
            if (got > 0)
                ok = writeAllFd(fd, reinterpret_cast<const std::uint8_t*>(chunk.data()), static_cast<std::size_t>(got));
        }
        if (ok && in.bad()) ok = false;
    }
    // The content must be on disk before publish gives it a name. A failing close counts as a
    // failed write too.
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

Gallery::Gallery(Engine& owner) : engine(owner) {}

Gallery::~Gallery() {
    // Waits for the writing to end, but the callbacks of jobs still queued here are not run.
    for (auto& job : jobs)
        if (job->result.valid()) job->result.wait();
}

void Gallery::SaveRequest::addImage(const Texture& picture) {
    Item item;
    item.picture = std::make_shared<const Texture>(picture);
    items.push_back(std::move(item));
}

void Gallery::SaveRequest::addImage(Texture&& picture) {
    Item item;
    item.picture = std::make_shared<const Texture>(std::move(picture));
    items.push_back(std::move(item));
}

void Gallery::SaveRequest::addFile(const fs::path& file) {
    Item item;
    // Only the path is kept, so the file must stay in place until the worker has copied it.
    item.file = file;
    items.push_back(std::move(item));
}

Gallery::SaveRequest Gallery::newSaveRequest(std::string album) {
    SaveRequest request;
    request.album = std::move(album);
    return request;
}

fs::path Gallery::folder() const { return fs::path(engine.application().persistentDataPath) / "Gallery"; }

std::vector<fs::path> Gallery::items() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && !name.empty() && name[0] != '.') found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

void Gallery::commit(SaveRequest request, std::function<void(bool)> done) {
    auto job = std::make_shared<Job>();
    job->committedFrame = engine.frameCount();
    job->done = std::move(done);
    // A commit that is bound to fail still goes through a task, so its callback comes in a later
    // frame just as a successful one does.
    const bool failing = refuse || request.items.empty();
    // Worked out before the task starts, so the worker does not read the engine's application
    // data.
    const fs::path target = folder();
    job->result = std::async(std::launch::async, [failing, target, items = std::move(request.items)]() mutable {
        if (failing) return false;
        std::error_code ec;
        fs::create_directories(target, ec);
        if (ec) return false;
        bool ok = true;
        // A failed item does not end the loop: if the second of three fails, the first and third
        // are still stored and the result is false.
        for (SaveRequest::Item& item : items) {
            fs::path temp;
            if (item.picture) {
                item.png = item.picture->encodePng();
                if (item.png.empty() || !writeTemp(target, &item.png, nullptr, temp) ||
                    !publish(temp, target, "IMG", ".png"))
                    ok = false;
            } else {
                std::string extension = item.file.extension().string();
                // The limit of 8 characters includes the dot. A name without an extension is
                // stored as FILE_0001.bin.
                if (extension.empty() || extension.size() > 8) extension = ".bin";
                if (!fs::is_regular_file(item.file, ec) || !writeTemp(target, nullptr, &item.file, temp) ||
                    !publish(temp, target, extension == ".mp4" ? "VID" : "FILE", extension))
                    ok = false;
            }
        }
        return ok;
    });
    jobs.push_back(std::move(job));
}

int Gallery::pending() const { return static_cast<int>(jobs.size()); }

void Gallery::beginFrame() {
    if (jobs.empty()) return;
    const double settleWait = engine.settleWait();
    // All jobs share one deadline, so several slow commits together hold the frame up for about
    // settleWait, not for that long each.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(settleWait);
    std::vector<std::shared_ptr<Job>> ready;
    for (auto it = jobs.begin(); it != jobs.end();) {
        Job& job = **it;
        if (job.committedFrame >= engine.frameCount()) {
            ++it;
            continue;
        }
        const bool finished = settleWait > 0
            ? job.result.wait_until(deadline) == std::future_status::ready
            : job.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!finished) {
            ++it;
            continue;
        }
        // Finished jobs leave the list before any callback runs, so a callback may call commit()
        // without upsetting the loop over jobs.
        ready.push_back(*it);
        it = jobs.erase(it);
    }
    for (auto& job : ready) {
        const bool ok = job->result.get();
        if (job->done) job->done(ok);
    }
}

}  // namespace engine
