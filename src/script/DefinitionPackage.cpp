#include "script/DefinitionPackage.h"

#include "core/GlobalVar.h"
#include "core/XMLFile.h"
#include "core/ZipArchive.h"

#include <regex>
#include <sstream>

namespace korvane {

void WritePackage(const std::string& path, const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    if (!WriteSingleMemberZip(path, PackageMemberName, out.str(), PackagePassword()))
        throw EDefinitionPackageError("Cannot write the package " + path);
}

void ReadPackage(const std::string& bytes, pugi::xml_document& doc) {
    TZipArchiveReader archive;
    if (!archive.OpenMemory(bytes, PackagePassword()))
        throw EDefinitionPackageError("Not a package");
    std::string text;
    if (!archive.ExtractMember(PackageMemberName, text))
        throw EDefinitionPackageError("The package member cannot be read");
    std::string error;
    if (!LoadXMLText(std::move(text), doc, &error, PackageMemberName))
        throw EDefinitionPackageError(error);
}

void ReadDefinitionDocument(const std::string& bytes, pugi::xml_document& doc) {
    if (IsZipText(bytes)) {
        ReadPackage(bytes, doc);
        return;
    }
    std::string error;
    if (!LoadXMLText(bytes, doc, &error))
        throw EDefinitionPackageError(error);
}

bool IsDefinitionRoot(const pugi::xml_node& root, const char* rootName) {
    return root && std::string(root.name()) == rootName &&
           std::string(root.attribute("SaveVersion").value()) == DefinitionSaveVersion;
}

std::string EscapeFileName(const std::string& name) {
    static const std::string special = "\"*/:;<>?\\|";
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || special.find(c) != std::string::npos) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%X", byte);
            out += '%';
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

bool IsGeneratedIndicatorId(const std::string& id) {
    static const std::regex shape(
        R"(\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}\{I[0-9]{16}\})");
    return std::regex_match(id, shape);
}

const std::string& IdAsFileName(const std::string& id) {
    if (!IsGeneratedIndicatorId(id))
        throw EDefinitionPackageError("The definition ID \"" + id + "\" cannot name a file");
    return id;
}

} // namespace korvane
