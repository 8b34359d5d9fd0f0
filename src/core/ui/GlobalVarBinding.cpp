#include "core/ui/GlobalVarBinding.h"

#include "core/Color.h"
#include "core/GlobalVar.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPalette>

#include <array>
#include <memory>

namespace korvane {

namespace {

uint32_t ToBgr(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

// The palette colour standing for each of the 31 system colour indexes.
std::array<uint32_t, 31> SnapshotSystemColors(const QPalette& p) {
    using R = QPalette;
    const QColor disabledText = p.color(R::Disabled, R::Text);
    const QColor table[31] = {
        p.color(R::Button),
        p.color(R::Window),
        p.color(R::Highlight),
        p.color(R::Mid),
        p.color(R::Window),
        p.color(R::Base),
        p.color(R::Shadow),
        p.color(R::WindowText),
        p.color(R::Text),
        p.color(R::HighlightedText),
        p.color(R::Window),
        p.color(R::Window),
        p.color(R::Mid),
        p.color(R::Highlight),
        p.color(R::HighlightedText),
        p.color(R::Button),
        p.color(R::Mid),
        disabledText,
        p.color(R::ButtonText),
        disabledText,
        p.color(R::Light),
        p.color(R::Shadow),
        p.color(R::Midlight),
        p.color(R::ToolTipText),
        p.color(R::ToolTipBase),
        p.color(R::Window),
        p.color(R::Link),
        p.color(R::Highlight),
        p.color(R::Mid),
        p.color(R::Highlight),
        p.color(R::Window),
    };
    std::array<uint32_t, 31> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = ToBgr(table[i]);
    return out;
}

} // namespace

void BindGlobalsToWidgets() {
    SetApplicationIconLoader([](const std::string& path) {
        const QString file = QString::fromStdString(path);
        if (!QFileInfo::exists(file))
            return;
        const QIcon icon(file);
        if (!icon.isNull())
            QApplication::setWindowIcon(icon);
    });
    auto colors =
        std::make_shared<const std::array<uint32_t, 31>>(SnapshotSystemColors(QApplication::palette()));
    SetSystemColorResolver([colors](int index) {
        return index >= 0 && index < 31 ? (*colors)[static_cast<size_t>(index)] : 0u;
    });
}

} // namespace korvane
