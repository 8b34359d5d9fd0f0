/*
 * Runs one pane's comment tool. Start switches the pane's mouse into a tool mode and routes press,
 * move and release to this object. The object builds a plain-text comment at the press, stretches
 * it during the drag and hands it to Finish on release. Finish opens the editor, sizes a
 * click-placed frame to its text, and gives the comment to the target or to the pane's first
 * graphics set, or frees it. Each Start serves a single placement, because the target and its
 * alive check are cleared on release. The tool is a named child of its pane and is found again by
 * that name.
 */
#include "chartwin/PaneCommentTool.h"

#include "chart/CommentFrame.h"
#include "chart/GraphicsSet.h"
#include "chart/GridDescriptor.h"
#include "chart/Layers.h"
#include "chart/ObjectGroup.h"
#include "chart/PlainText.h"
#include "chart/VGridDescr.h"
#include "chart/ui/QtCanvas.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneCursors.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/TradeLineLooks.h"
#include "core/Seam.h"
#include "settings/ProgramOptions.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cctype>

namespace korvane {

namespace {

// The draw-tool code and the state number the pane's mouse receives for this mode.
constexpr int CommentToolCode = 4;
constexpr int CommentToolState = 11;

// Also true for an empty string, so an empty comment counts as blank.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// A frame placed by a click alone takes the size of its text, unwrapped.
void SizeFrameToText(TplainText& comment) {
    // Only a degenerate frame is resized; a frame opened by dragging keeps the size the drag gave
    // it.
    TtextPolyGone& frame = comment.Frame();
    if (!frame.IsDegenerate())
        return;
    // The 1x1 image only supplies a painter for measuring text in the comment's font; nothing
    // visible is drawn.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    TQtCanvas canvas(painter);
    canvas.SetFont(comment.MakeLogFont());
    int widest = 0, total = 0;
    size_t start = 0;
    // The `<=` also measures the part after the last newline, even an empty one. For example,
    // "a\n" gives the lines "a" and "", and the empty line is measured as one space so it still
    // adds a line height.
    while (start <= comment.Text.size()) {
        size_t end = comment.Text.find('\n', start);
        if (end == std::string::npos)
            end = comment.Text.size();
        std::string line = comment.Text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const TSize size = canvas.TextExtent(line.empty() ? std::string(" ") : line);
        widest = std::max(widest, size.cx);
        total += size.cy;
        // After the last line, end equals the text size, so start becomes size + 1 and the loop
        // stops.
        start = end + 1;
    }
    // The frame gets the widest line plus 4 on one edge and the summed line heights on the other.
    frame.ResizeEdge(5, widest + 4);
    frame.ResizeEdge(6, total);
}

} // namespace

TPaneCommentTool::TPaneCommentTool(TGrFrame& pane) : QObject(&pane), pane_(pane) {
    setObjectName(QStringLiteral("CommentTool"));
}

TPaneCommentTool::~TPaneCommentTool() = default;

void TPaneCommentTool::Start(TBg* target, std::function<bool()> alive) {
    // Trading-system panes get no comment tool; the mouse and any earlier target stay as they
    // were.
    if ((pane_.Kind() & 0xFFFF) == panekind::TradingSystem)
        return;
    // A comment still pending from an earlier press is dropped.
    comment_.reset();
    target_ = target;
    alive_ = std::move(alive);
    TPaneToolMode mode;
    mode.DrawToolCode = CommentToolCode;
    mode.Cursor = chartcursor::TrendLine;
    mode.StateNumber = CommentToolState;
    pane_.Mouse().StartToolMode(mode);
    Bind();
}

void TPaneCommentTool::Bind() {
    TPaneMouse& mouse = pane_.Mouse();
    // The handlers capture this; that is sound only because the pane owns the tool as its child.
    mouse.OnMouseDown = [this](int b, uint8_t k, int x, int y) { MouseDown(b, k, x, y); };
    mouse.PaneMoveHandler = [this](uint8_t k, int x, int y) { MouseMove(k, x, y); };
    mouse.OnMouseUp = [this](int b, uint8_t k, int x, int y) { MouseUp(b, k, x, y); };
}

void TPaneCommentTool::MouseDown(int button, uint8_t, int x, int y) {
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    // Only a left press on a pane with a graphics set and a time axis starts a comment.
    if (button != mousebutton::Left || !set || !pane_.TimeAxis())
        return;
    pane_.Mouse().ClearSelection();
    TChartObjectContext context{nullptr, nullptr, pane_.TimeAxis(), &set->PriceAxis(), set->Layer(),
                                pane_.Layers()};
    // The comment goes to the "Comments" layer when the pane's layers have one, otherwise to the
    // set's layer.
    if (pane_.Layers())
        if (Tlayer* layer = pane_.Layers()->FindLayer("Comments"))
            context.Layer = layer;
    // The press point in chart values. Placement runs as step 1 here, step 2 on each move and step
    // 3 on release.
    const double time = pane_.TimeAxis()->PixelToValueF(x);
    const double price = set->PriceAxis().PixelToValueF(y);
    comment_ = NewChartObject<TplainText>(context, time, price);
    comment_->SetCorrector(&pane_);
    comment_->PlaceByMouse(1, time, price);
}

void TPaneCommentTool::MouseMove(uint8_t, int x, int y) {
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    // Moves without a pending comment (before a press, or after an ignored one) do nothing.
    if (!comment_ || !set)
        return;
    comment_->PlaceByMouse(2, pane_.TimeAxis()->PixelToValueF(x), set->PriceAxis().PixelToValueF(y));
}

void TPaneCommentTool::MouseUp(int button, uint8_t, int x, int y) {
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    if (button != mousebutton::Left || !comment_ || !set)
        return;
    comment_->PlaceByMouse(3, pane_.TimeAxis()->PixelToValueF(x), set->PriceAxis().PixelToValueF(y));
    // The target counts only while alive_ confirms it; without an alive check it is taken as it
    // is.
    TBg* target = target_ && (!alive_ || alive_()) ? target_ : nullptr;
    const bool forTarget = target_ != nullptr;
    // Clearing these makes the next placement a free comment unless Start is called again with a
    // target.
    target_ = nullptr;
    alive_ = nullptr;
    if (forTarget && !target) { // the object went while the comment was placed
        // The comment is freed rather than added to the pane's objects, and the pane returns to
        // selection.
        comment_.reset();
        if (pane_.Body())
            pane_.Body()->StartSelectionTool();
        pane_.FullRepaint();
        return;
    }
    Finish(target);
}

void TPaneCommentTool::Finish(TBg* target) {
    // The comment moves to a local so comment_ is empty during the modal editor. The QPointer
    // tells whether the pane, and this tool with it, was destroyed meanwhile; in that case no
    // member may be touched.
    std::unique_ptr<TplainText> comment = std::move(comment_);
    QPointer<TGrFrame> pane(&pane_);
    const bool ownLook = comment->GetOwnLook();
    // Own look is forced on for the editor; a cancelled edit restores the earlier flag.
    comment->SetOwnLook(true);
    IObjectPropertiesDialogs* dialogs = Seam<IObjectPropertiesDialogs>();
    const bool ok = dialogs && dialogs->EditComment(pane_.Body(), *comment);
    if (!pane) // the chart went while the editor was open
        return;
    if (ok)
        SizeFrameToText(*comment);
    else
        comment->SetOwnLook(ownLook);
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    // A comment is kept only if the editor confirmed, its text is not blank and a graphics set
    // still exists. Otherwise the local pointer frees it on return.
    const bool keep = ok && !Blank(comment->Text) && set;
    if (keep && target) {
        comment->SetCorrector(nullptr);
        target->SetComment(std::move(comment));
        // A trade line's record refers to its comment, so that a rebuilt line takes it back.
        if (TGraphicsScreen* model = pane_.Body() ? pane_.Body()->ChartModel() : nullptr)
            StoreTradeLineLook(*model, *target);
    } else if (keep) {
        // The set's object list takes the raw pointer released here.
        set->UserObjects().Add(comment.release());
    }
    // With a body, the selection tool follows a target comment, missing options or AutoPick.
    // Without a body, the mouse goes to selection mode. Otherwise Bind keeps the free tool on for
    // another comment.
    const TProgramOptions* options = ProgramOptions();
    if (pane_.Body() && (target || !options || options->AutoPick))
        pane_.Body()->StartSelectionTool();
    else if (!pane_.Body())
        pane_.Mouse().StartSelectionMode();
    else
        Bind();
    pane_.FullRepaint();
}

TPaneCommentTool* CommentToolOf(const TGrFrame& pane) {
    // Direct children only. Null when InstallCommentTool was never called for the pane.
    return pane.findChild<TPaneCommentTool*>(QStringLiteral("CommentTool"), Qt::FindDirectChildrenOnly);
}

void InstallCommentTool(TGrFrame& pane) {
    // The pane, as QObject parent, owns and deletes the tool.
    new TPaneCommentTool(pane);
}

void StartObjectCommentTool(TGrFrame& pane, TBg& target, std::function<bool()> alive) {
    // A pane without an installed tool ignores the request.
    if (TPaneCommentTool* tool = CommentToolOf(pane))
        tool->Start(&target, std::move(alive));
}

} // namespace korvane
