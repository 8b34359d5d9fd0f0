#include "core/URI.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(URI, ParsesUrlsIntoTheirParts) {
    struct Case {
        const char* url;
        TURIParts expected; // scheme, host, bookmark, port, document, path
    } cases[] = {
        {"http://srv:8080/a/b/doc.xml#top", {"http", "srv", "top", "8080", "doc.xml", "/a/b/"}},
        {"dir\\file.txt", {"", "", "", "", "file.txt", "/dir/"}},
        {"https://srv", {"https", "srv", "", "", "", "/"}},
        {"https://srv/x/y", {"https", "srv", "", "", "y", "/x/"}},
        {"file.txt", {"", "", "", "", "file.txt", "/"}},
        {"HTTP:\\\\srv:1\\a\\doc#a#b", {"HTTP", "srv", "a#b", "1", "doc", "/a/"}},
    };
    for (const Case& c : cases) {
        const TURIParts p = ParseURI(c.url);
        EXPECT_EQ(p.scheme, c.expected.scheme) << c.url;
        EXPECT_EQ(p.host, c.expected.host) << c.url;
        EXPECT_EQ(p.port, c.expected.port) << c.url;
        EXPECT_EQ(p.path, c.expected.path) << c.url;
        EXPECT_EQ(p.document, c.expected.document) << c.url;
        EXPECT_EQ(p.bookmark, c.expected.bookmark) << c.url;
    }
    EXPECT_EQ(URLBase("https://srv/x/y"), "https://srv:/x/");
    EXPECT_EQ(URLBase("http://srv:8080/a/b/doc.xml#top"), "http://srv:8080/a/b/");
}

TEST(URI, SwitchesSchemeAndPortNeverTheHost) {
    struct Case {
        const char* url;
        const char* expected;
    } cases[] = {
        {"http://srv:80/x", "https://srv:443/x"},
        {"http://srv/x", "https://srv/x"},
        {"http://host80:80/x80", "https://host80:443/x80"},
        {"http://srv:80", "https://srv:443"},
        {"HTTP://srv:8080/a?b=8080", "https://srv:443/a?b=8080"},
        {"srv/x", "srv/x"},
    };
    for (const Case& c : cases) {
        std::string url = c.url;
        ReplaceUrlSchemeAndPort(url, "https", "443");
        EXPECT_EQ(url, c.expected) << c.url;
    }
    EXPECT_TRUE(IsHttpsUrl("HttpS://x"));
    EXPECT_FALSE(IsHttpsUrl("http://x"));
    EXPECT_FALSE(IsHttpsUrl("https:/"));
}

TEST(URI, TextHelpers) {
    EXPECT_EQ(RPos("/", "a/b/c"), 4);
    EXPECT_EQ(RPos("/", "a/b/c", 3), 2);
    EXPECT_EQ(RPos("B", "abab"), 4);
    EXPECT_EQ(RPos("x", "abab"), 0);
    EXPECT_EQ(RPos("abc", "ab"), 0);

    std::string text = "key=value=x";
    EXPECT_EQ(FetchToken(text, "=", false), "key");
    EXPECT_EQ(text, "key=value=x");
    EXPECT_EQ(FetchToken(text, "=", true), "key");
    EXPECT_EQ(text, "value=x");
    EXPECT_EQ(FetchToken(text, ";", true), "value=x");
    EXPECT_EQ(text, "");
    text = "abc";
    EXPECT_EQ(FetchToken(text, "", true), "abc");
    EXPECT_EQ(text, "");

    std::string path = "a\\b\\\xC3\xA9\\c";
    BackslashToSlash(path);
    EXPECT_EQ(path, "a/b/\xC3\xA9/c");
}

TEST(URI, CopyFileToRefusesAnExistingDestination) {
    const std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "a.txt", "one");
    EXPECT_TRUE(CopyFileTo(dir + "a.txt", dir + "b.txt"));
    EXPECT_EQ(test::ReadFile(dir + "b.txt"), "one");
    test::WriteFile(dir + "a.txt", "two");
    EXPECT_FALSE(CopyFileTo(dir + "a.txt", dir + "b.txt"));
    EXPECT_EQ(test::ReadFile(dir + "b.txt"), "one");
    EXPECT_FALSE(CopyFileTo(dir + "missing", dir + "c.txt"));
    EXPECT_FALSE(LocalIPAddress().empty());
}
