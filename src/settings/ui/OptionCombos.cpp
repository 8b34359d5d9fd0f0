/*
 * Fills and reads the option dialogs' combo boxes. An int-case combo holds the choice's texts, and
 * its position is the value. A pen-style combo holds a drawn picture per style, with the style
 * number stored as item data. Because FillPenStyleComboForWidth can skip styles, position and
 * style may differ, so Select and Get go by data rather than by index.
 */
#include "settings/ui/OptionCombos.h"

#include "core/ui/QtText.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace korvane {

namespace {

// 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
QIcon PenStylePicture(int style) {
    // Indexed directly by style number, in the order the comment above gives.
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    // A white 48 by 12 picture with a one-pixel black line across its middle, from x 2 to 45.
    QPixmap picture(48, 12);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1, styles[style]));
    p.drawLine(2, 6, 45, 6);
    return QIcon(picture);
}

void AddStyle(QComboBox* combo, int style) {
    combo->addItem(PenStylePicture(style), QString(), style);
}

} // namespace

void FillIntCaseCombo(QComboBox* combo, const TIntCaseDef& prop) {
    QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& text : prop.Items)
        combo->addItem(ToQ(text));
    // An edited value past the last item leaves nothing selected. For example, with three items
    // and an edited value of 3, the index becomes -1.
    combo->setCurrentIndex(prop.Edited() < combo->count() ? prop.Edited() : -1);
}

void FillPenStyleCombo(QComboBox* combo, bool extraStyles) {
    combo->clear();
    // Gives four items, or six with the extra styles.
    for (int style = 0; style <= (extraStyles ? 5 : 3); ++style)
        AddStyle(combo, style);
}

void FillPenStyleComboForWidth(QComboBox* combo, bool extraStyles, int penWidth) {
    combo->setCurrentIndex(-1);
    combo->clear();
    AddStyle(combo, 0);
    // For example, with pen width 2 and extra styles, the items are styles 0, 4 and 5 at positions
    // 0, 1 and 2.
    if (penWidth <= 1)
        for (int style = 1; style <= 3; ++style)
            AddStyle(combo, style);
    if (extraStyles) {
        AddStyle(combo, 4);
        AddStyle(combo, 5);
    }
}

void SelectComboPenStyle(QComboBox* combo, int style) {
    int index = combo->findData(style);
    // A style absent from the list, such as 2 in a width-2 combo, falls back to the first item.
    // Both fill functions put style 0 there.
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

int GetComboPenStyle(const QComboBox* combo) {
    int index = combo->currentIndex();
    if (index < 0 || index >= combo->count())
        return 0;
    return combo->itemData(index).toInt();
}

} // namespace korvane
