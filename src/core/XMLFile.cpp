#include "core/XMLFile.h"

#include "core/DetailedLog.h"
#include "platform/CodePage.h"
#include "platform/FileStamp.h"
#include "platform/TextCase.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvane {

namespace {

// The encoding named by the XML declaration, with the position of its value; empty when none.
std::string DeclaredEncoding(const std::string& text, size_t& valuePos) {
    if (text.compare(0, 5, "<?xml") != 0)
        return {};
    const size_t end = text.find("?>");
    const size_t at = text.find("encoding", 0);
    if (end == std::string::npos || at == std::string::npos || at > end)
        return {};
    size_t q = text.find_first_of("\"'", at);
    if (q == std::string::npos || q > end)
        return {};
    const size_t close = text.find(text[q], q + 1);
    if (close == std::string::npos || close > end)
        return {};
    valuePos = q + 1;
    return text.substr(q + 1, close - q - 1);
}

bool Fail(std::string* error, const std::string& message) {
    if (error)
        *error = message;
    return false;
}

} // namespace

bool LoadXMLText(std::string text, pugi::xml_document& doc, std::string* error, const std::string& origin) {
    try {
        size_t valuePos = 0;
        const std::string encoding = DeclaredEncoding(text, valuePos);
        const std::string folded = FoldCase(encoding);
        pugi::xml_encoding parseAs = pugi::encoding_auto;
        if (!encoding.empty() && folded != "utf-8" && folded != "utf8" && folded.rfind("utf-16", 0) != 0) {
            std::string utf8;
            if (!ConvertToUtf8(text, encoding, utf8))
                return Fail(error, "Unsupported encoding " + encoding + ": " + origin);
            text = std::move(utf8);
            // The parser is told the encoding; the declaration is patched only where the converted
            // text still holds it (an encoding that does not match the bytes garbles it).
            if (FoldCase(DeclaredEncoding(text, valuePos)) == folded)
                text.replace(valuePos, encoding.size(), "UTF-8");
            parseAs = pugi::encoding_utf8;
        }
        const pugi::xml_parse_result result =
            doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration, parseAs);
        if (!result)
            return Fail(error, std::string(result.description()) + " at offset " +
                                   std::to_string(result.offset) + ": " + origin);
        return true;
    } catch (const std::exception& e) {
        // Out of memory: the caller's error path, never a crash.
        return Fail(error, std::string("Cannot read ") + origin + ": " + e.what());
    }
}

bool LoadXMLFile(const std::string& path, pugi::xml_document& doc, std::string* error) {
    try {
        std::string text;
        if (!ReadWholeFile(path, text))
            return Fail(error, "File not found: " + path);
        return LoadXMLText(std::move(text), doc, error, path);
    } catch (const std::exception& e) {
        // Out of memory or a stream failure: the caller's error path, never a crash.
        return Fail(error, std::string("Cannot read ") + path + ": " + e.what());
    }
}

bool SaveXMLFile(const pugi::xml_document& doc, const std::string& path, TFileAccess access) {
    std::ostringstream out;
    doc.save(out, "  ");
    return WriteFileAtomic(path, out.str(), access);
}

std::string MoveUnreadableFileAside(const std::string& path, const std::string& reason) {
    std::string error;
    const std::string aside = MoveFileAside(path, error);
    WriteLog("Unreadable " + path + " (" + reason + ") " +
                 (aside.empty() ? "could not be moved aside: " + error : "moved to " + aside),
             LogName::ClientInternalError, LogLevel::Always, Now());
    return aside;
}

} // namespace korvane
