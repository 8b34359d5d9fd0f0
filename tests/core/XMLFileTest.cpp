#include "core/XMLFile.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace korvane;

// Byte sequences whose declared encoding does not fit the bytes, or that are not text at all:
// each is a refusal with a message, never an exception.
TEST(XMLFile, OddEncodingsAndBytesAreRefusedWithAMessage) {
    const std::string odd[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-32\"?><a/>",
        "<?xml version=\"1.0\" encoding=\"UCS-4\"?>",
        "<?xml version=\"1.0\" encoding=\"IBM037\"?><a/>", // EBCDIC: the declaration turns to noise
        "<?xml version=\"1.0\" encoding=\"no-such-code-page\"?><a/>",
        "<?xml encoding=\"UTF-32\"",
        std::string("\xFF\xFE\x00\x00<\x00\x00", 7), // a UTF-32 mark on a cut-off text
        std::string("\x00\x01\x02\xFF\x80", 5),
        "",
    };
    const std::string dir = test::MakeTempDir();
    for (const std::string& bytes : odd) {
        SCOPED_TRACE(bytes);
        test::WriteFile(dir + "odd.xml", bytes);
        pugi::xml_document doc;
        std::string error;
        bool loaded = true;
        EXPECT_NO_THROW(loaded = LoadXMLFile(dir + "odd.xml", doc, &error));
        EXPECT_FALSE(loaded);
        EXPECT_NE(error.find(dir + "odd.xml"), std::string::npos) << error;
    }
}

TEST(XMLFile, DeclaredCodePageIsConvertedWhateverItsCase) {
    const std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "cp.xml", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><a t=\"caf\xE9\"/>");
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXMLFile(dir + "cp.xml", doc));
    EXPECT_STREQ(doc.child("a").attribute("t").value(), "caf\xC3\xA9");
    EXPECT_STREQ(doc.first_child().attribute("encoding").value(), "UTF-8");
}
