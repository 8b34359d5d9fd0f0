/*
 * Runs find and replace over a QsciScintilla editor through a dialog that stays open beside it.
 * The dialog's buttons read its controls and call Find or Replace. Both go through Search, which
 * sets Scintilla's target range and search flags and returns a match position or -1. Open records
 * the selection start and clears wrapped_, and Find uses these two to ask once about wrapping and
 * to stop when a wrapped search passes the starting place. Replace always searches down and groups
 * its edits into one undo action.
 */
#include "alerts/ui/ScriptSearch.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace korvane {

// The search object is a child of owner and the dialog is parented to owner, so both are deleted
// with it. The direction starts as down.
TScriptSearch::TScriptSearch(QsciScintilla& editor, QWidget& owner) : QObject(&owner), editor_(editor) {
    Dialog = new QDialog(&owner);
    Dialog->setObjectName(QStringLiteral("FindDialog1"));
    FindEdit = new QLineEdit;
    ReplaceEdit = new QLineEdit;
    MatchCaseBox = new QCheckBox(QStringLiteral("Match case"));
    WholeWordBox = new QCheckBox(QStringLiteral("Whole word"));
    DownBox = new QCheckBox(QStringLiteral("Down"));
    DownBox->setChecked(true);
    FindButton = new QPushButton(QStringLiteral("Find Next"));
    ReplaceButton = new QPushButton(QStringLiteral("Replace"));
    ReplaceAllButton = new QPushButton(QStringLiteral("Replace All"));
    auto* grid = new QGridLayout(Dialog);
    grid->addWidget(new QLabel(QStringLiteral("Find what:")), 0, 0);
    grid->addWidget(FindEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Replace with:")), 1, 0);
    grid->addWidget(ReplaceEdit, 1, 1);
    grid->addWidget(MatchCaseBox, 2, 0);
    grid->addWidget(WholeWordBox, 2, 1);
    grid->addWidget(DownBox, 3, 0);
    grid->addWidget(FindButton, 0, 2);
    grid->addWidget(ReplaceButton, 1, 2);
    grid->addWidget(ReplaceAllButton, 2, 2);
    connect(FindButton, &QPushButton::clicked, this, [this] {
        Find(FindEdit->text(), MatchCaseBox->isChecked(), WholeWordBox->isChecked(), DownBox->isChecked());
    });
    auto replace = [this](bool all) {
        Replace(FindEdit->text(), ReplaceEdit->text(), MatchCaseBox->isChecked(), WholeWordBox->isChecked(),
                all);
    };
    connect(ReplaceButton, &QPushButton::clicked, this, [replace] { replace(false); });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [replace] { replace(true); });
}

// Each opening restarts the wrap state, so a search that completed earlier does not end this one.
void TScriptSearch::Open(bool replacing) {
    searchStart_ = editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    wrapped_ = false;
    for (QWidget* w : {static_cast<QWidget*>(ReplaceEdit), static_cast<QWidget*>(ReplaceButton),
                       static_cast<QWidget*>(ReplaceAllButton)})
        w->setVisible(replacing);
    Dialog->setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    Dialog->show();
}

// Searches from from to the end of the text when down, or from from back to 0 when up, since
// Scintilla searches backwards when the target start lies past its end. The needle goes in as
// UTF-8 bytes with its byte length. On a match, the target becomes the matched range, which
// callers read through SCI_GETTARGETEND.
long TScriptSearch::Search(long from, const QString& text, bool matchCase, bool wholeWord, bool down) {
    const QByteArray needle = text.toUtf8();
    const long end = down ? editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) : 0;
    editor_.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS,
                          (matchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0) |
                              (wholeWord ? QsciScintillaBase::SCFIND_WHOLEWORD : 0));
    editor_.SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, from);
    editor_.SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, end);
    return editor_.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, needle.size(), needle.constData());
}

bool TScriptSearch::Ask(const QString& title, const QString& text) {
    // The question is parented to the dialog while it is shown, and to the editor's window
    // otherwise.
    return QMessageBox::question(Dialog->isVisible() ? Dialog : editor_.window(), title, text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TScriptSearch::Complete(const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Search"),
                    QStringLiteral("Search complete. No more occurences of \"%1\" found.").arg(text),
                    QMessageBox::Ok, editor_.window());
    box.exec();
    // wrapped_ stays set until the next Open.
    Dialog->close();
}

bool TScriptSearch::Find(const QString& text, bool matchCase, bool wholeWord, bool down) {
    const long selStart = editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selEnd = editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    // Down starts at the selection end so the selected match is not found again; up starts at the
    // selection start.
    const long pos = Search(down ? selEnd : selStart, text, matchCase, wholeWord, down);
    if (pos >= 0) {
        // After a wrap, only matches short of the starting place count. If the search was opened
        // at 100 and runs down, a match at 40 is selected, while one at 120 ends the search and
        // the old selection is put back.
        if (!wrapped_ || (down ? pos < searchStart_ : pos > searchStart_)) {
            editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, pos,
                                  editor_.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND));
            return true;
        }
        editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, selStart, selEnd);
        Complete(text);
        return false;
    }
    if (wrapped_) {
        Complete(text);
        return false;
    }
    const QString question = QStringLiteral("Search has reached the %1 of text. Would you like to continue "
                                            "searching from the %2?")
                                 .arg(down ? QStringLiteral("end") : QStringLiteral("beginning"),
                                      down ? QStringLiteral("beginning") : QStringLiteral("end"));
    if (!Ask(QStringLiteral("Search"), question))
        return false;
    const long restart = down ? 0 : editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Moving the caret empties the selection, so the recursive call searches from 0 down or from
    // the end up. With wrapped_ set, that call cannot ask again.
    editor_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, restart);
    wrapped_ = true;
    return Find(text, matchCase, wholeWord, down);
}

void TScriptSearch::Replace(const QString& text, const QString& replacement, bool matchCase, bool wholeWord,
                            bool all) {
    const QByteArray with = replacement.toUtf8();
    // Replace all starts at 0. A single replace starts at the selection start, so a selected match
    // is the one replaced, and otherwise the next match down.
    if (all) {
        if (!Ask(QStringLiteral("Confirm"),
                 QStringLiteral("Are you sure you want to replace all \"%1\" with \"%2\"?")
                     .arg(text, replacement)))
            return;
        editor_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
    } else {
        // The selected match is replaced first.
        editor_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                              editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    }
    int replaced = 0;
    long from = editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    editor_.beginUndoAction();
    while (Search(from, text, matchCase, wholeWord, true) >= 0) {
        editor_.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, with.size(), with.constData());
        // Going on from the end of the inserted text keeps that text out of the search: replacing
        // "a" with "aa" steps past each new "aa" rather than growing it without end.
        from = editor_.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        ++replaced;
        if (!all)
            break;
    }
    editor_.endUndoAction();
    if (replaced == 0) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Replacing"),
                        QStringLiteral("Nothing was found"), QMessageBox::Ok, editor_.window());
        box.exec();
        return;
    }
    // After a single replace, the next match down is selected, whatever the direction box says.
    editor_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, from);
    if (!all)
        Find(text, matchCase, wholeWord, true);
}

} // namespace korvane
