#pragma once

// JSON documents for the engine: a read-only view with lookup by key and position, a writer, and
// the field-by-name mapping of plain records (one ENGINE_JSON line per record).
//
// This header is included by many app headers, so it stays free of the JSON library itself; the
// record mapping below is written only against Json and JsonWriter.

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Bounds of one parse. Text from outside (downloads, answers, stored files) may be built to exhaust
// the stack or memory; beyond these it is a parse error like any other malformed text.
struct JsonLimits {
    std::size_t maxDepth = 256;        // nested arrays and objects
    std::size_t maxBytes = 16u << 20;  // length of the text
};

// A read-only view of one value inside a parsed JSON document. Views share ownership of the whole
// document, so a member or element view stays usable after the view it came from is gone.
// Objects keep their members in document order.
class Json {
public:
    Json();  // null

    // Malformed text, or text beyond the limits, gives a view with isValid() false (and null), with
    // the reason in *error.
    static Json parse(std::string_view text, std::string* error = nullptr, const JsonLimits& limits = {});

    // False only for the result of a failed parse and the views taken from it.
    bool isValid() const;
    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;

    // Member by name; a missing member (or a view that is not an object) gives a null view.
    Json operator[](std::string_view key) const;
    Json operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    Json operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    // Element of an array, or the index-th member value of an object; out of range gives a null view.
    Json operator[](std::size_t index) const;
    Json operator[](int index) const;
    Json at(std::size_t index) const;
    bool contains(std::string_view key) const;

    // Elements of an array or members of an object, 0 for anything else.
    std::size_t size() const;
    std::vector<std::string> keys() const;     // member names in document order
    std::string key(std::size_t index) const;  // index-th member name, "" when out of range

    // Conversions give the fallback when the value does not fit the type. Numbers convert between
    // each other (a fraction is truncated towards zero for the integer forms, an integer out of range
    // gives the fallback); asString renders numbers and bools as text.
    std::string asString(std::string_view fallback = "") const;
    int asInt(int fallback = 0) const;
    long long asInt64(long long fallback = 0) const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const;
    bool asBool(bool fallback = false) const;

    std::string dump() const;  // compact text ("null" for a null view)

private:
    Json(std::shared_ptr<const void> root, bool isValid);
    Json child(const void* node) const;

    // Points at one value of the document and owns the whole document (an aliasing pointer).
    std::shared_ptr<const void> node;
    bool valid = true;
};

// Builds a document step by step: begin/end objects and arrays, name a member with key() before
// its value. A value outside any container becomes the whole document.
class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(JsonWriter&&) noexcept;
    JsonWriter& operator=(JsonWriter&&) noexcept;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void value(bool v);
    void value(int v);
    void value(long v);
    void value(long long v);
    void value(float v);   // written with the fewest digits that read back as the same float
    void value(double v);  // non-finite numbers are written as null
    void value(std::string_view v);
    void value(const char* v) { value(std::string_view(v)); }
    void value(const std::string& v) { value(std::string_view(v)); }
    void null();

    std::string str() const;  // compact text

private:
    struct State;
    std::unique_ptr<State> state;
};

template <class T>
struct JsonResult {
    bool ok = false;
    T value{};
    std::string error;
};

// ---- record mapping ------------------------------------------------------------------------

// A record type mapped with ENGINE_JSON (the two functions are found by argument-dependent lookup).
template <class T>
concept JsonRecord = requires(const Json& in, T& record, JsonWriter& out, const T& constRecord) {
    engineJsonRead(in, record);
    engineJsonWrite(out, constRecord);
};

// Reading leaves the field as it was when the value has the wrong type (or does not fit).
inline void jsonRead(const Json& in, bool& field) {
    if (in.isBool()) field = in.asBool(field);
}
inline void jsonRead(const Json& in, int& field) {
    if (in.isNumber()) field = in.asInt(field);
}
inline void jsonRead(const Json& in, long& field) {
    if (!in.isNumber()) return;
    long long v = in.asInt64(field);
    if (v >= std::numeric_limits<long>::min() && v <= std::numeric_limits<long>::max()) field = static_cast<long>(v);
}
inline void jsonRead(const Json& in, long long& field) {
    if (in.isNumber()) field = in.asInt64(field);
}
inline void jsonRead(const Json& in, float& field) {
    if (in.isNumber()) field = in.asFloat(field);
}
inline void jsonRead(const Json& in, double& field) {
    if (in.isNumber()) field = in.asDouble(field);
}
inline void jsonRead(const Json& in, std::string& field) {
    if (in.isString()) field = in.asString(field);
}
template <JsonRecord T>
void jsonRead(const Json& in, T& field) {
    if (in.isObject()) engineJsonRead(in, field);
}
// An array replaces the whole vector; an element of the wrong type keeps its place with a
// default value.
template <class T>
void jsonRead(const Json& in, std::vector<T>& field) {
    if (!in.isArray()) return;
    std::vector<T> out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        T element{};
        jsonRead(in[i], element);
        out.push_back(std::move(element));
    }
    field = std::move(out);
}

