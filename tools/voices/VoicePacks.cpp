/*
 * Turns per-language JSON texts into bundles of speech clips by running espeak-ng as a child
 * process, and rebuilds only when a stamp of the inputs differs. generatePacks takes a file lock,
 * compares the stamp, then passes each language's texts through catalogueTexts and buildPack and
 * writes the stamp last. buildPack shares the clips out among threads that call Speaker::say, and
 * assembles the bundle only after they have joined. Where speech can't be made, say returns a
 * plain tone, so a pack keeps two clips per entry. generateReadOut uses the same texts and speaker
 * for one WAV file.
 */
#include "voices/VoicePacks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalogue/CatalogueContent.h"
#include "platform/io/Files.h"

// POSIX leaves this declaration to the program. It is handed to the child so that espeak-ng runs
// with the same environment as this process.
extern char** environ;

namespace faunix::voices {

namespace fs = std::filesystem;

namespace {

// Bump when the pack layout or the speech settings change, so stored packs are made again.
constexpr const char* generatorVersion = "voices 2";  // 2: clip names carry the language

// One row ties a language identifier, as used in resource and pack names, to the voice name passed
// to espeak-ng with -v.
struct Voice {
    std::string_view language;
    std::string_view espeak;
};

// Both languages() and espeakVoice() read this table, so a new row adds a language to the default
// generation list as well as giving it a voice. The row order is the order of languages().
constexpr Voice voiceTable[] = {
    {"english", "en-gb"}, {"japanese", "ja"}, {"korean", "ko"}, {"turkish", "tr"}, {"arabic", "ar"},
    {"persian", "fa"},    {"hebrew", "he"},   {"thai", "th"},   {"spanish", "es"}, {"french", "fr-fr"},
    {"german", "de"},     {"chinese", "cmn"}, {"bahasa", "id"}, {"italian", "it"},
};

// The values are kept as text because they go straight into the espeak-ng argument list.
struct SeriesStyle {
    const char* speed;  // words per minute
    const char* pitch;  // 0..99
};

// The match is exact and case-sensitive; any series other than "PRE-SCHOOL" gets the faster, lower
// setting.
SeriesStyle styleOf(std::string_view series) {
    if (series == "PRE-SCHOOL") return {"130", "70"};
    return {"165", "50"};
}

// Runs a program (no shell) with its output thrown away; its exit status, or -1 if it did not run.
int run(const std::vector<std::string>& args) {
    // The pointers refer to the strings in args, which outlive the spawn call. The list must end
    // with a null pointer, hence the one extra slot.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The p variant looks the program up in PATH, so a bare name such as "espeak-ng" is enough.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Destroyed before the result is checked, so that the failure path releases the actions too.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait while the child is still running. Only EINTR is retried;
    // giving up there would lose the exit status and leave the child unreaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A child ended by a signal has no exit status and counts as -1, so callers need only compare
    // with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// mkdtemp overwrites the six X characters in place, which is why the pattern is a mutable string
// and is itself returned as the folder's path. An empty path means the folder could not be made.
fs::path makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "faunix-voices-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// Lists what the packs depend on as text: generator version, whether espeak-ng was found, the
// sound names and languages in order, and a hash over the description files. Installing espeak-ng
// later, for example, turns "no" into "yes", and the packs are made again.
std::string stampOf(const fs::path& assetsFolder, const std::vector<std::string>& languageList, bool espeak) {
    std::ostringstream text;
    text << generatorVersion << "\nespeak-ng " << (espeak ? "yes" : "no") << "\n";
    for (const std::string& name : content::soundNames()) text << name << ",";
    text << "\n";
    std::size_t hash = 0;
    for (const std::string& language : languageList) {
        const auto desc = engine::files::readText(assetsFolder / "Resources" / ("animal_" + language + "_desc.json"));
        // Multiplying before mixing in the next value makes the result depend on the order of the
        // languages. A missing file hashes as "(none)", so adding the file later changes the
        // stamp.
        hash = hash * 1000003u ^ std::hash<std::string>{}(language + "\n" + desc.value_or("(none)"));
        text << language << " ";
    }
    text << "\n" << hash << "\n";
    return text.str();
}

}  // namespace

// styleOf compares against these exact spellings, and packName puts them into file names, so a
// changed spelling affects both.
const std::vector<std::string>& seriesNames() {
    static const std::vector<std::string> names = {"PRE-SCHOOL", "3rdGrade"};
    return names;
}

// Built once, on first use, from voiceTable, so the list and the voices can't drift apart.
const std::vector<std::string>& languages() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const Voice& v : voiceTable) out.emplace_back(v.language);
        return out;
    }();
    return list;
}

