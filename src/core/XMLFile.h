#pragma once
#include <pugixml.hpp>

#include <string>

namespace korvane {

// Reads an XML file into a document, whatever its encoding: UTF-8 and UTF-16 directly,
// any other encoding its declaration names (e.g. "windows-1251") converted to UTF-8 first.
// False with a message when the file is missing, unreadable, malformed or not in the encoding it
// declares; never throws. Any thread.
bool LoadXMLFile(const std::string& path, pugi::xml_document& doc, std::string* error = nullptr);

} // namespace korvane
