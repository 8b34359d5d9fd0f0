#include "core/XMLFile.h"

#include "core/DetailedLog.h"
#include "platform/CodePage.h"
#include "platform/FileStamp.h"
#include "platform/SettingsFileLimit.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cstdio>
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

// A regular file read into a buffer the parser takes over and parses in place (no copy of the
// text); null when the file is not a plain non-empty file, or cannot be read whole.
char* ReadForParser(const std::string& path, size_t& size) {
    std::error_code ec;
    size = static_cast<size_t>(std::filesystem::file_size(std::filesystem::path(path), ec));
    if (ec || size == 0)
        return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    auto* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(size));
    const bool whole = buffer && std::fread(buffer, 1, size, file) == size && std::fgetc(file) == EOF;
    std::fclose(file);
    if (!whole && buffer) {
        pugi::get_memory_deallocation_function()(buffer);
        buffer = nullptr;
    }
    return buffer;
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
        if (FileStamp::Of(path).size > MaxSettingsFileBytes)
            return Fail(error, std::string(OversizedFileReason) + ": " + path);
        // UTF-8 and UTF-16 files, most of them, are parsed where they were read.
        size_t size = 0;
        if (char* buffer = ReadForParser(path, size)) {
            size_t at = 0;
            const std::string head(buffer, std::min<size_t>(size, 512));
            const std::string folded = FoldCase(DeclaredEncoding(head, at));
            const bool wholeDeclaration =
                head.compare(0, 5, "<?xml") != 0 || head.find("?>") != std::string::npos;
            if (wholeDeclaration &&
                (folded.empty() || folded == "utf-8" || folded == "utf8" || folded.rfind("utf-16", 0) == 0)) {
                const pugi::xml_parse_result result = doc.load_buffer_inplace_own(
                    buffer, size, pugi::parse_default | pugi::parse_declaration, pugi::encoding_auto);
                if (!result)
                    return Fail(error, std::string(result.description()) + " at offset " +
                                           std::to_string(result.offset) + ": " + path);
                return true;
            }
            pugi::get_memory_deallocation_function()(buffer);
        }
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
