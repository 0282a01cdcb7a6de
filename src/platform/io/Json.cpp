#include "platform/io/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Ordered, so that members keep their document order for keys() and lookup by position.
using Node = nlohmann::ordered_json;

const Node* nodeOf(const std::shared_ptr<const void>& node) { return static_cast<const Node*>(node.get()); }

std::string dumpNode(const Node& node) {
    // Strings we did not parse ourselves may hold broken UTF-8: replace it instead of throwing.
    return node.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

template <class Int>
bool integerOf(const Node* n, Int& out) {
    if (n == nullptr) return false;
    if (n->is_number_unsigned()) {
        auto v = n->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(v);
        return true;
    }
    if (n->is_number_integer()) {
        auto v = n->get<std::int64_t>();
        if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
        out = static_cast<Int>(v);
        return true;
    }
    if (n->is_number_float()) {
        double v = std::trunc(n->get<double>());
        // The bounds of Int are powers of two (exact as doubles); max + 1 is the first value too big.
        constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
        constexpr double high = -low;
        if (!(v >= low && v < high)) return false;  // also rejects NaN
        out = static_cast<Int>(v);
        return true;
    }
    return false;
}

}  // namespace

Json::Json() = default;

Json::Json(std::shared_ptr<const void> root, bool isValid) : node(std::move(root)), valid(isValid) {}

Json Json::child(const void* childNode) const {
    if (childNode == nullptr) return Json(nullptr, valid);
    return Json(std::shared_ptr<const void>(node, childNode), valid);
}

namespace {

struct TooDeep {};

}  // namespace

