#pragma once
#include "alerts/EditorOptions.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QsciScintilla;

namespace korvane {

class TColorButton;
class TtreePrList;

// "Editor Options": the two switches, the editor font with a sample, and the look of each
// highlighter attribute. Works on its own copy of the options; OK copies them back. Main thread.
class TEditorOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditorOptionsForm(QWidget* parent = nullptr);

    // Shows the dialog over a copy of the options; true, with the options changed, for OK.
    static bool Execute(TEditorOptions& options, QWidget* parent = nullptr);
    const TEditorOptions& Options() const { return options_; }
    void LoadControls(const TEditorOptions& options);
    void done(int result) override;

private:
    void Localize();
    void AttrListBoxClick();
    void StoreAttribute(int index);
    void ShowAttribute(int index);
    void StoreControls();
    void ChooseFont();

    TEditorOptions options_;
    int remembered_ = -1;
    QCheckBox* codeParameters_;
    QCheckBox* codeCompletion_;
    QLabel* fontLabel_;
    QLabel* sample_;
    QListWidget* attrList_;
    QLabel* backgroundLabel_;
    QLabel* foregroundLabel_;
    TColorButton* background_;
    TColorButton* foreground_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QCheckBox* underline_;
};

// The script editor's "Editor options" action: the dialog over the editor's options; on OK
// the editor shows them at once and the program options keep them for editors opened later.
bool EditEditorOptions(TEditorOptions& options, QsciScintilla& editor, TtreePrList& programOptions,
                       QWidget* parent = nullptr);

} // namespace korvane
