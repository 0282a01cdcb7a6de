#include "platform/io/Nrbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Tag {
    std::string label;
    double weight = 0;
};
ENGINE_NRBF(Tag, "Test.Tag", "TestLib", label, weight)

struct Note {
    std::optional<std::string> title;
    std::optional<std::string> body;
    int count = 0;
    long long big = 0;
    float ratio = 0;
    bool done = false;
    std::optional<std::vector<std::string>> lines;
    std::vector<Tag> tags;
    std::optional<Tag> main;
    std::optional<std::vector<Tag>> extra;
};
ENGINE_NRBF(Note, "Test.Note", "TestLib", title, body, count, big, ratio, done, lines, tags, main, extra)

struct Other {
    int count = 0;
};
ENGINE_NRBF(Other, "Test.Other", "TestLib", count)

// A class of the same name with another member list.
struct NoteLookalike {
    std::optional<std::string> title;
};
ENGINE_NRBF(NoteLookalike, "Test.Note", "TestLib", title)

using Bytes = std::vector<std::uint8_t>;

Note sample() {
    Note n;
    n.title = "Lion";
    n.body = "";  // empty, not absent
    n.count = -7;
    n.big = 1LL << 40;
    n.ratio = 0.25f;
    n.done = true;
    n.lines = std::vector<std::string>{"a", "", "ü"};
    n.tags = {{"x", 1.5}, {"y", -2}};
    n.main = Tag{"m", 3};
    return n;
}

void expectSame(const Note& a, const Note& b) {
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.body, b.body);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.big, b.big);
    EXPECT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(a.done, b.done);
    EXPECT_EQ(a.lines, b.lines);
    ASSERT_EQ(a.tags.size(), b.tags.size());
    for (std::size_t i = 0; i < a.tags.size(); ++i) {
        EXPECT_EQ(a.tags[i].label, b.tags[i].label);
        EXPECT_EQ(a.tags[i].weight, b.tags[i].weight);
    }
    ASSERT_EQ(a.main.has_value(), b.main.has_value());
    if (a.main) {
        EXPECT_EQ(a.main->label, b.main->label);
    }
    EXPECT_EQ(a.extra.has_value(), b.extra.has_value());
}

TEST(Nrbf, RoundTripKeepsEveryFieldAndAbsentApartFromEmpty) {
    const Note original = sample();
    const Bytes bytes = engine::nrbf::write(original);
    auto back = engine::nrbf::read<Note>(bytes);
    ASSERT_TRUE(back.ok) << back.error;
    ASSERT_TRUE(back.value);
    expectSame(original, *back.value);
    EXPECT_TRUE(back.value->body.has_value());    // "" stays ""
    EXPECT_FALSE(back.value->extra.has_value());  // absent stays absent

    Note empty;
    auto none = engine::nrbf::read<Note>(engine::nrbf::write(empty));
    ASSERT_TRUE(none.ok) << none.error;
    EXPECT_FALSE(none.value->title.has_value());
    EXPECT_FALSE(none.value->lines.has_value());
    EXPECT_TRUE(none.value->tags.empty());
}

TEST(Nrbf, WritesTheRecordLayout) {
    Note n;
    n.tags = {{"a", 1}, {"b", 2}};
    const Bytes bytes = engine::nrbf::write(n);
    // Header: record 0, root id 1, header id -1, version 1.0.
    const Bytes header{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_GT(bytes.size(), header.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 17), header);
    EXPECT_EQ(bytes[17], 12);  // the library comes first
    EXPECT_EQ(bytes.back(), 11);
    // "Test.Tag" is named by the member types of main, tags and extra, by the array's element
    // type and by one class record: the second Tag refers to the first one's (ClassWithId).
    const std::string text(bytes.begin(), bytes.end());
    int names = 0;
    for (std::size_t at = text.find("Test.Tag"); at != std::string::npos; at = text.find("Test.Tag", at + 1)) ++names;
    EXPECT_EQ(names, 5);
}

// The bytes of a Note whose members are written by `members` (a hand-made graph).
Bytes handMadeNote(const std::function<void(engine::nrbf::Writer&)>& members) {
    engine::nrbf::Writer w;
    return w.finish([&members](engine::nrbf::Writer& out, std::int32_t root) {
        Note n;
        out.classHeader(engineNrbfSchema(&n), root);
        members(out);
    });
}

