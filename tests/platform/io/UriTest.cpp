/*
 * Pins down how text becomes part of an address at three levels: escapeUriString keeps the
 * characters that structure an address, escapeSegment escapes those too, and fileUrl turns a path
 * into a file address. The last test takes such an address through the web loader to show that it
 * leads back to the same file.
 */
#include "platform/io/Uri.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include "platform/io/Web.h"

namespace fs = std::filesystem;

TEST(UriTest, EscapeUriStringKeepsReservedAndUnreservedAndEscapesTheRest) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {":/?#[]@!$&'()*+,;=", ":/?#[]@!$&'()*+,;="},
        {"/data/user/0/com.faunix.app/files Resources/", "/data/user/0/com.faunix.app/files%20Resources/"},
        {"100%", "100%25"},
        {"a\"b<c>d\\e^f`g{h|i}j", "a%22b%3Cc%3Ed%5Ce%5Ef%60g%7Bh%7Ci%7Dj"},
        {"\t\n\x7f", "%09%0A%7F"},
        {"K\xC3\xA4"
         "fer",
         "K%C3%A4fer"},  // UTF-8, byte by byte, upper-case hex
    };
    for (const Case& c : cases) EXPECT_EQ(engine::uri::escapeUriString(c.text), c.escaped) << c.text;
}

TEST(UriTest, EscapingTwiceEscapesThePercentSigns) {
    const std::string once = engine::uri::escapeUriString("/my files/");
    EXPECT_EQ(once, "/my%20files/");
    // The percent sign itself becomes %25, so %20 turns into %2520: text must be escaped exactly
    // once.
    EXPECT_EQ(engine::uri::escapeUriString("file://" + once), "file:///my%2520files/");
}

TEST(UriTest, FileUrlEscapesWhatWouldBreakTheAddressAndLeavesAddressesAlone) {
    // Left as they are, # would start a fragment and ? a query, cutting the path short; the
    // slashes stay.
    EXPECT_EQ(engine::uri::fileUrl("/a b/#1?%.jpg"), "file:///a%20b/%231%3F%25.jpg");
    EXPECT_EQ(engine::uri::fileUrl("file:///x/y.jpg"), "file:///x/y.jpg");
    EXPECT_EQ(engine::uri::fileUrl("jar:file:///app.apk!/assets/x.jpg"), "jar:file:///app.apk!/assets/x.jpg");
    // A relative path is resolved against the current folder.
    EXPECT_EQ(engine::uri::fileUrl("rel/x.jpg"), engine::uri::fileUrl((fs::current_path() / "rel/x.jpg").string()));
    // A segment appended to a folder's address escapes its separators too.
    EXPECT_EQ(engine::uri::escapeSegment("a b/#1?%~.jpg"), "a%20b%2F%231%3F%25~.jpg");
}

TEST(UriTest, FileUrlReadsBackTheFileThroughTheWebLoader) {
    const fs::path dir = fs::temp_directory_path() / ("faunix-uri-" + std::to_string(::getpid()));
    fs::create_directories(dir / "odd #name? 100%");
    const fs::path file = dir / "odd #name? 100%" / "k\xC3\xA4 fer.jpg";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is requested.
    std::ofstream(file, std::ios::binary) << "bytes";

    engine::Web web;
    auto request = web.get(engine::uri::fileUrl(file.string()));
    // At most 100 polls, with the argument rising from 0 to 9.9, so a request that does not finish
    // cannot hang the test.
    for (int i = 0; i < 100 && !request->isDone(); ++i) web.poll(i * 0.1);
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->text(), "bytes");
    fs::remove_all(dir);
}
