/*
 * Exercises JSON in three forms: records whose fields are mapped by `ENGINE_JSON`, a tree view for
 * looking things up, and a writer that builds text step by step. Bad text, or text whose top level
 * is not an object, fails a record read and leaves the target untouched; a key that is missing,
 * unknown or of the wrong type is passed over and the read still succeeds. View lookups that find
 * nothing give a null view instead of failing, so they can be chained freely. The nesting limit
 * holds for views and records alike.
 */
#include "platform/io/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Small record used inside `Item`, both as a single field and as a vector element.
struct Sub {
    std::string label;
    float weight = 0;
};
// Maps the listed members under their own names; `Item` below nests `Sub` and relies on this
// mapping.
ENGINE_JSON(Sub, label, weight)

struct Item {
    // This default and the 7 below are neither empty nor zero, so a field left alone can be told
    // from one that was read as empty or 0.
    std::string name = "unset";
    int count = 7;
    long long big = 0;
    double ratio = 0;
    bool shown = false;
    std::vector<Sub> subs;
    Sub one;
    std::vector<std::string> tags;
    std::vector<std::vector<int>> grid;
};
ENGINE_JSON(Item, name, count, big, ratio, shown, subs, one, tags, grid)

// Forty-two fields, to show that long records map as well as short ones.
struct Wide {
    int f01 = 0, f02 = 0, f03 = 0, f04 = 0, f05 = 0, f06 = 0, f07 = 0, f08 = 0, f09 = 0, f10 = 0;
    int f11 = 0, f12 = 0, f13 = 0, f14 = 0, f15 = 0, f16 = 0, f17 = 0, f18 = 0, f19 = 0, f20 = 0;
    int f21 = 0, f22 = 0, f23 = 0, f24 = 0, f25 = 0, f26 = 0, f27 = 0, f28 = 0, f29 = 0, f30 = 0;
    int f31 = 0, f32 = 0, f33 = 0, f34 = 0, f35 = 0, f36 = 0, f37 = 0, f38 = 0, f39 = 0, f40 = 0;
    // A string between the ints, so a field of another type is mapped late in a long list too.
    std::string f41;
    int f42 = 0;
};
ENGINE_JSON(Wide, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20,
            f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41,
            f42)

TEST(JsonRecord, ReadsFieldsArraysAndNestedRecords) {
    auto r = engine::fromJson<Item>(R"({
    "name": "Lion", "count": 3, "big": 9007199254740993, "ratio": 0.25, "shown": true,
    "subs": [{"label": "a", "weight": 1.5}, {"label": "b"}],
    "one": {"label": "solo", "weight": 2},
    "tags": ["x", "y"], "grid": [[1, 2], [], [3]]
  })");
    ASSERT_TRUE(r.ok) << r.error;
    const Item& item = r.value;
    EXPECT_EQ(item.name, "Lion");
    EXPECT_EQ(item.count, 3);
    // This is 2^53 + 1, which a double cannot hold; it would come back as 9007199254740992.
    EXPECT_EQ(item.big, 9007199254740993LL);  // not squeezed through a double
    EXPECT_DOUBLE_EQ(item.ratio, 0.25);
    EXPECT_TRUE(item.shown);
    ASSERT_EQ(item.subs.size(), 2u);
    EXPECT_EQ(item.subs[0].label, "a");
    EXPECT_FLOAT_EQ(item.subs[0].weight, 1.5f);
    EXPECT_EQ(item.subs[1].label, "b");
    // The second element has no weight, so it keeps the default of a new `Sub`.
    EXPECT_FLOAT_EQ(item.subs[1].weight, 0.f);
    EXPECT_EQ(item.one.label, "solo");
    EXPECT_FLOAT_EQ(item.one.weight, 2.f);
    EXPECT_EQ(item.tags, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(item.grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
}

TEST(JsonRecord, MissingUnknownAndWrongTypedKeysLeaveFieldsAlone) {
    Item item;
    // Filled beforehand, so that clearing or replacing any of these on a type mismatch would show.
    item.subs = {{"keep", 1}};
    item.tags = {"keep"};
    item.one = {"keep", 4};
    // Every mapped key has a value of the wrong type; "extra" is unknown; "ratio" is missing.
    ASSERT_TRUE(engine::fromJsonOverwrite(R"({
    "name": 5, "count": "3", "big": 1e300, "shown": 1, "subs": {"label": "x"},
    "one": [1], "tags": "x", "grid": null, "extra": {"deep": [1, 2]}
  })",
                                          item));
    EXPECT_EQ(item.name, "unset");
    EXPECT_EQ(item.count, 7);
    // 1e300 is a number but far outside the range of `long long`, so it is treated as unusable and
    // the 0 stays.
    EXPECT_EQ(item.big, 0);
    EXPECT_FALSE(item.shown);
    EXPECT_EQ(item.subs.size(), 1u);
    EXPECT_EQ(item.one.label, "keep");
    EXPECT_EQ(item.tags, std::vector<std::string>{"keep"});
}