// `bytes` with the first occurrence of `from` replaced by `to` (of the same length).
Bytes patched(Bytes bytes, std::string_view from, std::string_view to) {
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t at = text.find(from);
    if (at == std::string::npos || from.size() != to.size()) return {};
    std::copy(to.begin(), to.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

Bytes noteTitled(const std::string& title) {
    Note n;
    n.title = title;
    return engine::nrbf::write(n);
}

TEST(Nrbf, RefusesWhatItDoesNotWriteAndSaysWhy) {
    const Bytes good = engine::nrbf::write(sample());
    struct Case {
        const char* what;
        Bytes bytes;
        engine::nrbf::ErrorKind kind;
        const char* reason;  // a part of the error text, naming the check that refused
    };
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes unknownRecord = good;
    unknownRecord.insert(unknownRecord.end() - 1, 21);
    // The string array's declared length (ArraySingleString: id, then length 1) set to `length`.
    auto arrayDeclaring = [](std::uint32_t length) {
        Note n;
        n.lines = std::vector<std::string>{"x"};
        Bytes b = engine::nrbf::write(n);
        for (std::size_t i = 0; i + 8 < b.size(); ++i)
            if (b[i] == 17 && b[i + 5] == 1) {
                for (int k = 0; k < 4; ++k)
                    b[i + 5 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(length >> (8 * k));
                return b;
            }
        return Bytes{};
    };
    // The title's inline string record: type 6, then its id; an id of 0 is no object's.
    Bytes idZero = [] {
        Bytes b = noteTitled("AB");
        const std::string text(b.begin(), b.end());
        const std::size_t at = text.find("AB");  // 6, id (4 bytes), length, "AB"
        if (at < 6 || b[at - 6] != 6) return Bytes{};
        std::fill(b.begin() + static_cast<std::ptrdiff_t>(at - 5), b.begin() + static_cast<std::ptrdiff_t>(at - 1), 0);
        return b;
    }();
    // Every member as a Note has it, main referring to an object the graph does not hold.
    Bytes dangling = handMadeNote([](engine::nrbf::Writer& out) {
        out.null();  // title
        out.null();  // body
        out.int32(0);
        out.int64(0);
        out.float32(0);
        out.boolean(false);
        out.null();          // lines
        out.null();          // tags
        out.reference(999);  // main
        out.null();          // extra
    });
    Bytes otherKind = handMadeNote([](engine::nrbf::Writer& out) {
        out.null();
        out.null();
        out.int32(0);
        out.int64(0);
        out.float32(0);
        out.boolean(false);
        out.null();
        const std::int32_t array = out.newId();
        out.reference(array);  // tags
        out.null();
        out.null();
        out.recordArrayHeader(engineNrbfSchema(static_cast<const Tag*>(nullptr)), array, 1);
        out.reference(array);  // a Tag slot holding the array itself
    });
    Bytes badBool = handMadeNote([](engine::nrbf::Writer& out) {
        out.null();
        out.null();
        out.int32(0);
        out.int64(0);
        out.float32(0);
        out.null();  // done: the byte 10 where a bool stands
        out.null();
        out.null();
        out.null();
        out.null();
    });
    Bytes prefixOverFive = [] {
        Bytes b = noteTitled("AB");
        const std::string text(b.begin(), b.end());
        const std::size_t at = text.find("AB");
        if (at == 0 || b[at - 1] != 2) return Bytes{};
        const Bytes run{0x82, 0x80, 0x80, 0x80, 0x80, 0x00};
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at - 1));
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at - 1), run.begin(), run.end());
        return b;
    }();
    const std::vector<Case> cases{
        {"empty", {}, engine::nrbf::ErrorKind::Format, "ends inside a record"},
        {"no header", Bytes(good.begin() + 1, good.end()), engine::nrbf::ErrorKind::Format, "no header record"},
        {"truncated", truncated, engine::nrbf::ErrorKind::Format, "no closing record"},
        {"bytes after the end", trailing, engine::nrbf::ErrorKind::Format, "bytes after the closing record"},
        {"unknown record type", unknownRecord, engine::nrbf::ErrorKind::Format, "record type 21"},
        {"unknown class", engine::nrbf::write(Other{}), engine::nrbf::ErrorKind::Format, "the class 'Test.Other'"},
        {"other members", engine::nrbf::write(NoteLookalike{}), engine::nrbf::ErrorKind::Format, "other members"},
        {"a lead byte without its follower",
         patched(noteTitled("AB"), "AB",
                 "\xC3"
                 "B"),
         engine::nrbf::ErrorKind::Format, "not valid UTF-8"},
        {"overlong UTF-8", patched(noteTitled("AB"), "AB", "\xC0\x80"), engine::nrbf::ErrorKind::Format,
         "not valid UTF-8"},
        {"a UTF-16 surrogate in UTF-8", patched(noteTitled("ABC"), "ABC", "\xED\xA0\x80"),
         engine::nrbf::ErrorKind::Format, "not valid UTF-8"},
        {"an array longer than the bytes left", arrayDeclaring(65536), engine::nrbf::ErrorKind::Format,
         "more array elements than bytes left"},
        {"an array over the cap", arrayDeclaring(0x7FFFFFFF), engine::nrbf::ErrorKind::Format,
         "too many array elements"},
        {"object id 0", idZero, engine::nrbf::ErrorKind::Format, "an object id of 0"},
        {"dangling reference", dangling, engine::nrbf::ErrorKind::Format, "the missing object 999"},
        {"reference of another kind", otherKind, engine::nrbf::ErrorKind::Format, "of another kind"},
        {"a bool other than 0 and 1", badBool, engine::nrbf::ErrorKind::Format, "a bool member holds 10"},
        {"a length prefix past 32 bits", prefixOverFive, engine::nrbf::ErrorKind::Format, "length is out of range"},
        {"a string root", engine::nrbf::writeString("text"), engine::nrbf::ErrorKind::Type, "holds a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty() && std::string(c.what) != "empty");
        auto r = engine::nrbf::read<Note>(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.kind, c.kind) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

TEST(Nrbf, StringsOfEveryPrefixLengthReadBack) {
    // Lengths from 128 on take a second prefix byte (7 bits each); 255 is the last of two bytes' low run.
    for (std::size_t length : {0u, 1u, 127u, 128u, 200u, 255u, 256u, 16383u, 16384u}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'q');
        auto back = engine::nrbf::read<Note>(noteTitled(text));
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.value->title, text);
    }
}