Json Json::parse(std::string_view text, std::string* error, const JsonLimits& limits) {
    auto refuse = [&](std::string reason) {
        if (error != nullptr) *error = std::move(reason);
        return Json(nullptr, false);
    };
    if (text.size() > limits.maxBytes)
        return refuse("JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                      std::to_string(limits.maxBytes));
    // The parser reports each container as it opens, with its depth: stop there, before the
    // document grows any deeper (the parser itself keeps its stack on the heap).
    const std::size_t maxDepth = limits.maxDepth;
    const Node::parser_callback_t depthCheck = [maxDepth](int depth, Node::parse_event_t event, Node&) {
        if ((event == Node::parse_event_t::object_start || event == Node::parse_event_t::array_start) &&
            static_cast<std::size_t>(depth) >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        auto document = std::make_shared<const Node>(Node::parse(text.begin(), text.end(), depthCheck));
        if (error != nullptr) error->clear();
        return Json(std::move(document), true);
    } catch (const nlohmann::json::exception& e) {
        return refuse(e.what());
    } catch (const TooDeep&) {
        return refuse("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
    }
}

bool Json::isValid() const { return valid; }
bool Json::isNull() const { return node == nullptr || nodeOf(node)->is_null(); }
bool Json::isObject() const { return node != nullptr && nodeOf(node)->is_object(); }
bool Json::isArray() const { return node != nullptr && nodeOf(node)->is_array(); }
bool Json::isString() const { return node != nullptr && nodeOf(node)->is_string(); }
bool Json::isNumber() const { return node != nullptr && nodeOf(node)->is_number(); }
bool Json::isBool() const { return node != nullptr && nodeOf(node)->is_boolean(); }

Json Json::operator[](std::string_view key) const {
    if (!isObject()) return child(nullptr);
    const Node& object = *nodeOf(node);
    auto it = object.find(key);
    return child(it == object.end() ? nullptr : &*it);
}

Json Json::operator[](std::size_t index) const {
    if (index >= size()) return child(nullptr);
    const Node& container = *nodeOf(node);
    if (container.is_array()) return child(&container[index]);
    // An ordered object is a vector of members underneath: index it directly.
    return child(&container.get_ref<const Node::object_t&>().begin()[static_cast<std::ptrdiff_t>(index)].second);
}

Json Json::operator[](int index) const {
    if (index < 0) return child(nullptr);
    return (*this)[static_cast<std::size_t>(index)];
}

Json Json::at(std::size_t index) const { return (*this)[index]; }

bool Json::contains(std::string_view key) const { return isObject() && nodeOf(node)->contains(key); }

std::size_t Json::size() const {
    if (isArray() || isObject()) return nodeOf(node)->size();
    return 0;
}

std::vector<std::string> Json::keys() const {
    std::vector<std::string> names;
    if (!isObject()) return names;
    names.reserve(size());
    for (const auto& [name, value] : nodeOf(node)->items()) names.push_back(name);
    return names;
}

std::string Json::key(std::size_t index) const {
    if (!isObject() || index >= size()) return "";
    return nodeOf(node)->get_ref<const Node::object_t&>().begin()[static_cast<std::ptrdiff_t>(index)].first;
}

std::string Json::asString(std::string_view fallback) const {
    const Node* n = nodeOf(node);
    if (n == nullptr) return std::string(fallback);
    if (n->is_string()) return n->get<std::string>();
    if (n->is_boolean()) return n->get<bool>() ? "true" : "false";
    if (n->is_number()) return dumpNode(*n);
    return std::string(fallback);
}

int Json::asInt(int fallback) const {
    int v = 0;
    return integerOf(nodeOf(node), v) ? v : fallback;
}

long long Json::asInt64(long long fallback) const {
    long long v = 0;
    return integerOf(nodeOf(node), v) ? v : fallback;
}

double Json::asDouble(double fallback) const {
    const Node* n = nodeOf(node);
    if (n == nullptr || !n->is_number()) return fallback;
    return n->get<double>();
}

float Json::asFloat(float fallback) const {
    const Node* n = nodeOf(node);
    if (n == nullptr || !n->is_number()) return fallback;
    return static_cast<float>(n->get<double>());
}

bool Json::asBool(bool fallback) const {
    const Node* n = nodeOf(node);
    if (n == nullptr || !n->is_boolean()) return fallback;
    return n->get<bool>();
}

std::string Json::dump() const {
    const Node* n = nodeOf(node);
    return n == nullptr ? "null" : dumpNode(*n);
}

// ---- JsonWriter ----------------------------------------------------------------------------

// bugprone-exception-escape follows nlohmann::json's value constructor into the allocating
// branches that a null value never takes.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct JsonWriter::State {
    Node root;
    // Open containers, innermost last. Only the innermost one grows, so the pointers to its
    // ancestors stay valid.
    std::vector<Node*> open;
    std::string pendingKey;

    Node* place(Node value) {
        if (open.empty()) {
            root = std::move(value);
            return &root;
        }
        Node& container = *open.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        Node& slot = container[pendingKey];
        slot = std::move(value);
        pendingKey.clear();
        return &slot;
    }
};

JsonWriter::JsonWriter() : state(std::make_unique<State>()) {}
JsonWriter::~JsonWriter() = default;
JsonWriter::JsonWriter(JsonWriter&&) noexcept = default;
JsonWriter& JsonWriter::operator=(JsonWriter&&) noexcept = default;

void JsonWriter::beginObject() { state->open.push_back(state->place(Node::object())); }
void JsonWriter::beginArray() { state->open.push_back(state->place(Node::array())); }

void JsonWriter::endObject() {
    if (!state->open.empty()) state->open.pop_back();
}
void JsonWriter::endArray() { endObject(); }

void JsonWriter::key(std::string_view name) { state->pendingKey = std::string(name); }

void JsonWriter::value(bool v) { state->place(Node(v)); }
void JsonWriter::value(int v) { state->place(Node(v)); }
void JsonWriter::value(long v) { state->place(Node(v)); }
void JsonWriter::value(long long v) { state->place(Node(v)); }

void JsonWriter::value(float v) {
    if (!std::isfinite(v)) {
        null();
        return;
    }
    // The shortest text that reads back as this float, stored as the double it spells, so the
    // document shows 0.1 rather than 0.10000000149011612. Reading that double back and narrowing it
    // must give the same float; if it ever does not, write the exact value instead.
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, v);
    double shortest = static_cast<double>(v);
    if (written.ec == std::errc()) {
        double parsed = 0;
        auto read = std::from_chars(text, written.ptr, parsed);
        if (read.ec == std::errc() && static_cast<float>(parsed) == v) shortest = parsed;
    }
    state->place(Node(shortest));
}

void JsonWriter::value(double v) {
    if (!std::isfinite(v)) {
        null();
        return;
    }
    state->place(Node(v));
}

void JsonWriter::value(std::string_view v) { state->place(Node(std::string(v))); }
void JsonWriter::null() { state->place(Node(nullptr)); }

std::string JsonWriter::str() const { return dumpNode(state->root); }

}  // namespace engine