TEST(JsonRecord, OverwriteReplacesVectorsAndKeepsOtherFields) {
    Item item;
    item.name = "Zebra";
    item.tags = {"a", "b", "c"};
    ASSERT_TRUE(engine::fromJsonOverwrite(R"({"tags": ["z", 4, "w"], "count": 2.9})", item));
    EXPECT_EQ(item.name, "Zebra");
    EXPECT_EQ(item.count, 2);  // a fraction read into an int is truncated
    // The array replaces the vector; an element of the wrong type keeps its place, empty.
    EXPECT_EQ(item.tags, (std::vector<std::string>{"z", "", "w"}));
}

TEST(JsonRecord, IntegerOutOfRangeLeavesField) {
    Item item;
    // 3000000000 is above the largest int, 2147483647; the field keeps its default of 7 and is
    // neither wrapped nor clamped.
    ASSERT_TRUE(engine::fromJsonOverwrite(R"({"count": 3000000000})", item));
    EXPECT_EQ(item.count, 7);
    // The lowest int is still in range, so the boundary itself is accepted.
    ASSERT_TRUE(engine::fromJsonOverwrite(R"({"count": -2147483648})", item));
    EXPECT_EQ(item.count, std::numeric_limits<int>::min());
}

TEST(JsonRecord, NonObjectAndMalformedTextAreErrors) {
    // These fail for three reasons: text that is empty, cut off or has a trailing comma; valid
    // JSON whose top level is not an object; and a complete object followed by more text.
    for (const char* text :
         {"", "{", R"({"name": "a",})", "[1, 2]", "\"text\"", "42", "null", R"({"name": "a"} trailing)"}) {
        SCOPED_TRACE(text);
        auto r = engine::fromJson<Item>(text);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.value.name, "unset");

        Item untouched;
        untouched.name = "kept";
        // Two of the texts hold a readable name before the mistake. It must not reach the record,
        // so nothing may be stored until the whole text has parsed.
        EXPECT_FALSE(engine::fromJsonOverwrite(text, untouched));
        EXPECT_EQ(untouched.name, "kept");
    }
}

TEST(JsonRecord, WritesFieldsInDeclarationOrderAndReadsBack) {
    Item item;
    item.name = "Ñandú 🦜 \"quoted\"\n";
    item.count = -12;
    item.big = -9007199254740993LL;
    item.ratio = 1.0 / 3.0;
    item.shown = true;
    item.subs = {{"a", 0.1f}, {"b", 3.4028235e38f}};
    item.one = {"one", 1e-7f};
    item.tags = {"日本語", ""};
    item.grid = {{1}, {}};

    std::string text = engine::toJson(item);
    // Position 1 is right after the opening brace: the first declared field comes first, with no
    // space before it.
    EXPECT_EQ(text.find("\"name\""), 1u);
    EXPECT_LT(text.find("\"count\""), text.find("\"grid\""));
    EXPECT_NE(text.find("\"weight\":0.1}"), std::string::npos) << text;  // short float text, not 0.1000000015

    auto back = engine::fromJson<Item>(text);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value.name, item.name);
    EXPECT_EQ(back.value.count, item.count);
    EXPECT_EQ(back.value.big, item.big);
    // Compared exactly: 1.0 / 3.0 has to be written with enough digits to give the same double
    // again.
    EXPECT_EQ(back.value.ratio, item.ratio);
    EXPECT_EQ(back.value.shown, item.shown);
    ASSERT_EQ(back.value.subs.size(), 2u);
    EXPECT_EQ(back.value.subs[0].weight, 0.1f);
    EXPECT_EQ(back.value.subs[1].weight, 3.4028235e38f);
    EXPECT_EQ(back.value.one.weight, 1e-7f);
    EXPECT_EQ(back.value.tags, item.tags);
    EXPECT_EQ(back.value.grid, item.grid);
    // Writing the record that was read back gives the same text, so nothing is lost or reordered
    // on the way.
    EXPECT_EQ(engine::toJson(back.value), text);
}

