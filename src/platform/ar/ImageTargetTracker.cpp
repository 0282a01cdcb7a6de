#include "platform/ar/ImageTargetTracker.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>

#include "platform/core/Actions.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"

namespace engine {

ENGINE_NO_ACTIONS(ImageTarget)

namespace {

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// A reader for the one shape our dataset descriptions have: elements with quoted attributes,
// comments, processing instructions and text between them. Nothing is expanded but the five
// predefined entities and character references, and a document type declaration is refused, so
// a description cannot pull in anything from outside or grow while it is read.
class DatasetXmlReader {
public:
    explicit DatasetXmlReader(std::string_view xml) : text(xml) {}

    bool read(std::vector<std::string>& targets, std::string& error) {
        while (true) {
            const std::size_t open = text.find('<', at);
            if (open == std::string_view::npos) return true;
            at = open;
            if (!readMarkup(targets)) {
                error = "line " + std::to_string(lineAt(failedAt)) + ": " + problem;
                return false;
            }
        }
    }

private:
    bool startsWith(std::string_view prefix) const { return text.substr(at, prefix.size()) == prefix; }

    bool skipPast(std::string_view end, std::string what) {
        const std::size_t found = text.find(end, at);
        if (found == std::string_view::npos) return failHere("unterminated " + what);
        at = found + end.size();
        return true;
    }

    bool failHere(std::string message) {
        problem = std::move(message);
        failedAt = at;
        return false;
    }

