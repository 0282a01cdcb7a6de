/*
 * Turns lists of image target names into named datasets, and passes tracking reports on to the
 * ImageTarget components registered for those names. A dataset comes from XML or from a plain
 * list, and both ways end in the same check for empty and repeated names. Reports are queued as
 * they arrive; beginFrame drains the queue and deliver raises found or lost on the matching
 * components. Components enter the tracker in awake and leave it in onDestroy. Active datasets are
 * kept as names beside the loaded ones, and they decide which reported names are accepted.
 */
#include "platform/ar/ImageTargetTracker.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>

#include "platform/core/Actions.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"
#include "platform/io/Utf8.h"

namespace engine {

ENGINE_NO_ACTIONS(ImageTarget)

namespace {

// Always returns false, and drops the message when the caller passed a null error pointer.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::size_t lineAt(std::string_view text, std::ptrdiff_t offset) {
    const std::size_t end = offset < 0 ? 0 : std::min(static_cast<std::size_t>(offset), text.size());
    return 1 +
        static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// An attribute value as pugixml leaves it with escapes off: the five predefined entities and
// character references are expanded here, and any other entity (or a bare '<') is refused, so a description can
// neither pull in anything nor grow while it is read.
bool expandReferences(std::string_view raw, std::string& value, std::string& problem) {
    value.clear();
    for (std::size_t at = 0; at < raw.size();) {
        if (raw[at] == '<') {
            problem = "'<' in an attribute value";
            return false;
        }
        if (raw[at] != '&') {
            value.push_back(raw[at++]);
            continue;
        }
        const std::size_t end = raw.find(';', at);
        // At most 11 characters may stand between '&' and ';'. The longest code point in hex,
        // "&#x10FFFF;", has a distance of 9 and fits, while a stray '&' far from the next ';' is
        // refused.
        if (end == std::string_view::npos || end - at > 12) {
            problem = "malformed entity reference";
            return false;
        }
        const std::string_view entity = raw.substr(at + 1, end - at - 1);
        // Moving past the ';' before expanding makes this a single pass: "&amp;lt;" yields '&' and
        // then the plain characters "lt;", which are not expanded again.
        at = end + 1;
        static constexpr std::pair<std::string_view, char> predefined[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        const auto known = std::find_if(std::begin(predefined), std::end(predefined),
                                        [entity](const auto& p) { return p.first == entity; });
        if (known != std::end(predefined)) {
            value.push_back(known->second);
            continue;
        }
        if (entity.size() >= 2 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto [last, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // The whole digit run must be consumed, so "&#65x;" fails because parsing stops at the
            // 'x'. Overflow shows up in ec. Zero, surrogates (0xD800 to 0xDFFF) and values above
            // 0x10FFFF are refused before anything is encoded as UTF-8.
            const bool validCode = ec == std::errc() && last == digits.data() + digits.size() && !digits.empty() &&
                code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
            if (!validCode) {
                problem = "bad character reference &" + std::string(entity) + ";";
                return false;
            }
            value += utf8::encode(static_cast<char32_t>(code));
            continue;
        }
        problem = "unknown entity &" + std::string(entity) + ";";
        return false;
    }
    return true;
}

// Every <ImageTarget name="..."/> of a parsed description, in document order (pugixml walks the
// tree without recursion, however deep it nests).
class TargetCollector : public pugi::xml_tree_walker {
public:
    explicit TargetCollector(std::string_view document) : text(document) {}

    // Returning false ends the walk, so only the first problem is reported; nodes of no interest
    // return true to keep it going. The empty check runs on the expanded name.
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_doctype) return stop(node, "document type declarations are not accepted");
        if (node.type() != pugi::node_element || std::string_view(node.name()) != "ImageTarget") return true;
        const pugi::xml_attribute attribute = node.attribute("name");
        std::string name;
        if (!expandReferences(attribute.value(), name, problem)) return stop(node, problem);
        if (name.empty()) return stop(node, "an ImageTarget has no name");
        targets.push_back(std::move(name));
        return true;
    }

    std::vector<std::string> targets;
    std::string error;  // empty while every node was fine

private:
    bool stop(const pugi::xml_node& node, std::string message) {
        error = "line " + std::to_string(lineAt(text, node.offset_debug())) + ": " + std::move(message);
        return false;
    }

    // A view, not a copy: the document text must outlive the collector, since stop counts lines in
    // it.
    std::string_view text;
    std::string problem;
};

}  // namespace

// ---- Dataset -----------------------------------------------------------------------------------

bool Dataset::contains(std::string_view target) const {
    return std::find(targetNames.begin(), targetNames.end(), target) != targetNames.end();
}

// Names must be non-empty and unique, and the first breach yields nullopt. The index in the
// message counts from 0.
std::optional<Dataset> Dataset::fromList(std::string name, std::vector<std::string> targetNames, std::string* error) {
    // Holds views into targetNames, so that vector must stay unchanged until the loop is done; it
    // is moved from only afterwards.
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
    // Escapes stay as written (expanded above, where an unknown one is refused); a document type
    // declaration is kept as a node so that it can be refused.
    const unsigned options = pugi::parse_minimal | pugi::parse_doctype | pugi::parse_eol;
    pugi::xml_document document;
    // load_buffer parses its own copy, leaving xml untouched, and the fixed UTF-8 encoding avoids
    // a conversion. Node and error offsets can therefore be used to count lines in xml.
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        fail(error,
             "dataset " + name + ": line " + std::to_string(lineAt(xml, parsed.offset)) + ": " + parsed.description());
        return std::nullopt;
    }
    TargetCollector collector(xml);
    if (!document.traverse(collector) || !collector.error.empty()) {
        fail(error, "dataset " + name + ": " + collector.error);
        return std::nullopt;
    }
    return fromList(std::move(name), std::move(collector.targets), error);
}