TEST(JsonRecord, FloatsRoundTripExactly) {
    // A spread of awkward floats: every one must read back bit for bit.
    std::vector<float> values = {
        0.f, -0.f, 1.f / 3.f, 16777217.f, 1.17549435e-38f, 1.4e-45f, 123456.789f, -2.5e-12f, std::nextafter(1.f, 2.f)};
    // Covers the magnitudes between 1e-30 and 1e30 in about 68 steps; the factor 7.77 gives
    // mantissas with no short decimal form.
    for (float v = 1e-30f; v < 1e30f; v *= 7.77f) values.push_back(v);
    Sub sub;
    for (float v : values) {
        sub.weight = v;
        Sub back;
        ASSERT_TRUE(engine::fromJsonOverwrite(engine::toJson(sub), back));
        EXPECT_EQ(back.weight, v) << engine::toJson(sub);
    }
}

TEST(JsonRecord, NonFiniteFloatIsWrittenAsNull) {
    // JSON has no notation for infinity, so null stands in and the text stays valid.
    Sub sub{"x", std::numeric_limits<float>::infinity()};
    EXPECT_EQ(engine::toJson(sub), R"({"label":"x","weight":null})");
}

TEST(JsonRecord, WideRecordMapsEveryField) {
    // Sets the first field, two further ints, the string and the last field, so that a mapping
    // that stops early or shifts by one shows up.
    Wide wide;
    wide.f01 = 1;
    wide.f20 = 20;
    wide.f40 = 40;
    wide.f41 = "forty-one";
    wide.f42 = 42;
    auto back = engine::fromJson<Wide>(engine::toJson(wide));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.value.f01, 1);
    EXPECT_EQ(back.value.f20, 20);
    EXPECT_EQ(back.value.f40, 40);
    EXPECT_EQ(back.value.f41, "forty-one");
    EXPECT_EQ(back.value.f42, 42);
    // Counts the members written, which also catches a dropped field among those not compared
    // above.
    EXPECT_EQ(engine::Json::parse(engine::toJson(wide)).size(), 42u);
}

TEST(JsonView, LookupByKeyAndPositionInNestedDocument) {
    auto doc = engine::Json::parse(R"({
    "zoo": {"name": "City", "animals": [
      {"kind": "lion", "legs": 4},
      {"kind": "parrot", "legs": 2, "words": ["hello", "bye"]}
    ]},
    "alpha": 1
  })");
    ASSERT_TRUE(doc.isValid());
    ASSERT_TRUE(doc.isObject());
    // Members stay in document order, not sorted.
    EXPECT_EQ(doc.keys(), (std::vector<std::string>{"zoo", "alpha"}));
    EXPECT_EQ(doc.key(0), "zoo");
    // There are two members, so position 2 is past the end and gives an empty name.
    EXPECT_EQ(doc.key(2), "");
    EXPECT_EQ(doc[1].asInt(), 1);  // position in an object gives the member value

    engine::Json animals = doc["zoo"]["animals"];
    ASSERT_TRUE(animals.isArray());
    EXPECT_EQ(animals.size(), 2u);
    EXPECT_EQ(animals[0]["kind"].asString(), "lion");
    EXPECT_EQ(animals.at(1)["words"][1].asString(), "bye");
    EXPECT_EQ(animals[1].keys(), (std::vector<std::string>{"kind", "legs", "words"}));
    EXPECT_TRUE(animals[1].contains("words"));
    EXPECT_FALSE(animals[0].contains("words"));

    // Missing keys, positions past the end and lookups through the wrong type are null views.
    for (const engine::Json& missing :
         {doc["nope"], animals[2], animals[-1], doc["alpha"]["x"], doc["alpha"][0], doc["zoo"]["animals"]["kind"]}) {
        // A lookup that finds nothing is null yet still valid; being invalid is kept for text that
        // failed to parse.
        EXPECT_TRUE(missing.isValid());
        EXPECT_TRUE(missing.isNull());
        EXPECT_EQ(missing.size(), 0u);
        EXPECT_EQ(missing.asString("fb"), "fb");
    }
}

TEST(JsonView, ViewsOutliveTheDocumentTheyCameFrom) {
    // Declared outside the block so that it is still in use after `doc` is destroyed. A view
    // therefore has to keep the data it reads alive by itself.
    engine::Json words;
    {
        auto doc = engine::Json::parse(R"({"a": {"words": ["one", "two"]}})");
        words = doc["a"]["words"];
    }
    EXPECT_EQ(words[1].asString(), "two");
    EXPECT_EQ(words.dump(), R"(["one","two"])");
}