TEST(Nrbf, RefusesACycle) {
    // A class whose records hold a list of records of the same class (written by hand: a mapped
    // record cannot hold its own kind), so a graph of it can loop.
    engine::nrbf::ClassSchema node{"Test.Node", "TestLib", {}};
    node.members.push_back({"value", engine::nrbf::MemberType::Int32, nullptr});
    node.members.push_back({"children", engine::nrbf::MemberType::RecordArray, &node});
    auto graphOf = [&node](bool loop) {
        engine::nrbf::Writer w;
        return w.finish([&node, loop](engine::nrbf::Writer& out, std::int32_t root) {
            out.classHeader(node, root);
            out.int32(1);
            const std::int32_t array = out.newId();
            out.reference(array);
            out.recordArrayHeader(node, array, 1);
            if (loop) {
                out.reference(root);  // the list holds the node itself
                return;
            }
            const std::int32_t child = out.newId();
            out.reference(child);
            out.classHeader(node, child);
            out.int32(2);
            out.null();
        });
    };
    // Every reference resolves, of the kind its slot needs: only the cycle check can refuse it.
    engine::nrbf::Graph graph;
    const engine::nrbf::ParseResult looped = engine::nrbf::parse(graphOf(true), &node, graph);
    EXPECT_FALSE(looped.ok());
    EXPECT_NE(looped.error.find("holds itself"), std::string::npos) << looped.error;
    const engine::nrbf::ParseResult tree = engine::nrbf::parse(graphOf(false), &node, graph);
    EXPECT_TRUE(tree.ok()) << tree.error;
}

// A Note followed by `arrays` string arrays of `length` elements, each filled by one run of nulls,
// and an unreferenced string of `length` bytes that the lengths are checked against.
Bytes noteWithNullArrays(std::uint32_t arrays, std::uint32_t length) {
    Bytes bytes = engine::nrbf::write(Note{});
    bytes.pop_back();  // the closing record comes last
    auto int32 = [&bytes](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    for (std::uint32_t a = 0; a < arrays; ++a) {
        bytes.push_back(17);  // ArraySingleString
        int32(1000 + a);
        int32(length);
        bytes.push_back(14);  // ObjectNullMultiple
        int32(length);
    }
    bytes.push_back(6);
    int32(5000);
    for (std::uint32_t n = length;; n >>= 7) {
        bytes.push_back(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
        if (n <= 0x7F) break;
    }
    bytes.insert(bytes.end(), length, 'x');
    bytes.push_back(11);
    return bytes;
}

TEST(Nrbf, BoundsTheElementsAllArraysDeclareTogether) {
    // Each array fits the bytes left on its own, but thirty together declare far more elements
    // than the file holds bytes.
    auto r = engine::nrbf::read<Note>(noteWithNullArrays(30, 2000));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("more elements than the data can hold"), std::string::npos) << r.error;

    auto one = engine::nrbf::read<Note>(noteWithNullArrays(1, 2000));
    EXPECT_TRUE(one.ok) << one.error;
}

}  // namespace
