/*
 * Checks the helpers that fill combo boxes from options. One kind of list holds pen styles and
 * depends on the line width and an extras flag; the other holds choices filled from a property's
 * edited value. The data of each pen style item holds its style number.
 */
#include "settings/ui/OptionCombos.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace korvane;

namespace {
std::vector<int> Styles(const QComboBox& combo) {
    std::vector<int> out;
    for (int i = 0; i < combo.count(); ++i)
        out.push_back(combo.itemData(i).toInt());
    return out;
}
} // namespace

TEST(OptionCombos, PenStylesByWidthAndExtras) {
    QComboBox combo;
    // An empty combo reports style 0.
    EXPECT_EQ(GetComboPenStyle(&combo), 0);
    FillPenStyleCombo(&combo, false);
    EXPECT_EQ(Styles(combo), (std::vector<int>{0, 1, 2, 3}));
    // At width 2 with extras, only the first style and the two extra styles are offered.
    FillPenStyleComboForWidth(&combo, true, 2);
    EXPECT_EQ(Styles(combo), (std::vector<int>{0, 4, 5}));
    FillPenStyleComboForWidth(&combo, false, 1);
    EXPECT_EQ(Styles(combo), (std::vector<int>{0, 1, 2, 3}));

    FillPenStyleComboForWidth(&combo, true, 2);
    SelectComboPenStyle(&combo, 5);
    EXPECT_EQ(GetComboPenStyle(&combo), 5);
    // A style that is not in the list selects the first item, which is style 0.
    SelectComboPenStyle(&combo, 2);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(GetComboPenStyle(&combo), 0);
}

TEST(OptionCombos, ChoiceFillsQuietlyWithTheEditedValue) {
    TIntCaseDef prop(0, {"Small", "Medium", "Large"});
    prop.SetEdited(2);
    QComboBox combo;
    combo.addItem("old");
    int changes = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
    // Filling replaces the old item and selects the edited index 2 without emitting
    // currentIndexChanged.
    FillIntCaseCombo(&combo, prop);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "Large");
}