TEST(JsonView, Conversions) {
    auto doc = engine::Json::parse(
        R"({"i": 42, "neg": -3, "f": 2.75, "b": true, "s": "text", "n": null, "big": 1e20,
          "u": 18446744073709551615, "o": {}, "a": []})");
    // One row per JSON value, with the result expected from each conversion. 2.75 truncates to 2
    // as an integer. 1e20 and 18446744073709551615 exceed `long long`, so both integer reads give
    // the fallback, while the double and string reads still work. A bool is not read as a number,
    // nor a number as a bool; null, objects and arrays have no string form here.
    struct Case {
        const char* key;
        std::string asString;
        int asInt;
        long long asInt64;
        double asDouble;
        bool asBool;
    };
    // Fallbacks: "fb", -1, -1, -1.0, false (true for asBool is checked separately).
    const Case cases[] = {
        {"i", "42", 42, 42, 42.0, false},      {"neg", "-3", -3, -3, -3.0, false},
        {"f", "2.75", 2, 2, 2.75, false},      {"b", "true", -1, -1, -1.0, true},
        {"s", "text", -1, -1, -1.0, false},    {"n", "fb", -1, -1, -1.0, false},
        {"big", "1e+20", -1, -1, 1e20, false}, {"u", "18446744073709551615", -1, -1, 18446744073709551615.0, false},
        {"o", "fb", -1, -1, -1.0, false},      {"a", "fb", -1, -1, -1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::Json v = doc[c.key];
        EXPECT_EQ(v.asString("fb"), c.asString);
        EXPECT_EQ(v.asInt(-1), c.asInt);
        EXPECT_EQ(v.asInt64(-1), c.asInt64);
        EXPECT_DOUBLE_EQ(v.asDouble(-1), c.asDouble);
        // Expected to equal the double result narrowed to float, fallback included.
        EXPECT_FLOAT_EQ(v.asFloat(-1), static_cast<float>(c.asDouble));
        EXPECT_EQ(v.asBool(false), c.asBool);
    }
    EXPECT_TRUE(doc["s"].asBool(true));  // a string is not a bool: the fallback comes back
    EXPECT_TRUE(doc["i"].isNumber());
    EXPECT_TRUE(doc["b"].isBool());
    EXPECT_TRUE(doc["s"].isString());
    EXPECT_TRUE(doc["n"].isNull());
    EXPECT_FALSE(doc["n"].isObject());
}

TEST(JsonView, MalformedTextIsInvalidWithAReason) {
    std::string error;
    auto doc = engine::Json::parse(R"({"a": [1, 2,]})", &error);
    EXPECT_FALSE(doc.isValid());
    EXPECT_TRUE(doc.isNull());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(doc["a"].isValid());  // views of a failed parse stay invalid

    // `error` still holds the message from the failed parse; a successful parse has to clear it.
    auto ok = engine::Json::parse("[]", &error);
    EXPECT_TRUE(ok.isValid());
    EXPECT_TRUE(error.empty());
    // A default view is a valid null, unlike the invalid null of a failed parse.
    EXPECT_TRUE(engine::Json().isValid());
    EXPECT_TRUE(engine::Json().isNull());
}

TEST(JsonView, UnicodeEscapesAndRawUtf8) {
    auto doc = engine::Json::parse(R"({"e": "caf\u00e9 \ud83e\udd81", "raw": "ライオン", "ع": 1})");
    ASSERT_TRUE(doc.isValid());
    EXPECT_EQ(doc["e"].asString(), "café 🦁");
    EXPECT_EQ(doc["raw"].asString(), "ライオン");
    EXPECT_EQ(doc["ع"].asInt(), 1);
    EXPECT_EQ(doc.dump(), R"({"e":"café 🦁","raw":"ライオン","ع":1})");  // UTF-8 kept, not escaped

    std::string error;
    EXPECT_FALSE(engine::Json::parse("\"\xff\xfe\"", &error).isValid());  // not UTF-8
    EXPECT_FALSE(engine::Json::parse(R"("\ud83e")", &error).isValid());   // lone surrogate
}

