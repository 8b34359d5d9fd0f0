#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace korvane {

class TAdvListBox;
class TIntegerInListSP;

// Edits the item names of an enumeration parameter in place: names must be identifiers, unique
// without regard to case; a bad name holds the selection, New, the moves and OK. The caller
// hands a copy and keeps it only after OK. Main thread.
class TEnumEditor : public QDialog {
    Q_OBJECT
public:
    explicit TEnumEditor(QWidget* owner);
    // mrOk (1) or mrCancel (0 from a closed window counts as Cancel).
    static int Execute(TIntegerInListSP& parameter, QWidget* owner);
    void SetParameter(TIntegerInListSP* parameter);
    void Localize();
    // The name field into the entry at index; false, with its message, for a bad name.
    bool StoreName(int index);

    void NewParamButtonClick();
    void deleteParamButtonClick();
    void inpMoveUpButtonClick() { Move(-1); }
    void inpMoveDownButtonClick() { Move(1); }

    QLineEdit* nameEdit = nullptr;
    TAdvListBox* namesListBox = nullptr;
    QPushButton* NewParamButton = nullptr;
    QPushButton* deleteParamButton = nullptr;
    QPushButton* inpMoveUpButton = nullptr;
    QPushButton* inpMoveDownButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Move(int by);
    void ShowEntry(int index);
    void Refuse(const QString& text);

    TIntegerInListSP* parameter_ = nullptr;
    QString badNameTemplate_;
    QString duplicateTemplate_;
};

} // namespace korvane
