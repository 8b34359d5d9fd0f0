#pragma once
#include "alerts/ScriptCompletion.h"

#include <QListWidget>

#include <vector>

class QsciScintilla;

namespace korvane {

// The script editor's completion list: a popup under the caret listing the items whose name
// starts with the word typed before the caret (ignoring case), narrowing as the user types.
// Enter, Tab or a double click puts the chosen name in place of that word; Esc, a character that
// ends the word or a caret move out of it closes the list. The editor keeps the keyboard focus.
// Owned by the editor's page tools; main thread.
class TCodeCompletionList : public QListWidget {
    Q_OBJECT
public:
    explicit TCodeCompletionList(QsciScintilla& editor);
    // Shows the items that match the typed word; false, and nothing shown, when none does.
    bool Open(std::vector<TCompletionItem> items);
    void Close();
    // The chosen name in place of the typed word.
    void Complete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The typed word is what lies between the word's start and the caret.
    void Refilter();
    QByteArray TypedWord() const;

    QsciScintilla& editor_;
    std::vector<TCompletionItem> items_;
    long wordStart_ = 0;
};

} // namespace korvane