// An optional field tells an absent (or null) value from an empty one: it is set only when the
// value is there and has the field's type, and written as null when it holds nothing.
template <class T>
bool jsonFits(const Json& in) {
    if constexpr (std::is_same_v<T, bool>)
        return in.isBool();
    else if constexpr (std::is_arithmetic_v<T>)
        return in.isNumber();
    else if constexpr (std::is_same_v<T, std::string>)
        return in.isString();
    else if constexpr (JsonRecord<T>)
        return in.isObject();
    else
        return in.isArray();
}
template <class T>
void jsonRead(const Json& in, std::optional<T>& field) {
    if (!jsonFits<T>(in)) return;
    T value{};
    jsonRead(in, value);
    field = std::move(value);
}

inline void jsonWrite(JsonWriter& out, bool v) { out.value(v); }
inline void jsonWrite(JsonWriter& out, int v) { out.value(v); }
inline void jsonWrite(JsonWriter& out, long v) { out.value(v); }
inline void jsonWrite(JsonWriter& out, long long v) { out.value(v); }
inline void jsonWrite(JsonWriter& out, float v) { out.value(v); }
inline void jsonWrite(JsonWriter& out, double v) { out.value(v); }
inline void jsonWrite(JsonWriter& out, const std::string& v) { out.value(v); }
template <JsonRecord T>
void jsonWrite(JsonWriter& out, const T& v) {
    engineJsonWrite(out, v);
}
template <class T>
void jsonWrite(JsonWriter& out, const std::optional<T>& v);
template <class T>
void jsonWrite(JsonWriter& out, const std::vector<T>& v) {
    out.beginArray();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const T& element = v[i];
        jsonWrite(out, element);
    }
    out.endArray();
}

template <class T>
void jsonWrite(JsonWriter& out, const std::optional<T>& v) {
    if (v)
        jsonWrite(out, *v);
    else
        out.null();
}

// Parses text that must hold an object: missing keys leave fields as they were, unknown keys are
// ignored.
template <JsonRecord T>
JsonResult<T> fromJson(std::string_view text) {
    JsonResult<T> result;
    Json document = Json::parse(text, &result.error);
    if (!document.isValid()) return result;
    if (!document.isObject()) {
        result.error = "expected a JSON object";
        return result;
    }
    engineJsonRead(document, result.value);
    result.ok = true;
    return result;
}

// Fills an existing record; on malformed text or a non-object the record is left untouched.
template <JsonRecord T>
bool fromJsonOverwrite(std::string_view text, T& into) {
    Json document = Json::parse(text);
    if (!document.isObject()) return false;
    engineJsonRead(document, into);
    return true;
}

// Fields in declaration order.
template <JsonRecord T>
std::string toJson(const T& record) {
    JsonWriter out;
    engineJsonWrite(out, record);
    return out.str();
}

}  // namespace engine

// ENGINE_JSON(Type, field, ...): maps a record by field name. Place it after the struct, at
// namespace scope in the struct's own namespace. Up to 64 fields.
#define ENGINE_JSON(Type, ...)                                                                       \
    inline void engineJsonRead(const ::engine::Json& engineJsonIn, Type& engineJsonRecord) {         \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_READ_FIELD, __VA_ARGS__)                                    \
    }                                                                                                \
    inline void engineJsonWrite(::engine::JsonWriter& engineJsonOut, const Type& engineJsonRecord) { \
        engineJsonOut.beginObject();                                                                 \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_WRITE_FIELD, __VA_ARGS__)                                   \
        engineJsonOut.endObject();                                                                   \
    }

