#pragma once
// Binary object graphs in the MS-NRBF record format: one graph per byte string, written and read
// through field lists (one ENGINE_NRBF line per record, as ENGINE_JSON does for JSON).
//
//   struct Note { std::optional<std::string> title; int count = 0; std::vector<Tag> tags; };
//   ENGINE_NRBF(Note, "Notes.Note", "Notes", title, count, tags)   // class name, library name
//
//   std::vector<std::uint8_t> bytes = engine::nrbf::write(note);
//   engine::nrbf::Result<Note> back = engine::nrbf::read<Note>(bytes);
//
// What is written: the header record; a library record before the first class that names it; a
// class record with member names and types at the first instance of a class (ClassWithId after
// that); members in field order: primitives raw, strings inline, records and arrays as references
// to records that follow at the top level, breadth first; string arrays and record arrays; the
// closing record.
//
// Field types: bool, int (Int32), long long (Int64), float, double, std::string, a mapped record,
// std::vector of std::string or of a mapped record, and std::optional of any of these. An empty
// std::optional is written as null and read back empty, so an absent field stays apart from an
// empty one; a null read into a plain field leaves the field as it was. A record may not hold
// itself, directly or through others.
//
// Reading trusts nothing in the bytes: only the record types the writer uses; only the classes of
// the requested record and of the records it holds, by name, each with exactly its member names
// and types; lengths checked against the bytes left before anything is allocated; arrays capped;
// UTF-8 checked; every reference resolved, of the kind its slot needs, and no cycles; the closing
// record required, with nothing after it. Anything else is a format error; a graph whose root is
// a string or another of the known classes is a type error.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/io/Json.h"

namespace engine::nrbf {

// ---- schemas ---------------------------------------------------------------------------------

enum class MemberType : std::uint8_t { Bool, Int32, Int64, Float, Double, String, StringArray, Record, RecordArray };

struct ClassSchema;

struct MemberSchema {
    std::string name;
    MemberType type = MemberType::Int32;
    const ClassSchema* record = nullptr;  // the class of a Record or RecordArray member
};

struct ClassSchema {
    std::string name;     // full class name ("Namespace.Class")
    std::string library;  // library (assembly) name
    std::vector<MemberSchema> members;
};

// ---- the parsed graph (what records are read from) ---------------------------------------------

struct Value {
    enum class Kind : std::uint8_t { Null, Bool, Int, Float, String, Reference };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0;
    std::string text;
    std::int32_t reference = 0;
};

struct Object {
    enum class Kind : std::uint8_t { Record, String, StringArray, RecordArray };
    Kind kind = Kind::Record;
    const ClassSchema* schema = nullptr;  // Record: its class; RecordArray: the element class
    std::string text;                     // String
    std::vector<Value> values;            // Record: members in schema order; arrays: elements
    std::uint8_t mark = 0;                // used by the reader's cycle check
};

struct Graph {
    std::unordered_map<std::int32_t, Object> objects;
    Value root;  // a Reference to the root object, or Null

    const Object* find(std::int32_t id) const;
    // The string a String value stands for (inline or by reference); nullopt for anything else.
    std::optional<std::string> stringOf(const Value& value) const;
};

enum class ErrorKind { None, Format, Type };

struct ParseResult {
    ErrorKind kind = ErrorKind::None;
    std::string error;
    bool ok() const { return kind == ErrorKind::None; }
};

// Reads a graph whose classes are those reachable from `root` (nullptr: no classes at all, so
// only a string or null root reads). A root that is not a `root` record is a type error.
ParseResult parse(std::span<const std::uint8_t> bytes, const ClassSchema* root, Graph& graph);

// Largest array (elements) and string (bytes) a graph may hold.
inline constexpr std::size_t maxArrayLength = 1u << 20;
// Largest number of array elements all the arrays of one graph may declare together (and never
// more than the graph has bytes).
inline constexpr std::size_t maxTotalElements = 1u << 20;

// ---- writing -----------------------------------------------------------------------------------

class Writer {
public:
    std::int32_t newId() { return nextId++; }
    void int32(std::int32_t v);
    void int64(std::int64_t v);
    void float32(float v);
    void float64(double v);
    void boolean(bool v) { bytes.push_back(v ? 1 : 0); }
    void stringRecord(std::string_view s, std::int32_t id = 0);  // BinaryObjectString (0: a new id)
    void null() { bytes.push_back(10); }
    void reference(std::int32_t id);
    // The class record at a class's first instance, else ClassWithId.
    void classHeader(const ClassSchema& schema, std::int32_t id);
    void stringArray(std::int32_t id, const std::vector<std::string>& items);
    void recordArrayHeader(const ClassSchema& element, std::int32_t id, std::size_t length);