// Works byte by byte. The unsigned char parameter matters because std::tolower is undefined for
// negative values, which bytes of multi-byte characters can be where char is signed.
std::string lowerCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string packName(std::string_view language, std::string_view series) {
    return "VO_" + std::string(language) + "_" + std::string(series);
}

std::string espeakVoice(std::string_view language) {
    for (const Voice& v : voiceTable)
        if (v.language == language) return std::string(v.espeak);
    return "";
}

// An ASCII mark ends the sentence only before a space or at the end of the text, so "It is 3.5 m
// tall. It runs." gives "It is 3.5 m tall." The full-width marks need no space after them, and the
// cut keeps all their bytes.
std::string firstSentence(std::string_view text) {
    static const std::string_view ends[] = {"。", "！", "？"};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '.' || c == '!' || c == '?') && (i + 1 == text.size() || text[i + 1] == ' '))
            return std::string(text.substr(0, i + 1));
        for (std::string_view end : ends)
            if (text.substr(i).starts_with(end)) return std::string(text.substr(0, i + end.size()));
    }
    return std::string(text);
}

// The result has exactly one entry per name, in the order of names, whatever the order in the
// file. A name the file lacks gets empty texts, which say() turns into tones; an unusable document
// gives an empty list instead, which generatePacks handles separately.
std::vector<SpokenEntry> catalogueTexts(const fs::path& assetsFolder, std::string_view language,
                                        const std::vector<std::string>& names) {
    const auto text =
        engine::files::readText(assetsFolder / "Resources" / ("animal_" + std::string(language) + "_desc.json"));
    if (!text) return {};
    // With exceptions turned off, malformed JSON yields a discarded value, which fails the
    // is_object test below.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object() || !document.contains("data") || !document["data"].is_array()) return {};
    std::map<std::string, std::pair<std::string, std::string>> byName;
    for (const nlohmann::json& item : document["data"]) {
        if (!item.is_object() || !item.contains("item_name") || !item["item_name"].is_string()) continue;
        const nlohmann::json items = item.value("items", nlohmann::json::array());
        // The title is read from index 0 and the description from index 3, so shorter lists are
        // skipped.
        if (!items.is_array() || items.size() < 4) continue;
        auto valueAt = [&](std::size_t k) {
            const nlohmann::json& v = items[k];
            return v.is_object() && v.contains("value") && v["value"].is_string() ? v["value"].get<std::string>() : "";
        };
        std::string title = valueAt(0);
        std::replace(title.begin(), title.end(), '_', ' ');
        // emplace keeps the first item when two names are equal after lower-casing. The key is
        // lower-cased here and in the lookup below, so case differences between the file and names
        // don't matter.
        byName.emplace(lowerCase(item["item_name"].get<std::string>()), std::pair{title, firstSentence(valueAt(3))});
    }
    std::vector<SpokenEntry> entries;
    for (const std::string& name : names) {
        const auto it = byName.find(lowerCase(name));
        if (it == byName.end()) {
            entries.push_back({name, "", ""});
        } else {
            entries.push_back({name, it->second.first, it->second.second});
        }
    }
    return entries;
}

// run gives 0 only if the program started and exited normally with success. The answer is kept for
// the object's lifetime, so say() doesn't probe again for each clip.
Speaker::Speaker() { espeakFound = run({"espeak-ng", "--version"}) == 0; }

std::shared_ptr<engine::AudioClip> Speaker::fallbackTone(std::string name, bool description) {
    return description ? engine::AudioClip::tone(std::move(name), 0.8f, 440)
                       : engine::AudioClip::tone(std::move(name), 0.4f, 660);
}

