#pragma once
#include "platform/FileStamp.h"

#include <pugixml.hpp>

#include <string>

namespace korvane {

// Reads an XML file into a document, whatever its encoding: UTF-8 and UTF-16 directly,
// any other encoding its declaration names (e.g. "windows-1251") converted to UTF-8 first.
// False with a message when the file is missing, unreadable, malformed or not in the encoding it
// declares; never throws. Any thread.
bool LoadXMLFile(const std::string& path, pugi::xml_document& doc, std::string* error = nullptr);
// The same for a document held in memory; `origin` names it in the message.
bool LoadXMLText(std::string text, pugi::xml_document& doc, std::string* error = nullptr,
                 const std::string& origin = "document");

// Writes the document, indented, under a temporary name and renames it over the file (the
// folder is created when missing); false when it could not be written. Any thread.
bool SaveXMLFile(const pugi::xml_document& doc, const std::string& path,
                 TFileAccess access = TFileAccess::Shared);

// MoveFileAside with a detailed-log line naming the file and why; returns the new name, empty
// when the file could not be moved.
std::string MoveUnreadableFileAside(const std::string& path, const std::string& reason);

} // namespace korvane