    std::size_t lineAt(std::size_t position) const {
        return 1 +
            static_cast<std::size_t>(std::count(text.begin(), text.begin() + std::min(position, text.size()), '\n'));
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isNameChar(char c) {
        return !isSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\'';
    }
    void skipSpace() {
        while (at < text.size() && isSpace(text[at])) ++at;
    }
    std::string_view readName() {
        const std::size_t start = at;
        while (at < text.size() && isNameChar(text[at])) ++at;
        return text.substr(start, at - start);
    }

    bool readMarkup(std::vector<std::string>& targets) {
        if (startsWith("<!--")) return skipPast("-->", "comment");
        if (startsWith("<![CDATA[")) return skipPast("]]>", "character data section");
        if (startsWith("<!")) return failHere("document type declarations are not accepted");
        if (startsWith("<?")) return skipPast("?>", "processing instruction");
        if (startsWith("</")) return skipPast(">", "closing tag");
        return readStartTag(targets);
    }

    bool readStartTag(std::vector<std::string>& targets) {
        const std::size_t tagStart = at;
        ++at;  // '<'
        const std::string_view element = readName();
        if (element.empty()) return failHere("malformed tag");
        std::optional<std::string> targetName;
        while (true) {
            skipSpace();
            if (at >= text.size()) {
                at = tagStart;
                return failHere("unterminated tag <" + std::string(element) + ">");
            }
            if (text[at] == '>') {
                ++at;
                break;
            }
            if (startsWith("/>")) {
                at += 2;
                break;
            }
            const std::string_view attribute = readName();
            if (attribute.empty()) return failHere("malformed attribute in <" + std::string(element) + ">");
            skipSpace();
            if (at >= text.size() || text[at] != '=')
                return failHere("attribute " + std::string(attribute) + " has no value");
            ++at;
            skipSpace();
            std::string value;
            if (!readQuoted(value)) return false;
            if (element == "ImageTarget" && attribute == "name") targetName = std::move(value);
        }
        if (element != "ImageTarget") return true;
        if (!targetName || targetName->empty()) {
            at = tagStart;
            return failHere("an ImageTarget has no name");
        }
        targets.push_back(std::move(*targetName));
        return true;
    }

    bool readQuoted(std::string& value) {
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return failHere("attribute value is not quoted");
        const char quote = text[at++];
        while (true) {
            if (at >= text.size()) return failHere("unterminated attribute value");
            const char c = text[at];
            if (c == quote) {
                ++at;
                return true;
            }
            if (c == '<') return failHere("'<' in an attribute value");
            if (c == '&') {
                if (!readReference(value)) return false;
                continue;
            }
            value.push_back(c);
            ++at;
        }
    }

    bool readReference(std::string& value) {
        const std::size_t end = text.find(';', at);
        if (end == std::string_view::npos || end - at > 12) return failHere("malformed entity reference");
        const std::string_view entity = text.substr(at + 1, end - at - 1);
        static constexpr std::pair<std::string_view, char> predefined[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entityName, character] : predefined)
            if (entity == entityName) {
                value.push_back(character);
                at = end + 1;
                return true;
            }
        if (entity.size() >= 2 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto [last, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            const bool valid = ec == std::errc() && last == digits.data() + digits.size() && !digits.empty() &&
                code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
            if (!valid) return failHere("bad character reference &" + std::string(entity) + ";");
            appendUtf8(value, code);
            at = end + 1;
            return true;
        }
        return failHere("unknown entity &" + std::string(entity) + ";");
    }

    std::string_view text;
    std::size_t at = 0;
    std::string problem;
    std::size_t failedAt = 0;
};

}  // namespace

// ---- Dataset -----------------------------------------------------------------------------------

bool Dataset::contains(std::string_view target) const {
    return std::find(targetNames.begin(), targetNames.end(), target) != targetNames.end();
}

std::optional<Dataset> Dataset::fromList(std::string name, std::vector<std::string> targetNames, std::string* error) {
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < targetNames.size(); ++i) {
        if (targetNames[i].empty()) {
            fail(error, "dataset " + name + ": target " + std::to_string(i) + " has no name");
            return std::nullopt;
        }
        if (!seen.insert(targetNames[i]).second) {
            fail(error, "dataset " + name + ": target " + targetNames[i] + " is listed twice");
            return std::nullopt;
        }
    }
    return Dataset{std::move(name), std::move(targetNames)};
}

std::optional<Dataset> Dataset::fromXml(std::string name, std::string_view xml, std::string* error) {
    std::vector<std::string> targets;
    std::string problem;
    if (!DatasetXmlReader(xml).read(targets, problem)) {
        fail(error, "dataset " + name + ": " + problem);
        return std::nullopt;
    }
    return fromList(std::move(name), std::move(targets), error);
}

std::optional<Dataset> Dataset::loadXmlFile(const std::filesystem::path& file, std::string* error) {
    const std::optional<std::string> text = files::readText(file);
    if (!text) {
        fail(error, "Cannot read " + file.string());
        return std::nullopt;
    }
    return fromXml(file.stem().string(), *text, error);
}

// ---- ImageTarget -------------------------------------------------------------------------------

void ImageTarget::awake() { engine().service<ImageTargetTracker>().registerTarget(*this); }

void ImageTarget::onDestroy() {
    if (auto* tracker = engine().findService<ImageTargetTracker>()) tracker->unregisterTarget(*this);
}

// ---- ImageTargetTracker ------------------------------------------------------------------------

ImageTargetTracker::ImageTargetTracker(Engine& owner) : engine(owner) {}

void ImageTargetTracker::report(std::string targetName, bool found) {
    if (!enabled) return;
    queue.push_back({std::move(targetName), found});
}

void ImageTargetTracker::setTrackerEnabled(bool value) {
    enabled = value;
    if (!enabled) queue.clear();
}

void ImageTargetTracker::loadDataset(Dataset dataset) {
    for (Dataset& existing : loaded)
        if (existing.name == dataset.name) {
            existing = std::move(dataset);
            return;
        }
    loaded.push_back(std::move(dataset));
}

bool ImageTargetTracker::activateDataset(std::string_view name) {
    const bool isLoaded = std::any_of(loaded.begin(), loaded.end(), [&](const Dataset& d) { return d.name == name; });
    if (!isLoaded) {
        engine.log().warning("ImageTargetTracker: no dataset " + std::string(name) + " is loaded");
        return false;
    }
    if (!isDatasetActive(name)) active.emplace_back(name);
    return true;
}

bool ImageTargetTracker::deactivateDataset(std::string_view name) { return std::erase(active, std::string(name)) > 0; }

bool ImageTargetTracker::isDatasetActive(std::string_view name) const {
    return std::find(active.begin(), active.end(), name) != active.end();
}

bool ImageTargetTracker::known(std::string_view targetName) const {
    if (active.empty()) return true;
    for (const Dataset& dataset : loaded)
        if (isDatasetActive(dataset.name) && dataset.contains(targetName)) return true;
    return false;
}

std::vector<TargetState> ImageTargetTracker::targets() const {
    std::vector<TargetState> states;
    for (const Ref<ImageTarget>& ref : registered)
        if (ImageTarget* target = ref.get())
            states.push_back({target->targetName, target->gameObject().path(), target->tracked()});
    return states;
}

bool ImageTargetTracker::hasActiveTargets() const {
    return std::any_of(registered.begin(), registered.end(), [](const Ref<ImageTarget>& ref) {
        const ImageTarget* target = ref.get();
        return target && target->isActiveAndEnabled();
    });
}

void ImageTargetTracker::forEachTarget(std::string_view targetName,
                                       const std::function<void(ImageTarget&)>& visit) const {
    for (const Ref<ImageTarget>& ref : registered)
        if (ImageTarget* target = ref.get(); target && target->targetName == targetName) visit(*target);
}

void ImageTargetTracker::registerTarget(ImageTarget& target) {
    for (const Ref<ImageTarget>& ref : registered)
        if (ref.get() == &target) return;
    registered.emplace_back(target);
}

void ImageTargetTracker::unregisterTarget(ImageTarget& target) {
    std::erase_if(registered, [&](const Ref<ImageTarget>& ref) { return !ref || ref.get() == &target; });
}

void ImageTargetTracker::beginFrame() {
    if (!enabled) {
        queue.clear();
        return;
    }
    // Listeners may report again (or switch the tracker off): those reports wait for the next frame.
    std::vector<Report> reports;
    reports.swap(queue);
    for (const Report& r : reports) {
        if (!enabled) break;
        deliver(r);
    }
}

void ImageTargetTracker::deliver(const Report& r) {
    if (!known(r.name)) {
        engine.log().warning("ImageTargetTracker: no active dataset has a target " + r.name);
        return;
    }
    // A copy: listeners may create or destroy targets.
    const std::vector<Ref<ImageTarget>> receivers = registered;
    for (const Ref<ImageTarget>& ref : receivers) {
        ImageTarget* target = ref.get();
        if (!target || target->targetName != r.name || !target->isActiveAndEnabled() || target->isTracked == r.found)
            continue;
        target->isTracked = r.found;
        if (r.found)
            engine.guard(*target, "onTargetFound", [target] { target->onTargetFound.raise(); });
        else
            engine.guard(*target, "onTargetLost", [target] { target->onTargetLost.raise(); });
    }
}

}  // namespace engine
