/*
 * Shows a completion popup for the script editor and routes the editor's keys through it. The list
 * is a child of the editor but floats as a tooltip window that never takes the focus. Its event
 * filter intercepts the editor's keys while it is visible. Open stores the items, records where
 * the word before the caret starts, places the list under that word and fills it; Refilter runs
 * again after every caret move and every key the editor handles, and it hides the list when no
 * item matches. Complete replaces the text from the word start to the caret with the chosen name.
 */
#include "alerts/ui/CodeCompletionList.h"

#include "core/ui/QtText.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cctype>

namespace korvane {

namespace {

// Each row stores its three parts under separate roles so the delegate can paint them in different
// fonts.
enum TItemRole { KindRole = Qt::UserRole, NameRole, ParamsRole };

// The width of VariableKind sets the name column, so the name offset is the same whatever the
// row's kind and all names line up.
const char* const VariableKind = "data array";
const char* const FunctionKind = "function";

// The kind, then at one tab stop the name in bold and the parameters in normal weight.
class TCompletionItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem look = option;
        initStyleOption(&look, index);
        // The item's own text is cleared, so the style paints only the background and selection;
        // the three parts are drawn below.
        look.text.clear();
        look.widget->style()->drawControl(QStyle::CE_ItemViewItem, &look, painter, look.widget);
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QRect r = option.rect.adjusted(3, 0, -3, 0);
        const QFontMetrics plain(option.font);
        painter->setFont(option.font);
        painter->drawText(r, Qt::AlignVCenter, index.data(KindRole).toString());
        // The name starts after the width of the "data array" text plus two average characters.
        r.setLeft(r.left() + plain.horizontalAdvance(QLatin1String(VariableKind)) +
                  plain.averageCharWidth() * 2);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        const QString name = index.data(NameRole).toString();
        painter->drawText(r, Qt::AlignVCenter, name);
        // The parameters follow straight after the bold name, measured in the bold font.
        r.setLeft(r.left() + QFontMetrics(bold).horizontalAdvance(name));
        painter->setFont(option.font);
        painter->drawText(r, Qt::AlignVCenter, index.data(ParamsRole).toString());
        painter->restore();
    }
};

} // namespace

TCodeCompletionList::TCodeCompletionList(QsciScintilla& editor) : QListWidget(&editor), editor_(editor) {
    setObjectName(QStringLiteral("CodeCompletion"));
    // The tooltip flag makes the list a floating top-level popup. No activation and no focus leave
    // the keyboard with the editor, whose keys then reach the list through the event filter.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setItemDelegate(new TCompletionItemDelegate(this));
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_.installEventFilter(this);
    // Caret moves while the list is hidden never reopen it.
    connect(&editor_, &QsciScintilla::cursorPositionChanged, this, [this] {
        if (isVisible())
            Refilter();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { Complete(); });
}

QByteArray TCodeCompletionList::TypedWord() const {
    const long caret = editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Empty when the caret is at or before the word start, for example after it moved left past
    // the word.
    return caret > wordStart_ ? editor_.text(static_cast<int>(wordStart_), static_cast<int>(caret)).toUtf8()
                              : QByteArray();
}

bool TCodeCompletionList::Open(std::vector<TCompletionItem> items) {
    items_ = std::move(items);
    const long caret = editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The `true` argument counts only word characters, so the caret after "ma" in "x = ma" gives
    // the start of "ma"; with no word before the caret, the result is the caret position itself.
    wordStart_ = editor_.SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, caret, true);
    const int x =
        static_cast<int>(editor_.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, wordStart_));
    const int y =
        static_cast<int>(editor_.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, wordStart_));
    const int lineHeight = static_cast<int>(editor_.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    // Scintilla gives viewport coordinates; they are mapped to global ones because the list is a
    // top-level window, one line below the word start.
    move(editor_.viewport()->mapToGlobal(QPoint(x, y + lineHeight)));
    Refilter();
    // Refilter hides the list when nothing matches, so visibility is the result.
    return isVisible();
}

void TCodeCompletionList::Close() {
    hide();
    // `items_` stays until the next Open.
    clear();
}

void TCodeCompletionList::Refilter() {
    const long caret = editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const QByteArray typed = TypedWord();
    // Leaving the word (caret before its start, or a typed space or "(" in the span) clears every
    // row, so the list hides below.
    const bool inWord = caret >= wordStart_ && std::all_of(typed.begin(), typed.end(), [](char c) {
                            // bytes of other letters than ASCII count as letters, as the editor counts them
                            return (c & 0x80) || std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                        });
    clear();
    if (inWord) {
        // An empty prefix, with the caret at the word start, matches every item.
        const QString prefix = QString::fromUtf8(typed);
        for (const TCompletionItem& item : items_) {
            const QString name = ToQ(item.Name);
            if (!name.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            const QString kind = QLatin1String(item.Function ? FunctionKind : VariableKind);
            const QString params = ToQ(item.Params);
            // The tab-joined text is kept as the row's display text, while the delegate paints
            // from the roles.
            auto* row = new QListWidgetItem(kind + QLatin1Char('\t') + name + params, this);
            row->setData(KindRole, kind);
            row->setData(NameRole, name);
            row->setData(ParamsRole, params);
        }
    }
    if (count() == 0) {
        hide();
        return;
    }
    // The first row is made current so that Enter completes the top match.
    setCurrentRow(0);
    // At most ten lines; a shorter list as high as its lines.
    const int lines = std::min(count(), 10);
    // Fixed width; the height is the row height times the lines plus a frame on each side.
    // Example: 3 matches give 3 rows, and 25 give 10 rows with scrolling.
    resize(262, sizeHintForRow(0) * lines + 2 * frameWidth());
    show();
}

void TCodeCompletionList::Complete() {
    const QListWidgetItem* chosen = currentItem();
    if (!chosen) {
        Close();
        return;
    }
    // The name and caret are read before Close, because Close deletes the rows, `chosen` among
    // them.
    const QString name = chosen->data(NameRole).toString();
    const long caret = editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    Close();
    // The whole typed prefix is replaced, so the result takes the letter case of the item's name.
    editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, wordStart_, caret);
    editor_.replaceSelectedText(name);
}

bool TCodeCompletionList::eventFilter(QObject* watched, QEvent* event) {
    // The filter acts only on the editor's events, and only while the list is visible.
    if (watched != &editor_ || !isVisible())
        return false;
    if (event->type() == QEvent::FocusOut) {
        // The list closes, but `false` still lets the editor handle its focus loss.
        Close();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        Close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        Complete();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Navigation keys move the list's current row and never reach the editor, so the caret
        // stays put.
        QListWidget::keyPressEvent(key);
        return true;
    default:
        // The editor takes the key first; the list then follows the typed word.
        static_cast<QObject&>(editor_).event(event);
        if (isVisible())
            Refilter();
        return true;
    }
}

} // namespace korvane