// Each call works in its own temporary folder, and the method is const, so buildPack can call it
// from several threads on one Speaker. Each failure checked here ends in the fallback tone rather
// than an error.
std::shared_ptr<engine::AudioClip> Speaker::say(std::string_view text, std::string_view language,
                                                std::string_view series, std::string name, bool description,
                                                bool* spoken) const {
    // Cleared first so that each early return below reports a tone; it becomes true only once a
    // usable clip exists.
    if (spoken) *spoken = false;
    const std::string voice = espeakVoice(language);
    if (!espeakFound || voice.empty() || text.empty()) return fallbackTone(std::move(name), description);

    const fs::path folder = makeTempFolder();
    if (folder.empty()) return fallbackTone(std::move(name), description);
    const fs::path textFile = folder / "text.txt";
    const fs::path wavFile = folder / "speech.wav";
    std::shared_ptr<engine::AudioClip> clip;
    {
        // The inner block closes the stream, and so flushes the text, before espeak-ng opens the
        // file.
        std::ofstream out(textFile, std::ios::binary);
        out << text;
    }
    const SeriesStyle style = styleOf(series);
    if (run({"espeak-ng", "-v", voice, "-s", style.speed, "-p", style.pitch, "-f", textFile.string(), "-w",
             wavFile.string()}) == 0) {
        // name is not moved here because the fallback below may still need it.
        if (auto bytes = engine::files::readAll(wavFile)) clip = engine::AudioClip::loadBytes(*bytes, name);
    }
    std::error_code ignored;
    // Runs before the clip is judged, so the folder is removed whether speech succeeded or not. A
    // failed removal doesn't affect the result.
    fs::remove_all(folder, ignored);
    if (!clip || clip->sampleFrames() == 0) return fallbackTone(std::move(name), description);
    if (spoken) *spoken = true;
    return clip;
}

// Works in three steps: list the jobs, render them in parallel, then write the bundle on the
// calling thread. The bundle's order therefore follows entries, not the order in which clips
// finish.
std::vector<std::uint8_t> buildPack(const std::string& assetName, std::string_view language, std::string_view series,
                                    const std::vector<SpokenEntry>& entries, const Speaker& speaker,
                                    PackSummary* summary, unsigned threads) {
    struct Job {
        std::string asset;
        std::string text;
        bool description;
        std::shared_ptr<engine::AudioClip> clip;
        bool spoken = false;
    };
    // Entry i owns jobs 2i (title) and 2i + 1 (description), and the assembly loop relies on that
    // pairing. The vector must not grow once the threads start, since they hold references into
    // it.
    std::vector<Job> jobs;
    for (const SpokenEntry& entry : entries) {
        // Clip names carry the language, so a transcript shows which pack a sound came from.
        const std::string stem = lowerCase(std::string(language)) + "_" + lowerCase(entry.name);
        // For language "korean" and entry "Ant" the two names are "korean_ant_title" and
        // "korean_ant_desc".
        jobs.push_back({stem + "_title", entry.title, false, nullptr});
        jobs.push_back({stem + "_desc", entry.description, true, nullptr});
    }
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is
    // assumed.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one thread, which then writes only to that job,
        // so the jobs need no lock. A thread stops when its index reaches the end.
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].clip =
                speaker.say(jobs[i].text, language, series, jobs[i].asset, jobs[i].description, &jobs[i].spoken);
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works as well. With 8 threads and 3 entries
    // there are 6 jobs, so 5 threads are started. No entries means no extra threads.
    for (unsigned t = 1; t < std::min<std::size_t>(threads, jobs.size()); ++t) pool.emplace_back(work);
    work();
    // The threads use this function's locals by reference, and the clips are complete only after
    // the joins.
    for (std::thread& t : pool) t.join();

    engine::BundleWriter writer(assetName);
    nlohmann::json voData = nlohmann::json::array();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Job& title = jobs[2 * i];
        const Job& desc = jobs[2 * i + 1];
        writer.addAudioClip(title.asset, *title.clip);
        writer.addAudioClip(desc.asset, *desc.clip);
        voData.push_back({{"Name", entries[i].name}, {"TitleName_AC", title.asset}, {"Desc_AC", desc.asset}});
        if (summary) {
            // Adds to the counts rather than setting them, so generatePacks gets totals over all
            // packs by passing the same summary each time.
            summary->spokenClips += int(title.spoken) + int(desc.spoken);
            summary->toneClips += int(!title.spoken) + int(!desc.spoken);
        }
    }
    writer.addPrefab(assetName, templateName, nlohmann::json{{"VoData", voData}}.dump());
    return writer.bytes();
}