#define ENGINE_JSON_READ_FIELD(field) ::engine::jsonRead(engineJsonIn[#field], engineJsonRecord.field);
#define ENGINE_JSON_WRITE_FIELD(field) \
    engineJsonOut.key(#field);         \
    ::engine::jsonWrite(engineJsonOut, engineJsonRecord.field);

// ENGINE_JSON_FOR_EACH(m, a, b, ...) expands to m(a) m(b) ...: picks the FE_n that matches the count.
#define ENGINE_JSON_EXPAND(x) x
#define ENGINE_JSON_FE_1(m, a) m(a)
#define ENGINE_JSON_FE_2(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_1(m, __VA_ARGS__))
#define ENGINE_JSON_FE_3(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_2(m, __VA_ARGS__))
#define ENGINE_JSON_FE_4(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_3(m, __VA_ARGS__))
#define ENGINE_JSON_FE_5(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_4(m, __VA_ARGS__))
#define ENGINE_JSON_FE_6(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_5(m, __VA_ARGS__))
#define ENGINE_JSON_FE_7(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_6(m, __VA_ARGS__))
#define ENGINE_JSON_FE_8(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_7(m, __VA_ARGS__))
#define ENGINE_JSON_FE_9(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_8(m, __VA_ARGS__))
#define ENGINE_JSON_FE_10(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_9(m, __VA_ARGS__))
#define ENGINE_JSON_FE_11(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_10(m, __VA_ARGS__))
#define ENGINE_JSON_FE_12(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_11(m, __VA_ARGS__))
#define ENGINE_JSON_FE_13(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_12(m, __VA_ARGS__))
#define ENGINE_JSON_FE_14(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_13(m, __VA_ARGS__))
#define ENGINE_JSON_FE_15(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_14(m, __VA_ARGS__))
#define ENGINE_JSON_FE_16(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_15(m, __VA_ARGS__))
#define ENGINE_JSON_FE_17(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_16(m, __VA_ARGS__))
#define ENGINE_JSON_FE_18(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_17(m, __VA_ARGS__))
#define ENGINE_JSON_FE_19(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_18(m, __VA_ARGS__))
#define ENGINE_JSON_FE_20(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_19(m, __VA_ARGS__))
#define ENGINE_JSON_FE_21(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_20(m, __VA_ARGS__))
#define ENGINE_JSON_FE_22(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_21(m, __VA_ARGS__))
#define ENGINE_JSON_FE_23(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_22(m, __VA_ARGS__))
#define ENGINE_JSON_FE_24(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_23(m, __VA_ARGS__))
#define ENGINE_JSON_FE_25(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_24(m, __VA_ARGS__))
#define ENGINE_JSON_FE_26(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_25(m, __VA_ARGS__))
#define ENGINE_JSON_FE_27(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_26(m, __VA_ARGS__))
#define ENGINE_JSON_FE_28(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_27(m, __VA_ARGS__))
#define ENGINE_JSON_FE_29(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_28(m, __VA_ARGS__))
#define ENGINE_JSON_FE_30(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_29(m, __VA_ARGS__))
#define ENGINE_JSON_FE_31(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_30(m, __VA_ARGS__))
#define ENGINE_JSON_FE_32(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_31(m, __VA_ARGS__))
#define ENGINE_JSON_FE_33(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_32(m, __VA_ARGS__))
#define ENGINE_JSON_FE_34(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_33(m, __VA_ARGS__))
#define ENGINE_JSON_FE_35(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_34(m, __VA_ARGS__))
#define ENGINE_JSON_FE_36(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_35(m, __VA_ARGS__))
#define ENGINE_JSON_FE_37(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_36(m, __VA_ARGS__))
#define ENGINE_JSON_FE_38(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_37(m, __VA_ARGS__))
#define ENGINE_JSON_FE_39(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_38(m, __VA_ARGS__))
#define ENGINE_JSON_FE_40(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_39(m, __VA_ARGS__))
#define ENGINE_JSON_FE_41(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_40(m, __VA_ARGS__))
#define ENGINE_JSON_FE_42(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_41(m, __VA_ARGS__))
#define ENGINE_JSON_FE_43(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_42(m, __VA_ARGS__))
#define ENGINE_JSON_FE_44(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_43(m, __VA_ARGS__))
#define ENGINE_JSON_FE_45(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_44(m, __VA_ARGS__))
#define ENGINE_JSON_FE_46(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_45(m, __VA_ARGS__))
#define ENGINE_JSON_FE_47(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_46(m, __VA_ARGS__))
#define ENGINE_JSON_FE_48(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_47(m, __VA_ARGS__))
#define ENGINE_JSON_FE_49(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_48(m, __VA_ARGS__))
#define ENGINE_JSON_FE_50(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_49(m, __VA_ARGS__))
#define ENGINE_JSON_FE_51(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_50(m, __VA_ARGS__))
#define ENGINE_JSON_FE_52(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_51(m, __VA_ARGS__))
#define ENGINE_JSON_FE_53(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_52(m, __VA_ARGS__))
#define ENGINE_JSON_FE_54(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_53(m, __VA_ARGS__))
#define ENGINE_JSON_FE_55(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_54(m, __VA_ARGS__))
#define ENGINE_JSON_FE_56(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_55(m, __VA_ARGS__))
#define ENGINE_JSON_FE_57(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_56(m, __VA_ARGS__))
#define ENGINE_JSON_FE_58(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_57(m, __VA_ARGS__))
#define ENGINE_JSON_FE_59(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_58(m, __VA_ARGS__))
#define ENGINE_JSON_FE_60(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_59(m, __VA_ARGS__))
#define ENGINE_JSON_FE_61(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_60(m, __VA_ARGS__))
#define ENGINE_JSON_FE_62(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_61(m, __VA_ARGS__))
#define ENGINE_JSON_FE_63(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_62(m, __VA_ARGS__))
#define ENGINE_JSON_FE_64(m, a, ...) m(a) ENGINE_JSON_EXPAND(ENGINE_JSON_FE_63(m, __VA_ARGS__))
#define ENGINE_JSON_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                         _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38,  \
                         _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56,  \
                         _57, _58, _59, _60, _61, _62, _63, _64, N, ...)                                            \
    N
