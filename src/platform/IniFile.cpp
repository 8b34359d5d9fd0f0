/*
 * Keeps an INI file as a list of parsed lines that remember their raw text, so a write changes
 * only the lines it touches and rewrites all others as read. Reads lock the mutex and call
 * RefreshLocked, which rereads the file only when its FileStamp differs from the last one seen.
 * Writes call ReloadForWriteLocked, edit lines_ and call SaveLocked, which stores the whole file
 * atomically and records the new stamp. TIniBatch raises batchDepth_ so reads keep the gathered
 * lines and saves only mark them dirty until the outermost Commit stores them once.
 */
#include "platform/IniFile.h"
#include "platform/SettingsFileLimit.h"

#include "platform/TextCase.h"

#include <charconv>
#include <climits>

namespace korvane {

namespace {

// Only spaces and tabs count as blanks for trimming.
constexpr const char* Blanks = " \t";

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(Blanks);
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(Blanks);
    return s.substr(b, e - b + 1);
}

// Turns CR and LF into spaces so a written name or value stays on one line: "a\nb" becomes "a b".
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

// Blank lines, comments and lines without '=' stay Other and are never matched, but keep raw for
// rewriting. A header without ']' takes the rest of the line: "[Main" names Main. A key splits at
// the first '=', so "a=b=c" is key a with value b=c. Quotes go only when the same quote begins and
// ends the value.
TIniFile::Line ParseLine(const std::string& raw) {
    TIniFile::Line line;
    line.raw = raw;
    const std::string t = Trim(raw);
    if (t.empty() || t[0] == ';' || t[0] == '#')
        return line;
    if (t[0] == '[') {
        const size_t close = t.find(']');
        line.kind = TIniFile::Line::Section;
        line.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return line;
    }
    const size_t eq = t.find('=');
    if (eq == std::string::npos)
        return line;
    line.kind = TIniFile::Line::Key;
    line.name = Trim(t.substr(0, eq));
    line.value = Trim(t.substr(eq + 1));
    if (line.value.size() >= 2 && (line.value[0] == '"' || line.value[0] == '\'') &&
        line.value.back() == line.value[0])
        line.value = line.value.substr(1, line.value.size() - 2);
    return line;
}

} // namespace

TIniFile::TIniFile(std::string fileName, TFileAccess access)
    : fileName_(std::move(fileName)), access_(access) {}

// Inside a batch the loaded lines stay even when the file changed, so gathered writes survive.
// Otherwise state is reset before reading, so a missing, oversized or unreadable file yields no
// lines.
void TIniFile::RefreshLocked() const {
    if (batchDepth_ > 0 && loaded_)
        return;
    const FileStamp now = FileStamp::Of(fileName_);
    if (loaded_ && now == stamp_)
        return;
    loaded_ = true;
    stamp_ = now;
    lines_.clear();
    bom_ = false;
    std::string text;
    // An oversized file reads like a missing one; its owner sets it aside.
    if (!now.exists || now.size > MaxSettingsFileBytes || !ReadWholeFile(fileName_, text))
        return;
    // A UTF-8 byte order mark is stripped here and written back by SaveLocked.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bom_ = true;
        text.erase(0, 3);
    }
    // The first line break decides the line end for the whole file: "a\r\nb" gives CR LF, "a\rb"
    // CR, and a file without breaks gets LF.
    const size_t firstBreak = text.find_first_of("\r\n");
    newline_ = "\n";
    if (firstBreak != std::string::npos && text[firstBreak] == '\r')
        newline_ = text.compare(firstBreak, 2, "\r\n") == 0 ? "\r\n" : "\r";
    size_t start = 0;
    // CR LF counts as one break: "a\n\nb" gives a, an empty line, b. A final break adds no empty
    // line because the loop stops at the end of the text.
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines_.push_back(ParseLine(text.substr(start, end - start)));
        start = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    }
}