GenerateResult generatePacks(const fs::path& outFolder, const fs::path& assetsFolder,
                             const std::vector<std::string>& languageList) {
    GenerateResult result;
    std::error_code ec;
    fs::create_directories(outFolder / "storage", ec);
    fs::create_directories(outFolder / "builtin", ec);
    if (ec) {
        result.error = "cannot create " + outFolder.string() + ": " + ec.message();
        return result;
    }
    // One generator at a time per folder; the others wait and then find the stamp.
    const int lock = ::open((outFolder / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (lock >= 0) ::close(lock);
        result.error = "cannot lock " + (outFolder / ".lock").string();
        return result;
    }
    // Closing the descriptor releases the lock, and the destructor does so on each return path
    // below.
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lock};

    const Speaker speaker;
    const std::string stamp = stampOf(assetsFolder, languageList, speaker.available());
    const fs::path stampFile = outFolder / "voices.stamp";
    // Must be read while holding the lock: a process that waited then sees the stamp its
    // predecessor wrote. A missing stamp file compares unequal and leads to a full build.
    if (engine::files::readText(stampFile) == stamp) {
        result.ok = true;
        result.reused = true;
        return result;
    }
    if (!speaker.available()) result.notes.push_back("espeak-ng is not installed: every clip is the fallback tone");

    for (const std::string& language : languageList) {
        std::vector<SpokenEntry> entries = catalogueTexts(assetsFolder, language, content::soundNames());
        if (entries.empty()) {
            result.notes.push_back(language + ": no description resource, fallback tones");
            // Empty texts make say() return tones, so the pack still has an entry and two clips
            // for each animal.
            for (const std::string& name : content::soundNames()) entries.push_back({name, "", ""});
        } else if (espeakVoice(language).empty()) {
            result.notes.push_back(language + ": no espeak-ng voice, fallback tones");
        }
        for (const std::string& series : seriesNames()) {
            // English keeps its letter case, as in builtin/VO_english_PRE-SCHOOL, while Korean
            // becomes storage/vo_korean_pre-school. The same name is used inside the bundle.
            const bool builtIn = language == "english";
            const std::string name = builtIn ? packName(language, series) : lowerCase(packName(language, series));
            const std::vector<std::uint8_t> bytes =
                buildPack(name, language, series, entries, speaker, &result.summary);
            const fs::path file = outFolder / (builtIn ? "builtin" : "storage") / name;
            // On failure ok is still false, and the return comes before the new stamp is written,
            // so the next run with these inputs doesn't take them as done.
            if (!engine::files::writeAtomic(file, bytes, &result.error)) return result;
        }
    }
    if (!engine::files::writeAtomic(stampFile, stamp, &result.error)) return result;
    result.ok = true;
    return result;
}

// An existing file is kept without comparing it to the current texts; delete it to have it made
// again. The sentence below is spoken only when the catalogue gives no description for "Lion".
bool generateReadOut(const fs::path& outFolder, const fs::path& assetsFolder, std::string* error) {
    const fs::path file = outFolder / "storage" / "readout.wav";
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return true;
    std::string text = "The lion is a big cat that lives in groups called prides.";
    for (const SpokenEntry& entry : catalogueTexts(assetsFolder, "english", content::soundNames()))
        if (entry.name == "Lion" && !entry.description.empty()) text = entry.description;
    const Speaker speaker;
    const std::shared_ptr<engine::AudioClip> clip = speaker.say(text, "english", "3rdGrade", "readout", true);
    if (!clip) {
        if (error) *error = "no clip for the read-out";
        return false;
    }
    fs::create_directories(file.parent_path(), ec);
    return clip->saveWav(file, error);
}

fs::path defaultContentFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("FAUNIX_CONTENT"); env && *env) return env;
    std::error_code ec;
    // On Linux this link points to the running executable, so the result doesn't depend on the
    // working directory. If it can't be read, the working directory is used instead.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path() / "content";
    return self.parent_path() / "content";
}

}  // namespace faunix::voices
