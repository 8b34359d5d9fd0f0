#pragma once
#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korvane {

class IIndicatorOrderVarNames;
class TSignal;

// One output variable that an edit of an indicator removed while orders still use it: its orders
// are deleted, or moved to NewName when Rename is set.
struct TVD {
    std::string OldName;
    std::string NewName;
    bool Rename = false;
};

// "Indicator's order's correction": for each removed output variable the user chooses to delete
// its orders or to move them to one of the edited definition's outputs. "Do order's correction"
// (result 1) applies the choices to the orders; "Cancel Indicator editing" (result 2) changes
// nothing. Main thread.
class TReplAlertVarNames : public QDialog {
    Q_OBJECT
public:
    TReplAlertVarNames(IIndicatorOrderVarNames& orders, QWidget* owner);
    void Localize();
    // Every removed variable starts as "delete its orders"; the first is shown.
    void SetRemovedNames(const std::vector<std::string>& names);
    // The targets: the edited definition's output variables, the first chosen.
    void SetDefinition(const TSignal& definition);
    void SetDefinitionId(const std::string& id) { definitionId_ = id; }
    const std::vector<TVD>& Choices() const { return choices_; }

    QLabel* MessageLabel = nullptr;
    QListWidget* VarNamesListBox = nullptr;
    QRadioButton* DELETElayoutRadioButton = nullptr;
    QRadioButton* RENAMElayoutRadioButton = nullptr;
    QComboBox* VarNamesComboBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void VarNamesListBoxClick();
    void DELETElayoutRadioButtonClick();
    void RENAMElayoutRadioButtonClick();
    void VarNamesComboBoxChange();
    // Applies every choice in list order; a failing one is logged and the next goes on.
    void FormCloseQuery();
    TVD* Selected();

    IIndicatorOrderVarNames& orders_;
    std::vector<TVD> choices_;
    std::string definitionId_;
};

// Shows the dialog for the removed variables of the edited definition and returns its result: 1
// when the orders were corrected, 2 when the user cancelled the edit.
int ShowReplaceOutputVariables(const std::vector<std::string>& removedNames, const TSignal& definition,
                               const std::string& definitionId, IIndicatorOrderVarNames& orders,
                               QWidget* owner = nullptr);

} // namespace korvane