#define ENGINE_JSON_FOR_EACH(m, ...)                                                                                \
    ENGINE_JSON_EXPAND(ENGINE_JSON_PICK(                                                                            \
        __VA_ARGS__, ENGINE_JSON_FE_64, ENGINE_JSON_FE_63, ENGINE_JSON_FE_62, ENGINE_JSON_FE_61, ENGINE_JSON_FE_60, \
        ENGINE_JSON_FE_59, ENGINE_JSON_FE_58, ENGINE_JSON_FE_57, ENGINE_JSON_FE_56, ENGINE_JSON_FE_55,              \
        ENGINE_JSON_FE_54, ENGINE_JSON_FE_53, ENGINE_JSON_FE_52, ENGINE_JSON_FE_51, ENGINE_JSON_FE_50,              \
        ENGINE_JSON_FE_49, ENGINE_JSON_FE_48, ENGINE_JSON_FE_47, ENGINE_JSON_FE_46, ENGINE_JSON_FE_45,              \
        ENGINE_JSON_FE_44, ENGINE_JSON_FE_43, ENGINE_JSON_FE_42, ENGINE_JSON_FE_41, ENGINE_JSON_FE_40,              \
        ENGINE_JSON_FE_39, ENGINE_JSON_FE_38, ENGINE_JSON_FE_37, ENGINE_JSON_FE_36, ENGINE_JSON_FE_35,              \
        ENGINE_JSON_FE_34, ENGINE_JSON_FE_33, ENGINE_JSON_FE_32, ENGINE_JSON_FE_31, ENGINE_JSON_FE_30,              \
        ENGINE_JSON_FE_29, ENGINE_JSON_FE_28, ENGINE_JSON_FE_27, ENGINE_JSON_FE_26, ENGINE_JSON_FE_25,              \
        ENGINE_JSON_FE_24, ENGINE_JSON_FE_23, ENGINE_JSON_FE_22, ENGINE_JSON_FE_21, ENGINE_JSON_FE_20,              \
        ENGINE_JSON_FE_19, ENGINE_JSON_FE_18, ENGINE_JSON_FE_17, ENGINE_JSON_FE_16, ENGINE_JSON_FE_15,              \
        ENGINE_JSON_FE_14, ENGINE_JSON_FE_13, ENGINE_JSON_FE_12, ENGINE_JSON_FE_11, ENGINE_JSON_FE_10,              \
        ENGINE_JSON_FE_9, ENGINE_JSON_FE_8, ENGINE_JSON_FE_7, ENGINE_JSON_FE_6, ENGINE_JSON_FE_5, ENGINE_JSON_FE_4, \
        ENGINE_JSON_FE_3, ENGINE_JSON_FE_2, ENGINE_JSON_FE_1)(m, __VA_ARGS__))