TEST(JsonWriter, BuildsDocumentsAndToleratesBrokenText) {
    // The calls mirror the document: in an object each `key` is followed by one value, array or
    // object, while array elements have no key. Commas are left to the writer.
    engine::JsonWriter w;
    w.beginObject();
    w.key("list");
    w.beginArray();
    w.value(1);
    w.value("two");
    w.value(std::string("three"));
    w.null();
    w.beginObject();
    w.key("deep");
    w.value(false);
    w.endObject();
    w.endArray();
    w.key("bad");
    // The byte 0xFF never occurs in UTF-8. It is written as U+FFFD, the bytes EF BF BD below, so
    // the output remains valid text.
    w.value(std::string_view("\xff ok"));
    w.key("d");
    w.value(0.5);
    w.endObject();
    EXPECT_EQ(w.str(), "{\"list\":[1,\"two\",\"three\",null,{\"deep\":false}],\"bad\":\"\xEF\xBF\xBD ok\",\"d\":0.5}");
    // With nothing written, the result is still a complete JSON document.
    EXPECT_EQ(engine::JsonWriter().str(), "null");
}

}  // namespace

namespace {

// Wraps a single 1 in `depth` layers: a depth of 2 with brackets gives [[1]]. `open` may carry a
// key, which nests objects instead of arrays.
std::string nested(std::size_t depth, const std::string& open, const std::string& close) {
    std::string text;
    // The exact final length, so the long cases build without reallocating.
    text.reserve(depth * (open.size() + close.size()) + 1);
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

}  // namespace

TEST(JsonLimits, DeepNestingAndLongTextAreParseErrors) {
    struct Case {
        std::string text;
        engine::JsonLimits limits;
        bool valid;
        const char* reason;
    };
    // At most 4 levels and 64 bytes. In the cases below, brackets around 60 spaces make 62 bytes
    // and pass, while 63 spaces make 65 and fail. Depth is inclusive: 256 levels pass by default
    // and 257 do not.
    const engine::JsonLimits small{4, 64};
    const Case cases[] = {
        {nested(256, "[", "]"), {}, true, ""},
        {nested(257, "[", "]"), {}, false, "deeper than 256"},
        {nested(50'000, "[", "]"), {}, false, "deeper than 256"},  // about 100 KB
        {nested(50'000, R"({"a":)", "}"), {}, false, "deeper than 256"},
        {nested(4, "[", "]"), small, true, ""},
        {nested(5, R"({"k":)", "}"), small, false, "deeper than 4"},
        {"[" + std::string(60, ' ') + "]", small, true, ""},
        {"[" + std::string(63, ' ') + "]", small, false, "over the limit of 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + " (" + std::to_string(c.text.size()) + " bytes)");
        std::string error;
        const engine::Json doc = engine::Json::parse(c.text, &error, c.limits);
        EXPECT_EQ(doc.isValid(), c.valid);
        // Valid cases have an empty reason, which is found in any string, so this line only
        // constrains the failing ones.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Records take the same path: a deep answer is a failed read, not a crash.
    const engine::JsonResult<Sub> record = engine::fromJson<Sub>(R"({"label":)" + nested(50'000, "[", "]") + "}");
    // An array under `label` would by itself be a wrong type and leave the read successful, so
    // this failure comes from the depth.
    EXPECT_FALSE(record.ok);
    EXPECT_NE(record.error.find("deeper"), std::string::npos) << record.error;
}

namespace {

// Every field is optional, so a reader can tell a key that was not given from one given as empty
// or zero.
struct Optionals {
    std::optional<std::string> name;
    std::optional<std::vector<int>> list;
    std::optional<int> count;
};
ENGINE_JSON(Optionals, name, list, count)

TEST(JsonRecord, OptionalFieldsTellAbsentFromEmpty) {
    struct Case {
        const char* json;
        // Whether each field is expected to hold a value after reading `json`.
        bool name, list, count;
    };
    // An absent key, a null and a value of the wrong type all leave the field without a value; an
    // empty string, an empty array and 0 are values.
    for (const Case& c : std::vector<Case>{
             {R"({})", false, false, false},
             {R"({"name": null, "list": null, "count": null})", false, false, false},
             {R"({"name": "", "list": [], "count": 0})", true, true, true},
             {R"({"name": 5, "list": {}, "count": "x"})", false, false, false},
         }) {
        SCOPED_TRACE(c.json);
        auto r = engine::fromJson<Optionals>(c.json);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.value.name.has_value(), c.name);
        EXPECT_EQ(r.value.list.has_value(), c.list);
        EXPECT_EQ(r.value.count.has_value(), c.count);
    }
    Optionals o;
    o.list = std::vector<int>{};
    // An absent field is written as null and an empty list as []. Since null reads back as absent,
    // the difference survives writing and reading.
    EXPECT_EQ(engine::toJson(o), R"({"name":null,"list":[],"count":null})");
}

}  // namespace
