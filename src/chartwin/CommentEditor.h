#pragma once

class QWidget;

namespace korvane {

class TplainText;

// The comment text editor ("Edit comments"), which lives with the dialogs and is bound by the
// composition step through Seam<ICommentTextEditor>(). Unbound, a comment drawn on a chart gets
// no text and goes again. Main thread.
class ICommentTextEditor {
public:
    virtual ~ICommentTextEditor() = default;
    // Edits the comment's text and look in a modal dialog; true on OK.
    virtual bool EditComment(TplainText& comment, QWidget* parent) = 0;
};

} // namespace korvane
