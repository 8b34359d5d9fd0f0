#pragma once
#include "core/ui/LayoutDialog.h"

#include <string>

class QPushButton;

namespace korvane {

class TborderLayout;

// The symbol picker: 65 buttons showing the symbols of the symbol characters; a click closes it
// with mrOk and records the button's character. Main thread only.
class TSymbols : public TLayoutDialog {
    Q_OBJECT
public:
    explicit TSymbols(QWidget* owner = nullptr);

    // Localises and lays the picker out.
    void Prepare();
    // The chosen symbol ("+" until a symbol button is clicked).
    QString Symbol() const { return symbol_; }

    // Shows the picker; `symbol` gets the clicked caption, or "+" when cancelled, and becomes
    // the last symbol.
    static int Execute(std::string& symbol);

    QWidget* ButtonPanel = nullptr;
    QPushButton* CancelButton = nullptr;
    QWidget* mainPanel = nullptr;

private:
    TborderLayout* border_ = nullptr;
    QString symbol_ = QStringLiteral("+");
};

// The symbol chosen last (empty until the picker was used).
std::string LastSymbol();

} // namespace korvane