// Outside a batch, joins every raw line with the file's line end, so the stored file always ends
// with one.
void TIniFile::SaveLocked() {
    if (batchDepth_ > 0) {
        batchDirty_ = true;
        return;
    }
    std::string text = bom_ ? "\xEF\xBB\xBF" : "";
    for (const auto& line : lines_)
        text += line.raw + newline_;
    if (!WriteFileAtomic(fileName_, text, access_)) {
        loaded_ = false; // drop the unsaved change on the next read
        throw EIniFileException("Unable to write to " + fileName_);
    }
    // Taking the stamp after the write keeps the next read from rereading the file just stored.
    stamp_ = FileStamp::Of(fileName_);
}

void TIniFile::ReloadForWriteLocked() {
    // Read-modify-write on the file as it is now; inside a batch the gathered lines are the truth.
    if (batchDepth_ == 0)
        loaded_ = false;
    RefreshLocked();
}

int TIniFile::FindSectionLocked(const std::string& section) const {
    const std::string name = Trim(section);
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && SameText(lines_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// Index of the next header, or lines_.size() for the last section, so the body runs from
// sectionLine + 1 up to this index.
int TIniFile::SectionEndLocked(int sectionLine) const {
    size_t i = static_cast<size_t>(sectionLine) + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section)
        ++i;
    return static_cast<int>(i);
}

// A missing section (-1) gives -1, so FindSectionLocked's result can be passed straight in.
int TIniFile::FindKeyLocked(int sectionLine, const std::string& key) const {
    if (sectionLine < 0)
        return -1;
    const std::string name = Trim(key);
    const int end = SectionEndLocked(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i)
        if (lines_[i].kind == Line::Key && SameText(lines_[i].name, name))
            return i;
    return -1;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    const int k = FindKeyLocked(FindSectionLocked(section), key);
    return k < 0 ? def : lines_[k].value;
}

// Sign first, then "$" or "0x" picks hexadecimal: "-$10" is -16, "0xFFFFFFFF" is -1. Empty text,
// "$", "0x", "12abc" or a number beyond int64 give def.
int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
    const std::string text = ReadString(section, key, "");
    std::string_view s = text;
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 1 && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return def;
    if (negative)
        value = -value;
    // Hexadecimal texts may spell the 32-bit pattern of a negative number.
    if (base == 16 && !negative && value > INT32_MAX && value <= UINT32_MAX)
        value -= int64_t(1) << 32;
    // E.g. decimal "3000000000" lies outside int32 and gives def.
    if (value < INT32_MIN || value > INT32_MAX)
        return def;
    return static_cast<int32_t>(value);
}

// Any non-zero number is true; text that is not a number gives def.
bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    // Cleaned before locking; the value is not trimmed here, but ParseLine trims it when read
    // back.
    const std::string sec = Trim(OneLine(section)), name = Trim(OneLine(key)), val = OneLine(value);
    std::lock_guard lock(mutex_);
    ReloadForWriteLocked();
    int s = FindSectionLocked(sec);
    if (s < 0) {
        // A new section goes after a blank line unless the file is empty or already ends blank.
        if (!lines_.empty() && !Trim(lines_.back().raw).empty())
            lines_.push_back(ParseLine(""));
        lines_.push_back(ParseLine("[" + sec + "]"));
        lines_.push_back(ParseLine(name + "=" + val));
    } else if (const int k = FindKeyLocked(s, name); k >= 0) {
        // Rebuilt from the stored name, so the key keeps its spelling in the file while the old
        // spacing around '=' is lost.
        lines_[k] = ParseLine(lines_[k].name + "=" + val);
    } else {
        // After the section's last key line, so blanks and comments before the next section stay.
        int at = s + 1;
        // An empty section gets the key right after its header.
        for (int i = s + 1; i < SectionEndLocked(s); ++i)
            if (lines_[i].kind == Line::Key)
                at = i + 1;
        lines_.insert(lines_.begin() + at, ParseLine(name + "=" + val));
    }
    SaveLocked();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

// Built on ReadSectionValues, so the same first-wins rule for repeated keys holds.
std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> names;
    for (auto& [name, value] : ReadSectionValues(section))
        names.push_back(name);
    return names;
}

