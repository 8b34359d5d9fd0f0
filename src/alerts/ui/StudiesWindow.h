#pragma once
#include "alerts/StudyPlacement.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QTreeWidget;

namespace korvane {

// "Indicator select": the indicators of the quick list, in library order; "Add" (1) needs a
// choice, "Close" answers 2. Main thread.
class TfmIndicatorSelect : public QDialog {
public:
    TfmIndicatorSelect();
    void accept() override;
    // The chosen definition's ID; empty without a choice.
    std::string ChosenId() const;

    QListWidget* IndicatorsListBox;
};

// Shows the picker; on 1 `id` is the chosen definition's ID.
int ShowIndicatorSelect(std::string& id);

// "Atached studies": the indicator instances of one chart (trading systems left out), with
// Add, Properties, Edit (closes the list, then the caller opens the definition's script in the
// script editor), Delete and Close. Main thread.
class TTsignalListEditor : public QDialog {
public:
    explicit TTsignalListEditor(TGrFrameSet& body);

    void FillList();
    const std::vector<TStudyDescriptor>& Studies() const { return studies_; }
    // The study whose definition "Edit" asked for once the list has closed; null otherwise.
    TSignalHolder* ToEdit() const { return toEdit_; }

    QTreeWidget* ListView;
    QPushButton* AddButton;
    QPushButton* PropButton;
    QPushButton* EditButton;
    QPushButton* DelButton;

private:
    const TStudyDescriptor* Selected() const;
    void AddClicked();
    void PropClicked();
    void EditClicked();
    void DelClicked();

    TGrFrameSet& body_;
    std::vector<TStudyDescriptor> studies_;
    TSignalHolder* toEdit_ = nullptr;
};

// Lists the chart's studies in the window and shows it modally, then opens the editor "Edit" asked
// for; the modal result.
int ShowStudiesList(TGrFrameSet& body);

} // namespace korvane
