/*
 * Checks that a font substitution table, written to the program home and loaded for the ENU
 * language, is applied to a dialog and to every widget it owns. LoadFontSubstitutions must run
 * before ApplyDialogFont, because the expected families are the substitutes the table names. A
 * widget whose Tag property holds KeepOwnFontTag keeps its own font, while its children are still
 * changed.
 */
#include "core/ui/DialogFont.h"
#include "core/FontSubstituting.h"
#include "platform/ProgramHome.h"
#include "support/TestHome.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace korvane;

TEST(DialogFont, AppliesTheSubstituteToOwnedWidgetsExceptTagMinusOne) {
    test::WriteFile(ProgramHome() + "fontsubst.xml",
                    "<FontDescription><FontSubstitutings Lang=\"ENU\">"
                    "<FontSubst FontName=\"KOArial\" FontSubst=\"Liberation Sans\"/>"
                    "<FontSubst FontName=\"KOMono\" FontSubst=\"Liberation Mono\"/>"
                    "</FontSubstitutings></FontDescription>");
    LoadFontSubstitutions("ENU");

    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel("Amount", &dialog);
    auto* group = new QGroupBox("Rates", &dialog);
    QFont own("DejaVu Serif", 13);
    group->setFont(own);
    // Tagging the group keeps its 13 point DejaVu Serif through both calls below; its family and
    // size are checked separately.
    group->setProperty("Tag", KeepOwnFontTag);
    auto* inner = new QLabel("1.2345", group);
    layout->addWidget(label);
    layout->addWidget(group);

    ApplyDialogFont(&dialog);
    EXPECT_EQ(dialog.font().family(), "Liberation Sans");
    EXPECT_EQ(label->font().family(), "Liberation Sans");
    EXPECT_EQ(group->font().family(), "DejaVu Serif");
    EXPECT_EQ(group->font().pointSize(), 13);
    EXPECT_EQ(inner->font().family(), "Liberation Sans"); // owned by the kept one, still visited

    // SetFontRecursive looks the given name up in the same loaded table, so KOMono becomes
    // Liberation Mono; the tagged group is still skipped.
    SetFontRecursive(&dialog, "KOMono");
    EXPECT_EQ(label->font().family(), "Liberation Mono");
    EXPECT_EQ(group->font().family(), "DejaVu Serif");
}