std::optional<Dataset> Dataset::loadXmlFile(const std::filesystem::path& file, std::string* error) {
    const std::optional<std::string> text = files::readText(file);
    if (!text) {
        fail(error, "Cannot read " + file.string());
        return std::nullopt;
    }
    // The dataset is named after the file without its last extension: "maps/Museum.xml" becomes
    // "Museum".
    return fromXml(file.stem().string(), *text, error);
}

// ---- ImageTarget -------------------------------------------------------------------------------

void ImageTarget::awake() { engine().service<ImageTargetTracker>().registerTarget(*this); }

// Uses the lookup that can yield null, so a target destroyed when there is no tracker simply skips
// unregistering.
void ImageTarget::onDestroy() {
    if (auto* tracker = engine().findService<ImageTargetTracker>()) tracker->unregisterTarget(*this);
}

// ---- ImageTargetTracker ------------------------------------------------------------------------

ImageTargetTracker::ImageTargetTracker(Engine& owner) : engine(owner) {}

// Only queues; no listener runs until beginFrame. Reports made while the tracker is off are
// dropped.
void ImageTargetTracker::report(std::string targetName, bool found) {
    if (!enabled) return;
    queue.push_back({std::move(targetName), found});
}

// The counters move only on a change from off to on, so enabling twice counts once. Switching off
// discards queued reports but leaves each target's isTracked as it was.
void ImageTargetTracker::setTrackerEnabled(bool value) {
    if (value && !enabled) {
        ++restartCount;
        ++bindingCount;
    }
    enabled = value;
    if (!enabled) queue.clear();
}

// A dataset with the same name is replaced in place. Activation is stored by name, so an active
// dataset stays active with its new contents.
void ImageTargetTracker::loadDataset(Dataset dataset) {
    for (Dataset& existing : loaded)
        if (existing.name == dataset.name) {
            existing = std::move(dataset);
            return;
        }
    loaded.push_back(std::move(dataset));
}

// Only a loaded dataset can be activated. Repeating the call also returns true but adds no second
// entry.
bool ImageTargetTracker::activateDataset(std::string_view name) {
    const bool isLoaded = std::any_of(loaded.begin(), loaded.end(), [&](const Dataset& d) { return d.name == name; });
    if (!isLoaded) {
        engine.log().warning("ImageTargetTracker: no dataset " + std::string(name) + " is loaded");
        return false;
    }
    if (!isDatasetActive(name)) active.emplace_back(name);
    return true;
}

// Returns false if the name was not active.
bool ImageTargetTracker::deactivateDataset(std::string_view name) { return std::erase(active, std::string(name)) > 0; }

bool ImageTargetTracker::isDatasetActive(std::string_view name) const {
    return std::find(active.begin(), active.end(), name) != active.end();
}

// With no active dataset every name is accepted, so filtering starts with the first activation and
// ends when the last one is removed.
bool ImageTargetTracker::known(std::string_view targetName) const {
    if (active.empty()) return true;
    for (const Dataset& dataset : loaded)
        if (isDatasetActive(dataset.name) && dataset.contains(targetName)) return true;
    return false;
}

// Includes inactive and disabled targets, unlike hasActiveTargets; refs that no longer resolve are
// skipped.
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

// Walks the live list, so visit must not register or unregister targets; deliver works on a copy
// for that reason.
void ImageTargetTracker::forEachTarget(std::string_view targetName,
                                       const std::function<void(ImageTarget&)>& visit) const {
    for (const Ref<ImageTarget>& ref : registered)
        if (ImageTarget* target = ref.get(); target && target->targetName == targetName) visit(*target);
}

// Registering the same target again changes nothing, and bindingCount rises only for a new entry.
void ImageTargetTracker::registerTarget(ImageTarget& target) {
    for (const Ref<ImageTarget>& ref : registered)
        if (ref.get() == &target) return;
    registered.emplace_back(target);
    ++bindingCount;
}

// Also sweeps out refs whose target is already gone.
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
        // Checked before each report, because a listener may have switched the tracker off; the
        // rest of this batch is then dropped.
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
        // Only a change of state raises an event: found, found, lost gives one onTargetFound and
        // one onTargetLost. An inactive target is passed over with isTracked unchanged, and the
        // report is not kept for it. Refs are resolved one by one, so a target destroyed by an
        // earlier listener is skipped.
        if (!target || target->targetName != r.name || !target->isActiveAndEnabled() || target->isTracked == r.found)
            continue;
        // Set before the event is raised, so listeners already see the new state.
        target->isTracked = r.found;
        if (r.found)
            engine.guard(*target, "onTargetFound", [target] { target->onTargetFound.raise(); });
        else
            engine.guard(*target, "onTargetLost", [target] { target->onTargetLost.raise(); });
    }
}

}  // namespace engine
