#pragma once
// Edits one text option in a single line. OK applies the edit and, for an option of the
// program options, writes the whole option tree to the registry copy; Cancel throws the edit
// away. Created for one use on the main thread.
#include "core/ui/LayoutDialog.h"

class QLineEdit;
class QPushButton;

namespace korvane {

class TstringDef;
class TtreePrList;

class TStringEditor : public TLayoutDialog {
    Q_OBJECT
public:
    TStringEditor(TstringDef& prop, TtreePrList* optionsRoot, QWidget* owner = nullptr);
    int Execute();

    QLineEdit* StringMaskEdit = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

private:
    void Finish(int result);

    TstringDef& prop_;
    TtreePrList* root_;
};

int ShowStringEditor(TstringDef& prop, TtreePrList* optionsRoot, QWidget* owner = nullptr);

} // namespace korvane
