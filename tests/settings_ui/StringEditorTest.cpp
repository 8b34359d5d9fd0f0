/*
 * Opens the string editor for a TstringDef node and checks both ways out of it. OK copies the
 * typed line into the value. Cancel leaves the value as it was and resets the pending edit to
 * match it.
 */
#include "support/DialogTestKit.h"

#include "settings/TreePrList.h"
#include "settings/ui/StringEditor.h"

#include <QLineEdit>

using namespace korvane;
using namespace korvane::test;

TEST(StringEditor, OkAppliesTheLineAndCancelRestoresTheEdit) {
    TtreePrList root;
    TtreePrList* node = root.AddTop("Greeting", "Greeting text", {}, std::make_unique<TstringDef>("Hello"));
    auto& prop = static_cast<TstringDef&>(*node->Property());

    int result = RunModal([&] { return ShowStringEditor(prop, &root); },
                          [](QDialog* d) {
                              // The dialog title is the node's caption, and the line starts from
                              // the edited text.
                              EXPECT_EQ(d->windowTitle(), QStringLiteral("Greeting text"));
                              auto* edit = d->findChild<QLineEdit*>(QStringLiteral("StringMaskEdit"));
                              EXPECT_EQ(edit->text(), QStringLiteral("Hello"));
                              edit->setText(QStringLiteral("Good morning"));
                              Click(d, "OK");
                          });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(prop.Value(), "Good morning");

    // Cancel discards this half typed edit and replaces it with the value.
    prop.SetEdited("half typed");
    result = RunModal([&] { return ShowStringEditor(prop, &root); }, [](QDialog* d) { Click(d, "Cancel"); });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(prop.Edited(), "Good morning");
}
