#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QsciScintilla;

namespace korvane {

// Find and replace in the script editor. Searching down past the last match asks once whether
// to go on from the beginning (up: from the end); after that only matches before the place
// where the dialog was opened count, then the search is complete. Main thread.
class TScriptSearch : public QObject {
    Q_OBJECT
public:
    TScriptSearch(QsciScintilla& editor, QWidget& owner);
    // Shows the find or the replace dialog from the editor's selection start.
    void SearchActionExecute() { Open(false); }
    void ReplaceActionExecute() { Open(true); }
    // True when a match was selected.
    bool Find(const QString& text, bool matchCase, bool wholeWord, bool down);
    // Replaces the next match (then finds the one after it) or, after a question, every match.
    void Replace(const QString& text, const QString& replacement, bool matchCase, bool wholeWord, bool all);

    QDialog* Dialog = nullptr;
    QLineEdit* FindEdit = nullptr;
    QLineEdit* ReplaceEdit = nullptr;
    QCheckBox* MatchCaseBox = nullptr;
    QCheckBox* WholeWordBox = nullptr;
    QCheckBox* DownBox = nullptr;
    QPushButton* FindButton = nullptr;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;

private:
    void Open(bool replacing);
    long Search(long from, const QString& text, bool matchCase, bool wholeWord, bool down);
    bool Ask(const QString& title, const QString& text);
    void Complete(const QString& text);

    QsciScintilla& editor_;
    long searchStart_ = 0;
    bool wrapped_ = false;
};

} // namespace korvane
