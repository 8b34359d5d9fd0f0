#include "core/AttributeWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvane;

namespace {

std::vector<std::string> Walk(const pugi::xml_node& node) {
    std::vector<std::string> seen;
    ForEachAttribute(node, [&seen](size_t place, const char* name, const char* value) {
        seen.push_back(std::to_string(place) + ":" + name + "=" + value);
    });
    return seen;
}

} // namespace

// The walk reads the parser's records directly where their layout was confirmed: it must give
// what the accessors give, for a parsed element, for one built in code (its texts kept apart
// from any buffer), for an attribute without a name or value, and for no element at all.
TEST(AttributeWalk, GivesWhatTheAccessorsGive) {
    EXPECT_TRUE(detail::PugiRecordsReadable());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<m><p a=\"1\" bb=\"\" a=\"2\"/><q/></m>"));
    const pugi::xml_node root = doc.first_child();
    EXPECT_EQ(Walk(root.child("p")), (std::vector<std::string>{"0:a=1", "1:bb=", "2:a=2"}));
    EXPECT_TRUE(Walk(root.child("q")).empty());
    EXPECT_TRUE(Walk(pugi::xml_node()).empty());

    pugi::xml_node built = doc.append_child("built");
    built.append_attribute("long_attribute_name").set_value("v");
    built.append_attribute("");
    built.append_attribute("x");
    EXPECT_EQ(Walk(built), (std::vector<std::string>{"0:long_attribute_name=v", "2:x="}));
}
