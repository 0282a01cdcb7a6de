#include "platform/io/Nrbf.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(Nrbf, RefusesWhatItDoesNotWrite) {
    const Bytes good = engine::nrbf::write(sample());
    struct Case {
        const char* what;
        Bytes bytes;
        engine::nrbf::ErrorKind kind;
    };
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes unknownRecord = good;
    unknownRecord.insert(unknownRecord.end() - 1, 21);
    Bytes badUtf8 = engine::nrbf::write(Other{});
    Bytes noteWithBadTitle = [] {
        Note n;
        n.title = "AB";
        Bytes b = engine::nrbf::write(n);
        const std::string s(b.begin(), b.end());
        b[s.find("AB")] = 0xC3;  // a lead byte without its follower
        return b;
    }();
    Bytes hugeArray = [] {
        Note n;
        n.lines = std::vector<std::string>{"x"};
        Bytes b = engine::nrbf::write(n);
        for (std::size_t i = 0; i + 5 < b.size(); ++i)
            if (b[i] == 17 && b[i + 5] == 1) {  // ArraySingleString: id, length 1
                b[i + 5] = 0xFF;
                b[i + 6] = 0xFF;
                b[i + 7] = 0xFF;
                b[i + 8] = 0x7F;
                return b;
            }
        return Bytes{};
    }();
    Bytes dangling = [] {
        Note n;
        n.main = Tag{};
        Bytes b = engine::nrbf::write(n);
        // Point the member reference past every object.
        for (std::size_t i = 0; i + 4 < b.size(); ++i)
            if (b[i] == 9) {
                b[i + 1] = 0x70;
                return b;
            }
        return Bytes{};
    }();
    const std::vector<Case> cases{
        {"empty", {}, engine::nrbf::ErrorKind::Format},
        {"no header", Bytes(good.begin() + 1, good.end()), engine::nrbf::ErrorKind::Format},
        {"truncated", truncated, engine::nrbf::ErrorKind::Format},
        {"bytes after the end", trailing, engine::nrbf::ErrorKind::Format},
        {"unknown record type", unknownRecord, engine::nrbf::ErrorKind::Format},
        {"unknown class", engine::nrbf::write(Other{}), engine::nrbf::ErrorKind::Format},
        {"other members", engine::nrbf::write(NoteLookalike{}), engine::nrbf::ErrorKind::Format},
        {"bad UTF-8", noteWithBadTitle, engine::nrbf::ErrorKind::Format},
        {"array longer than the bytes", hugeArray, engine::nrbf::ErrorKind::Format},
        {"dangling reference", dangling, engine::nrbf::ErrorKind::Format},
        {"a string root", engine::nrbf::writeString("text"), engine::nrbf::ErrorKind::Type},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty() && std::string(c.what) != "empty");
        auto r = engine::nrbf::read<Note>(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.kind, c.kind) << r.error;
    }
}

TEST(Nrbf, RefusesACycle) {
    // Note.main -> Tag is fine; a hand-made graph whose array holds itself is not.
    engine::nrbf::Writer w;
    const Bytes bytes = w.finish([](engine::nrbf::Writer& out, std::int32_t root) {
        Note n;
        out.classHeader(engineNrbfSchema(&n), root);
        out.null();
        out.null();
        out.int32(0);
        out.int64(0);
        out.float32(0);
        out.boolean(false);
        out.null();
        const std::int32_t array = out.newId();
        out.reference(array);
        out.null();
        out.null();
        out.recordArrayHeader(engineNrbfSchema(static_cast<const Tag*>(nullptr)), array, 1);
        out.reference(array);
    });
    auto r = engine::nrbf::read<Note>(bytes);
    EXPECT_FALSE(r.ok);
}

TEST(Nrbf, StringGraphs) {
    engine::nrbf::ParseResult result;
    EXPECT_EQ(engine::nrbf::readString(engine::nrbf::writeString("héllo"), &result), "héllo");
    EXPECT_EQ(engine::nrbf::readString(engine::nrbf::writeString(std::string()), &result), "");
    EXPECT_FALSE(engine::nrbf::readString(engine::nrbf::writeString(std::nullopt), &result));
    EXPECT_FALSE(engine::nrbf::readString(engine::nrbf::write(sample()), &result));
    EXPECT_EQ(result.kind, engine::nrbf::ErrorKind::Type);
    EXPECT_FALSE(engine::nrbf::readString(Bytes{1, 2, 3}, &result));
    EXPECT_EQ(result.kind, engine::nrbf::ErrorKind::Format);
}

}  // namespace