    // Writes `f` as a top-level record after the ones already waiting (breadth first).
    void later(std::function<void(Writer&)> f) { pending.push_back(std::move(f)); }
    // Header, `root`, everything waiting, the closing record.
    std::vector<std::uint8_t> finish(const std::function<void(Writer&, std::int32_t rootId)>& root);
    // Header and closing record of a graph whose root is null.
    std::vector<std::uint8_t> finishNull();

private:
    void byte(std::uint8_t b) { bytes.push_back(b); }
    void lengthPrefixed(std::string_view s);
    std::int32_t library(const std::string& name);

    std::vector<std::uint8_t> bytes;
    std::int32_t nextId = 1;
    std::unordered_map<const ClassSchema*, std::int32_t> classIds;
    std::unordered_map<std::string, std::int32_t> libraries;
    std::deque<std::function<void(Writer&)>> pending;
};

std::vector<std::uint8_t> writeString(const std::optional<std::string>& text);
// The root string; nullopt when the root is null or not a string (then `kind` says Type), or for
// a format error (with *error).
std::optional<std::string> readString(std::span<const std::uint8_t> bytes, ParseResult* result = nullptr);

// ---- field mapping -------------------------------------------------------------------------------

template <class T>
concept Record = requires(const T* p, Writer& w, const T& r, const Graph& g, const Object& o, T& m) {
    { engineNrbfSchema(p) } -> std::same_as<const ClassSchema&>;
    engineNrbfWrite(w, r, std::int32_t{});
    engineNrbfRead(g, o, m);
};

template <class T>
struct Field;

template <>
struct Field<bool> {
    static constexpr MemberType type = MemberType::Bool;
    static const ClassSchema* record() { return nullptr; }
    static void write(Writer& w, bool v) { w.boolean(v); }
    static void read(const Graph&, const Value& v, bool& field) {
        if (v.kind == Value::Kind::Bool) field = v.boolean;
    }
};

template <>
struct Field<int> {
    static constexpr MemberType type = MemberType::Int32;
    static const ClassSchema* record() { return nullptr; }
    static void write(Writer& w, int v) { w.int32(v); }
    static void read(const Graph&, const Value& v, int& field) {
        if (v.kind == Value::Kind::Int) field = static_cast<int>(v.integer);
    }
};

template <>
struct Field<long long> {
    static constexpr MemberType type = MemberType::Int64;
    static const ClassSchema* record() { return nullptr; }
    static void write(Writer& w, long long v) { w.int64(v); }
    static void read(const Graph&, const Value& v, long long& field) {
        if (v.kind == Value::Kind::Int) field = v.integer;
    }
};

template <>
struct Field<float> {
    static constexpr MemberType type = MemberType::Float;
    static const ClassSchema* record() { return nullptr; }
    static void write(Writer& w, float v) { w.float32(v); }
    static void read(const Graph&, const Value& v, float& field) {
        if (v.kind == Value::Kind::Float) field = static_cast<float>(v.number);
    }
};

template <>
struct Field<double> {
    static constexpr MemberType type = MemberType::Double;
    static const ClassSchema* record() { return nullptr; }
    static void write(Writer& w, double v) { w.float64(v); }
    static void read(const Graph&, const Value& v, double& field) {
        if (v.kind == Value::Kind::Float) field = v.number;
    }
};

template <>
struct Field<std::string> {
    static constexpr MemberType type = MemberType::String;
    static const ClassSchema* record() { return nullptr; }
    static void write(Writer& w, const std::string& v) { w.stringRecord(v); }
    static void read(const Graph& g, const Value& v, std::string& field) {
        if (auto s = g.stringOf(v)) field = std::move(*s);
    }
};

template <>
struct Field<std::vector<std::string>> {
    static constexpr MemberType type = MemberType::StringArray;
    static const ClassSchema* record() { return nullptr; }
    static void write(Writer& w, const std::vector<std::string>& v) {
        const std::int32_t id = w.newId();
        w.reference(id);
        w.later([&v, id](Writer& out) { out.stringArray(id, v); });
    }
    static void read(const Graph& g, const Value& v, std::vector<std::string>& field) {
        if (v.kind != Value::Kind::Reference) return;
        const Object* array = g.find(v.reference);
        if (!array || array->kind != Object::Kind::StringArray) return;
        std::vector<std::string> items;
        items.reserve(array->values.size());
        for (const Value& element : array->values) items.push_back(g.stringOf(element).value_or(std::string()));
        field = std::move(items);
    }
};

template <Record T>
struct Field<T> {
    static constexpr MemberType type = MemberType::Record;
    static const ClassSchema* record() { return &engineNrbfSchema(static_cast<const T*>(nullptr)); }
    static void write(Writer& w, const T& v) {
        const std::int32_t id = w.newId();
        w.reference(id);
        w.later([&v, id](Writer& out) { engineNrbfWrite(out, v, id); });
    }
    static void read(const Graph& g, const Value& v, T& field) {
        if (v.kind != Value::Kind::Reference) return;
        const Object* object = g.find(v.reference);
        if (object && object->kind == Object::Kind::Record && object->schema == record())
            engineNrbfRead(g, *object, field);
    }
};

template <Record T>
struct Field<std::vector<T>> {
    static constexpr MemberType type = MemberType::RecordArray;
    static const ClassSchema* record() { return &engineNrbfSchema(static_cast<const T*>(nullptr)); }
    static void write(Writer& w, const std::vector<T>& v) {
        const std::int32_t id = w.newId();
        w.reference(id);
        w.later([&v, id](Writer& out) {
            out.recordArrayHeader(*record(), id, v.size());
            for (const T& element : v) Field<T>::write(out, element);
        });
    }
    static void read(const Graph& g, const Value& v, std::vector<T>& field) {
        if (v.kind != Value::Kind::Reference) return;
        const Object* array = g.find(v.reference);
        if (!array || array->kind != Object::Kind::RecordArray || array->schema != record()) return;
        std::vector<T> items(array->values.size());
        for (std::size_t i = 0; i < items.size(); ++i) Field<T>::read(g, array->values[i], items[i]);
        field = std::move(items);
    }
};

template <class T>
struct Field<std::optional<T>> {
    static constexpr MemberType type = Field<T>::type;
    static const ClassSchema* record() { return Field<T>::record(); }
    static void write(Writer& w, const std::optional<T>& v) {
        if (v)
            Field<T>::write(w, *v);
        else
            w.null();
    }
    static void read(const Graph& g, const Value& v, std::optional<T>& field) {
        if (v.kind == Value::Kind::Null) {
            field.reset();
            return;
        }
        T value{};
        Field<T>::read(g, v, value);
        field = std::move(value);
    }
};

template <class T>
void addMember(ClassSchema& schema, const char* name) {
    schema.members.push_back(MemberSchema{name, Field<T>::type, Field<T>::record()});
}

// ---- whole graphs ------------------------------------------------------------------------------

template <Record T>
std::vector<std::uint8_t> write(const T& record) {
    Writer writer;
    return writer.finish([&record](Writer& w, std::int32_t rootId) { engineNrbfWrite(w, record, rootId); });
}

// A null root reads as ok with no value.
template <Record T>
struct Result {
    bool ok = false;
    std::optional<T> value;
    ErrorKind kind = ErrorKind::None;
    std::string error;
};

template <Record T>
Result<T> read(std::span<const std::uint8_t> bytes) {
    Result<T> result;
    Graph graph;
    const ClassSchema& schema = engineNrbfSchema(static_cast<const T*>(nullptr));
    const ParseResult parsed = parse(bytes, &schema, graph);
    if (!parsed.ok()) {
        result.kind = parsed.kind;
        result.error = parsed.error;
        return result;
    }
    result.ok = true;
    if (graph.root.kind == Value::Kind::Reference) {
        T value{};
        engineNrbfRead(graph, *graph.find(graph.root.reference), value);
        result.value = std::move(value);
    }
    return result;
}

}  // namespace engine::nrbf

