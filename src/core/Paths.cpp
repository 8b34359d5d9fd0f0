#include "core/Paths.h"

#include "platform/PercentEscape.h"
#include "platform/TextCase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <map>

namespace korvane {

bool IsAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    if (path.empty())
        return parts;
    size_t p = path[0] == '/' ? 1 : 0;
    while (true) {
        const size_t q = path.find('/', p);
        parts.push_back(path.substr(p, q == std::string::npos ? std::string::npos : q - p));
        if (q == std::string::npos)
            break;
        p = q + 1;
    }
    return parts;
}

std::string ExcludeTrailingSlash(const std::string& path) {
    if (!path.empty() && path.back() == '/')
        return path.substr(0, path.size() - 1);
    return path;
}

namespace {

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string ParentPath(const std::string& path) {
    if (path.empty() || path == ".")
        return "..";
    if (path == "..")
        return "../..";
    std::string p = path;
    if (p.size() > 1 && p.back() == '/')
        p.pop_back();
    else if (LastPart(p) == "." && p.size() > 1)
        p.erase(p.size() - 2); // drop "/."
    if (LastPart(p) == "..")
        return p + "/..";
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return "..";
    if (slash == 0)
        return "/";
    std::string parent = p.substr(0, slash);
    return parent == "." ? ".." : parent;
}

std::string CombinePath(const std::string& base, const std::string& relative) {
    if (base.empty() || IsAbsolutePath(relative))
        return relative;
    if (relative.empty())
        return base;
    std::string out = base.size() > 1 ? ExcludeTrailingSlash(base) : base;
    for (const auto& part : SplitPath(relative)) {
        if (part == "..")
            out = ParentPath(out);
        else if (part != ".")
            out += (out.empty() || out.back() == '/' ? "" : "/") + part;
    }
    return out;
}

namespace {

struct Matcher {
    std::u32string name, mask;                      // case-folded
    std::map<std::pair<size_t, size_t>, bool> memo; // the "*" branches revisit positions

    bool Match(size_t i, size_t j) {
        while (i < name.size() && j < mask.size() && mask[j] != '*' && mask[j] != '?' && name[i] == mask[j]) {
            ++i;
            ++j;
        }
        if (j >= mask.size())
            return i >= name.size();
        if (i >= name.size())
            return false;
        if (mask[j] != '*' && mask[j] != '?')
            return false;
        const auto key = std::make_pair(i, j);
        if (auto it = memo.find(key); it != memo.end())
            return it->second;
        bool result;
        if (mask[j] == '?')
            result = Match(i, j + 1) || Match(i + 1, j + 1);
        else
            result = Match(i, j + 1) || Match(i + 1, j + 1) || Match(i + 1, j);
        memo[key] = result;
        return result;
    }
};

std::u32string FoldedU32(const std::string& s) {
    const QList<uint> ucs = QString::fromStdString(FoldCase(s)).toUcs4();
    return std::u32string(ucs.begin(), ucs.end());
}

} // namespace

bool WildcardMatch(const std::string& name, const std::string& mask, size_t i, size_t j) {
    Matcher m{FoldedU32(name), FoldedU32(mask), {}};
    return m.Match(i, j);
}

bool MatchFileMask(const std::string& name, const std::string& mask) {
    return mask == "*" || WildcardMatch(name, mask);
}

void ListFiles(const std::string& base, const std::string& pathMask, int attributes,
               std::vector<std::string>& list) {
    std::string mask = pathMask;
    if (LastPart(mask).find_first_of("*?") == std::string::npos)
        mask = mask.empty() ? "*" : ExcludeTrailingSlash(mask) + "/*";
    const std::string full = CombinePath(base, mask);
    const std::string fileMask = LastPart(full);
    const size_t slash = full.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : full.substr(0, slash + 1);
    // Entries are named relative to the folder part of the mask as given: a mask naming a
    // folder without a trailing "/" lists bare entry names.
    const size_t maskSlash = pathMask.rfind('/');
    const std::string maskFolder = maskSlash == std::string::npos ? "" : pathMask.substr(0, maskSlash + 1);

    const QDir dir(QString::fromStdString(folder));
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entries) {
        int attr = info.isDir() ? faDirectory : faArchive;
        if (info.isHidden())
            attr |= faHidden;
        if (!info.isWritable())
            attr |= faReadOnly;
        if (!(attr & attributes))
            continue;
        const std::string entry = info.fileName().toStdString();
        if (MatchFileMask(entry, fileMask))
            list.push_back(CombinePath(maskFolder, entry));
    }
}

std::string SafePathComponent(const std::string& name) {
    if (name.empty())
        return "%00";
    if (name.find_first_not_of('.') == std::string::npos)
        return PercentEscape(name, [](unsigned char) { return true; });
    return PercentEscape(name, [](unsigned char c) {
        return c == '%' || c == '/' || c == '\\' || c == '*' || c == '?' || c < 0x20 || c == 0x7F;
    });
}

bool DeleteToRecycleBin(const std::string& path) {
    return QFile::moveToTrash(QString::fromStdString(path));
}

} // namespace korvane
