#pragma once
#include "alerts/ui/ConstantsCheck.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace korvane {

class TSignal;
class TSignalProperty;
class TSignalPropertyList;

// The constants of one indicator instance: a "Name" / "Value" tree with one row per parameter,
// read-only rows greyed, "-" rows unnamed (an editable one a low separator), list parameters
// chosen from their items. A click on a row opens its value editor; ending the edit checks the
// text against the parameter's kind and bounds and keeps the editor open on a refusal. The
// parameters change only in ReadInstrumentRows. Main thread.
class TSignalCalcPropFrameNEW : public QWidget {
    Q_OBJECT
public:
    // Row kinds.
    static constexpr int ReadOnlyRow = 0, ValueRow = 1, ListRow = 2, SeparatorRow = 3;

    explicit TSignalCalcPropFrameNEW(QWidget* owner);

    // Its parameters tell which ones are read-only; may be null.
    void SetDefinition(const TSignal* definition) { definition_ = definition; }
    void LoadTexts();
    void SetProperties(TSignalPropertyList* parameters);
    bool IsReadOnlyProperty(const TSignalProperty& parameter) const;
    // Every row but a separator writes its value text into its parameter.
    void ReadInstrumentRows();

    // Opens the value editor of the row (nothing for read-only rows and separators).
    void EditRow(int row);
    // Ends an open edit: false, with the message, when the text is refused (the editor stays).
    bool EndEdit();
    void CancelEdit();
    bool Editing() const { return editor_ != nullptr; }
    QWidget* Editor() const { return editor_; }
    int RowKind(int row) const;

    QTreeWidget* VST = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CloseEditor();
    void FitColumns();

    const TSignal* definition_ = nullptr;
    TSignalPropertyList* parameters_ = nullptr;
    TConstantsTexts texts_;
    QWidget* editor_ = nullptr;
    QTreeWidgetItem* editItem_ = nullptr;
};

} // namespace korvane
