#include "core/TextUtils.h"

#include "platform/TextCase.h"

#include <algorithm>

namespace korvane {

char OppositeSide(char side) {
    return side == 'B' ? 'S' : 'B';
}

std::string BuySellText(const std::string& side) {
    if (side == "B" || side == "b")
        return "BUY";
    if (side == "S" || side == "s")
        return "SELL";
    return {};
}

std::string UnescapeNewlines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string RemoveLineBreaks(const std::string& text) {
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char c) { return c != '\r' && c != '\n'; });
    return out;
}

std::string RemoveSpaces(const std::string& text) {
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

std::string CopyText(const std::string& text) {
    return text;
}

std::string Parenthesize(const std::string& text) {
    return "(" + text + ")";
}

bool IsZipText(const std::string& text) {
    return text.compare(0, 2, "PK") == 0;
}

std::string DefaultText(int number) {
    static const char* const texts[] = {"Candle",
                                        "Bar",
                                        "BarWO",
                                        "Line",
                                        "Dealer Ship",
                                        "Dealing Rates",
                                        "Currency Reference Rates",
                                        "Trader's Orders",
                                        "Account information",
                                        "Open Positions",
                                        "Summary by accounts",
                                        "Cur1",
                                        "Cur2",
                                        "B/S",
                                        "Rate",
                                        "Feed",
                                        "Time",
                                        "LastBid",
                                        "LastAsk",
                                        "Unknown file format",
                                        "Error"};
    return number >= 1 && number <= 21 ? texts[number - 1] : std::string();
}

size_t PosFrom(const std::string& part, const std::string& text, size_t start) {
    if (start < 1 || part.empty())
        return 0;
    const size_t at = text.find(part, start - 1);
    return at == std::string::npos ? 0 : at + 1;
}

std::string MakeUniqueName(const std::string& name, const std::vector<std::string>& taken) {
    auto isTaken = [&](const std::string& candidate) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const std::string& t) { return SameText(t, candidate); });
    };
    if (!isTaken(name))
        return name;
    std::string base = name;
    if (!base.empty() && base.back() == ')') {
        const size_t open = base.rfind('(');
        if (open != std::string::npos &&
            std::all_of(base.begin() + open + 1, base.end() - 1, [](char c) { return c >= '0' && c <= '9'; }))
            base.erase(open);
    }
    for (int n = 2;; ++n) {
        std::string candidate = base + "(" + std::to_string(n) + ")";
        if (!isTaken(candidate))
            return candidate;
    }
}

std::string TrimWhiteSpace(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TrimBlanksAndControls(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

} // namespace korvane
