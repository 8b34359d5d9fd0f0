/*
 * Builds the line-look controls that the look dialogs share, and moves a tool's width, colour and
 * pen style between those controls and a TBg. Each list takes its icons by index from a named
 * image list. List positions map straight to values: width 1 is item 0, and pen style n is item n.
 */
#include "alerts/ui/LineLookControls.h"

#include "core/ui/DialogColors.h"
#include "chart/ChartObject.h"
#include "core/ui/ColorButton.h"
#include "core/ui/ImageListContainer.h"
#include "gridbase/GridFonts.h"

#include <QComboBox>

#include <algorithm>

namespace korvane {

namespace {

// An item whose index has no image gets an empty icon, and so does every item when the list is
// missing; with 3 images, Width4 and Width5 stay bare.
QComboBox* ImageCombo(const char* name, const char* list, const QStringList& items) {
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    const TImageList* images = ImageListContainer().List(QLatin1String(list));
    if (images)
        combo->setIconSize(images->Size);
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(images && i < images->Count() ? QIcon(images->Images[i]) : QIcon(), items[i]);
    combo->adjustSize();
    return combo;
}

} // namespace

TColorButton* NewColorBox(const char* name) {
    auto* box = new TColorButton;
    box->setObjectName(QLatin1String(name));
    box->resize(box->minimumSizeHint().expandedTo(QSize(90, 24)));
    box->SetPalette(StandardPalette(), 5, QString());
    return box;
}

QComboBox* NewWidthsList() {
    return ImageCombo("WidthsComboBoxEx", "LineWidthsImageList",
                      {"Width1", "Width2", "Width3", "Width4", "Width5"});
}

QComboBox* NewPenStyleList() {
    return ImageCombo("PSComboBoxEx", "PsImageList", {"Solid", "Dash", "Dot", "DashDot"});
}

void SelectWidth(QComboBox& list, int width) {
    // A width of 0 or below also lands on item 0; width 7 in the five-item list gives item 6, past
    // the count, so -1 is set.
    const int item = std::max(width - 1, 0);
    list.setCurrentIndex(item < list.count() ? item : -1);
}

void SelectPenStyle(QComboBox& list, int style) {
    list.setCurrentIndex(style >= 0 && style < list.count() ? style : -1);
}

void WriteLineLook(const TColorButton& color, const QComboBox& widths, const QComboBox& styles, TBg& tool) {
    // When no width is selected, currentIndex is -1 and LineWidth becomes 0.
    tool.LineWidth = widths.currentIndex() + 1;
    tool.Color = FromQColor(color.Color());
    if (styles.currentIndex() >= 0)
        tool.PenStyle = TPenStyle(styles.currentIndex());
}

} // namespace korvane
