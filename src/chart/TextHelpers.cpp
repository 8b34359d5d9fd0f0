#include "chart/TextHelpers.h"

#include "chart/ChartObject.h"
#include "script/DataContainers.h"
#include "settings/DrawingGlobals.h"

#include <algorithm>

namespace korvane {

namespace {

// The text's lines, cut at CR LF and at LF LF pairs.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair =
            i + 1 < text.size() && ((text[i] == '\r' || text[i] == '\n') && text[i + 1] == '\n');
        if (pair) {
            lines.emplace_back();
            ++i;
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Length of the UTF-8 character starting at text[i].
size_t CharLength(const std::string& text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(n, text.size() - i);
}

} // namespace

std::string NormaliseLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

TSize MeasureText(TCanvas& canvas, const TFontDesc& font, const std::string& text) {
    const TFontDesc saved = canvas.Font();
    canvas.SetFont(font);
    TSize size;
    for (const std::string& line : SplitLines(text)) {
        const TSize extent = canvas.TextExtent(line);
        size.cx = std::max(size.cx, extent.cx);
        size.cy += extent.cy;
    }
    canvas.SetFont(saved);
    return size;
}

void WrapText(const std::string& text, TCanvas& canvas, int maxWidth, std::vector<std::string>& lines) {
    std::string line;
    for (size_t pos = 0; pos < text.size();) {
        if ((text[pos] == '\r' || text[pos] == '\n') && pos + 1 < text.size() && text[pos + 1] == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            pos += 2;
            continue;
        }
        const size_t n = CharLength(text, pos);
        std::string candidate = line + text.substr(pos, n);
        if (canvas.TextExtent(candidate).cx <= maxWidth) {
            line = std::move(candidate);
            pos += n;
        } else if (line.empty()) {
            lines.push_back(std::move(candidate)); // one character wider than the limit
            pos += n;
        } else if (const size_t blank = candidate.rfind(' '); blank != std::string::npos) {
            // The blank stays with its line; what followed it is read again.
            pos += n - (candidate.size() - blank - 1);
            candidate.resize(blank + 1);
            lines.push_back(std::move(candidate));
            line.clear();
        } else {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
}

namespace {

// Two bytes of a word, at bits 0 and 16, each times factor / 255 rounded down: (x + 1 + x / 256)
// / 256 equals x / 255 for every product of two bytes, and the lanes never carry into each other.
inline uint32_t ScaleLanes(uint32_t lanes, uint32_t factor) {
    const uint32_t x = (lanes & 0x00FF00FFu) * factor;
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Every byte of each pixel in the rows' span (right and bottom included) scaled by factor / 255,
// or all but the alpha byte. A run of one colour takes the result of the pixel before: boxes
// mostly lie over plain fills.
void DarkenPixels(TSurface& surface, const TRect& r, int factor, bool keepAlpha) {
    const uint32_t f = uint32_t(std::clamp(factor, 0, 255));
    const uint32_t kept = keepAlpha ? 0xFF000000u : 0u;
    uint32_t in = 0, out = 0;
    bool known = false;
    for (int y = r.Top; y <= r.Bottom; ++y) {
        uint32_t* row = surface.ScanLine(y);
        for (int x = r.Left; x <= r.Right; ++x) {
            if (!known || row[x] != in) {
                in = row[x];
                out = ScaleLanes(in, f) | ((ScaleLanes(in >> 8, f) << 8) & ~kept) | (in & kept);
                known = true;
            }
            row[x] = out;
        }
    }
}

} // namespace

void DarkenRect(TSurface& surface, const TRect& rect, int factor) {
    const TRect r{rect.Left + 5, rect.Top + 5, rect.Right + 5, rect.Bottom + 5};
    if (r.Left < 0 || r.Top < 0 || r.Right >= surface.Width() || r.Bottom >= surface.Height() ||
        r.Left > r.Right || r.Top > r.Bottom)
        return;
    DarkenPixels(surface, r, factor, false);
}

void Shadow(TSurface& surface, const TRect& rect) {
    DarkenRect(surface, rect, 178);
}

void PaintLabelShadow(TSurface& surface, const TRect& box, const IDrawingPropertyProvider* provider,
                      const TRect& covered) {
    int factor = 178;
    if (provider) {
        if (provider->PrintMode() != 0)
            return;
        factor = std::clamp(provider->IntSetting(ChartIntSlot::LabelShadowClarity), 0, 255);
    }
    constexpr int Offset = 5;
    const int top = std::max(box.Top + Offset, 0), bottom = std::min(box.Bottom + Offset, surface.Height());
    const int left = std::max(box.Left + Offset, 0), right = std::min(box.Right + Offset, surface.Width());
    if (top >= bottom || left >= right)
        return;
    // Every visible label is shaded on each paint: only the strips its own box leaves showing.
    const int holeTop = std::max(top, covered.Top), holeBottom = std::min(bottom, covered.Bottom);
    const int holeLeft = std::max(left, covered.Left), holeRight = std::min(right, covered.Right);
    if (holeTop >= holeBottom || holeLeft >= holeRight) {
        DarkenPixels(surface, {left, top, right - 1, bottom - 1}, factor, true);
        return;
    }
    const TRect strips[] = {{left, top, right - 1, holeTop - 1},
                            {left, holeBottom, right - 1, bottom - 1},
                            {left, holeTop, holeLeft - 1, holeBottom - 1},
                            {holeRight, holeTop, right - 1, holeBottom - 1}};
    for (const TRect& strip : strips)
        if (strip.Left <= strip.Right && strip.Top <= strip.Bottom)
            DarkenPixels(surface, strip, factor, true);
}

Tcandle* CandleAt(const TDataList& list, int index) {
    if (index < 0 || index >= list.Count())
        return nullptr;
    return dynamic_cast<Tcandle*>(list.GetItem(index));
}

} // namespace korvane
