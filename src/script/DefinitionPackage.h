#pragma once
#include <pugixml.hpp>

#include <stdexcept>
#include <string>

namespace korvane {

// Definition packages: a ZIP archive whose one member "abs.xx" holds a definition document,
// encrypted with the ZIP format's traditional password encryption under PackagePassword() (a
// setting of Korvane.ini). That cipher hides nothing from anyone who wants to read a package;
// it only keeps packages exchangeable with installations of the same setting. Any thread.

inline constexpr const char* PackageMemberName = "abs.xx";
inline constexpr const char* DefinitionSaveVersion = "20030206";

// A package or definition document that cannot be written or read.
class EDefinitionPackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Serializes the document (UTF-8) into a package at path, replacing any file there whole.
// Raises EDefinitionPackageError.
void WritePackage(const std::string& path, const pugi::xml_document& doc);
// Opens the bytes as a package and parses its member. Raises EDefinitionPackageError (no
// archive, wrong password, damaged or missing member, XML that does not parse).
void ReadPackage(const std::string& bytes, pugi::xml_document& doc);
// A library file: a package when it begins with "PK", else a plain XML document. Raises
// EDefinitionPackageError.
void ReadDefinitionDocument(const std::string& bytes, pugi::xml_document& doc);

// True when the root is named rootName and its "SaveVersion" is exactly DefinitionSaveVersion.
bool IsDefinitionRoot(const pugi::xml_node& root, const char* rootName);

// Every byte below 32 and each of  " * / : ; < > ? \ |  written as "%" and its upper-case hex
// value without leading zeros (":" gives "%3A", a tab "%9"); other bytes are kept.
std::string EscapeFileName(const std::string& name);

// True for an id of the shape NewIndicatorId makes: a braced GUID, "{I", 16 digits, "}". Only
// such ids become part of a file name.
bool IsGeneratedIndicatorId(const std::string& id);
// The id itself; EDefinitionPackageError when it is not of that shape.
const std::string& IdAsFileName(const std::string& id);

} // namespace korvane