// ENGINE_NRBF(Type, "Full.Class.Name", "Library", field, ...): maps a record for the object-graph
// format. Place it after the struct (and after the lines of the records it holds), at namespace
// scope in the struct's own namespace. Up to 64 fields (ENGINE_JSON's field iteration).

#define ENGINE_NRBF(Type, ClassName, LibraryName, ...)                                                   \
    inline const ::engine::nrbf::ClassSchema& engineNrbfSchema(const Type*) {                            \
        static const ::engine::nrbf::ClassSchema schema = [] {                                           \
            ::engine::nrbf::ClassSchema s{ClassName, LibraryName, {}};                                   \
            using EngineNrbfType = Type;                                                                 \
            ENGINE_JSON_FOR_EACH(ENGINE_NRBF_SCHEMA_FIELD, __VA_ARGS__)                                  \
            return s;                                                                                    \
        }();                                                                                             \
        return schema;                                                                                   \
    }                                                                                                    \
    inline void engineNrbfWrite(::engine::nrbf::Writer& engineNrbfOut, const Type& engineNrbfRecord,     \
                                std::int32_t engineNrbfId) {                                             \
        engineNrbfOut.classHeader(engineNrbfSchema(&engineNrbfRecord), engineNrbfId);                    \
        ENGINE_JSON_FOR_EACH(ENGINE_NRBF_WRITE_FIELD, __VA_ARGS__)                                       \
    }                                                                                                    \
    inline void engineNrbfRead(const ::engine::nrbf::Graph& engineNrbfGraph,                             \
                               const ::engine::nrbf::Object& engineNrbfObject, Type& engineNrbfRecord) { \
        std::size_t engineNrbfIndex = 0;                                                                 \
        ENGINE_JSON_FOR_EACH(ENGINE_NRBF_READ_FIELD, __VA_ARGS__)                                        \
        (void)engineNrbfIndex;                                                                           \
    }

#define ENGINE_NRBF_SCHEMA_FIELD(field) \
    ::engine::nrbf::addMember<decltype(std::declval<EngineNrbfType&>().field)>(s, #field);
#define ENGINE_NRBF_WRITE_FIELD(field)                                                                 \
    ::engine::nrbf::Field<std::remove_cvref_t<decltype(engineNrbfRecord.field)>>::write(engineNrbfOut, \
                                                                                        engineNrbfRecord.field);
#define ENGINE_NRBF_READ_FIELD(field)                                                           \
    if (engineNrbfIndex < engineNrbfObject.values.size())                                       \
        ::engine::nrbf::Field<std::remove_cvref_t<decltype(engineNrbfRecord.field)>>::read(     \
            engineNrbfGraph, engineNrbfObject.values[engineNrbfIndex], engineNrbfRecord.field); \
    ++engineNrbfIndex;