std::vector<std::pair<std::string, std::string>>
TIniFile::ReadSectionValues(const std::string& section) const {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    std::vector<std::pair<std::string, std::string>> out;
    const int s = FindSectionLocked(section);
    if (s < 0)
        return out;
    const int end = SectionEndLocked(s);
    // Only the first of repeated keys is listed, matching what ReadString returns.
    for (int i = s + 1; i < end; ++i) {
        if (lines_[i].kind != Line::Key)
            continue;
        bool seen = false;
        for (const auto& p : out)
            seen = seen || SameText(p.first, lines_[i].name);
        if (!seen)
            out.emplace_back(lines_[i].name, lines_[i].value);
    }
    return out;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        if (line.kind != Line::Section)
            continue;
        bool seen = false;
        for (const auto& n : out)
            seen = seen || SameText(n, line.name);
        if (!seen)
            out.push_back(line.name);
    }
    return out;
}

bool TIniFile::SectionExists(const std::string& section) const {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    return FindSectionLocked(section) >= 0;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    return FindKeyLocked(FindSectionLocked(section), key) >= 0;
}

void TIniFile::EraseSection(const std::string& section) {
    std::lock_guard lock(mutex_);
    ReloadForWriteLocked();
    bool changed = false;
    // Searches again after each removal because indices shift; each header of that name goes with
    // every line up to the next header, comments and blanks included.
    for (int s = FindSectionLocked(section); s >= 0; s = FindSectionLocked(section)) {
        lines_.erase(lines_.begin() + s, lines_.begin() + SectionEndLocked(s));
        changed = true;
    }
    // An absent section leaves the file unwritten.
    if (changed)
        SaveLocked();
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    std::lock_guard lock(mutex_);
    ReloadForWriteLocked();
    const int k = FindKeyLocked(FindSectionLocked(section), key);
    if (k < 0)
        return;
    // Only the first matching line goes, so a repeated key's next line becomes the one read.
    lines_.erase(lines_.begin() + k);
    SaveLocked();
}

} // namespace korvane

namespace korvane {

// Only the outermost batch resets the flags and rereads the file; an inner one joins the gathered
// lines.
TIniBatch::TIniBatch(TIniFile& ini) : ini_(ini) {
    std::lock_guard lock(ini_.mutex_);
    if (ini_.batchDepth_++ == 0) {
        ini_.batchDirty_ = false;
        ini_.batchBroken_ = false;
        ini_.loaded_ = false; // start from the file as it is now
        ini_.RefreshLocked();
    }
}

// After Commit open_ is false, so nothing more happens here.
TIniBatch::~TIniBatch() {
    if (!open_)
        return;
    std::lock_guard lock(ini_.mutex_);
    if (--ini_.batchDepth_ > 0) {
        ini_.batchBroken_ = true; // the outer batch must not store half of this one
        return;
    }
    // The outermost batch ending uncommitted forces a reread, returning lines_ to the stored file.
    ini_.batchDirty_ = false;
    ini_.loaded_ = false; // drop what was never committed
}

// Clears open_ first so the destructor does nothing afterwards, even if this throws. An inner
// Commit only leaves the batch; the outermost throws when a joined batch ended uncommitted,
// otherwise it saves once if anything changed.
void TIniBatch::Commit() {
    if (!open_)
        return;
    open_ = false;
    std::lock_guard lock(ini_.mutex_);
    if (--ini_.batchDepth_ > 0)
        return;
    // Depth is already 0 here, so SaveLocked writes the file instead of marking it dirty; if it
    // throws, it clears loaded_ and the gathered lines are dropped.
    const bool dirty = std::exchange(ini_.batchDirty_, false);
    if (std::exchange(ini_.batchBroken_, false)) {
        ini_.loaded_ = false;
        throw EIniFileException("A joined batch of " + ini_.fileName_ + " ended without Commit");
    }
    if (dirty)
        ini_.SaveLocked();
}

} // namespace korvane
