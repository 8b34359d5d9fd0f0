/*
 * Builds and runs the right-click menu of a drawn object, and carries out its commands. Which
 * items show is decided from the object's class name through a small ancestry table, with names
 * compared ignoring case. PopupObjectMenu turns those choices into visible, enabled actions and
 * runs the menu modally at the pressed point. The properties, comment, parallel-line and
 * delete-all commands first check that the pane still exists and still holds the object. They then
 * call the command functions here, which change the pane's groups through its TPaneMouse and
 * repaint it.
 */
#include "chartwin/PaneObjectPopup.h"

#include "chart/ChartObject.h"
#include "chart/FibonacciArcFan.h"
#include "chart/FibonachiTools.h"
#include "chart/ObjectGroup.h"
#include "chart/PolyLine.h"
#include "chart/RegrLine.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneObjectProperties.h"
#include "core/Seam.h"
#include "platform/TextCase.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <typeinfo>
#include <vector>

namespace korvane {

namespace {

// Each drawing class with the classes it descends from, nearest first.
const std::map<std::string, std::vector<std::string>, std::less<>>& Ancestry() {
    // Only ancestors listed here count for IsOrDescends; a class missing from the table matches
    // nothing but itself.
    static const std::map<std::string, std::vector<std::string>, std::less<>> table{
        {"TPolyLine", {}},
        {"TOrtLine", {}},
        {"TGrSymbol", {}},
        {"TplainText", {}},
        {"TRegrLine", {}},
        {"TFibonacciArc", {}},
        {"TFibFans", {}},
        {"TEquidistantChannel", {"TPolyLine"}},
        {"TBaseFibonachi", {}},
        {"TFibonachi", {"TBaseFibonachi"}},
        {"TAFibonachi", {"TBaseFibonachi"}},
        {"THorizontalFibonachi", {"TFibonachi", "TBaseFibonachi"}},
        {"TVerticalFibonachi", {"TFibonachi", "TBaseFibonachi"}},
        {"TAngledFibonachi", {"TAFibonachi", "TBaseFibonachi"}},
        {"TBaseDeviationChannel", {}},
        {"TStdDevChannel", {"TBaseDeviationChannel"}},
        {"TStdErrChannel", {"TBaseDeviationChannel"}},
        {"TRaffChannel", {"TBaseDeviationChannel"}},
        {"TGannLine", {}},
        {"TGannFan", {"TGannLine"}},
        {"TGannGrid", {"TGannLine"}},
        {"TBaseExtDrawTool", {}},
        {"TAndrewsPitchFork", {"TBaseExtDrawTool"}},
        {"TGrAlert", {}},
        {"TGrIndicatorOrder", {}},
    };
    return table;
}

// ("THorizontalFibonachi", "TBaseFibonachi", true) finds the class in the table and is true
// through its bases; with descendants false only a name match counts.
bool IsOrDescends(const std::string& name, const char* base, bool descendants) {
    if (SameText(name, base))
        return true;
    if (!descendants)
        return false;
    for (const auto& [cls, bases] : Ancestry())
        if (SameText(cls, name))
            return std::any_of(bases.begin(), bases.end(), [&](const std::string& b) { return b == base; });
    return false;
}

// Both sets hold the listed tools and their families. The commentable set adds alerts and
// indicator orders, the other adds TplainText instead: "TGrAlert" is only in the first,
// "TplainText" only in the second.
bool InGroup(const std::string& name, bool commentable) {
    const char* exact[] = {"TGrSymbol",     "TPolyLine", "TOrtLine",           "TRegrLine",
                           "TFibonacciArc", "TFibFans",  "TEquidistantChannel"};
    const char* family[] = {"TBaseFibonachi", "TBaseDeviationChannel", "TGannLine"};
    for (const char* cls : exact)
        if (SameText(name, cls))
            return true;
    for (const char* base : family)
        if (IsOrDescends(name, base, true))
            return true;
    if (commentable)
        return SameText(name, "TGrAlert") || SameText(name, "TGrIndicatorOrder");
    return SameText(name, "TplainText");
}

} // namespace

TObjectPopupItems ObjectPopupItemsFor(const std::string& className, bool hasComment) {
    TObjectPopupItems items;
    // Descendants count here, so TEquidistantChannel gets the trend-line key, while the
    // parallel-line item asks for TPolyLine exactly.
    if (IsOrDescends(className, "TPolyLine", true))
        items.OptionsKey = "TrendLineColor";
    else if (IsOrDescends(className, "TOrtLine", true))
        items.OptionsKey = "OrtLineColor";
    if (InGroup(className, true)) {
        items.CommentItems = true;
        // Add and Delete exclude each other: Add shows without a comment, Delete (with the anchor
        // item) with one.
        items.AddComment = !hasComment;
        items.DeleteComment = hasComment;
    }
    items.ParallelLine = SameText(className, "TPolyLine");
    items.DeleteAll = InGroup(className, false);
    return items;
}

void DeleteObjectComment(TPaneMouse& mouse, TBg& object) {
    TBg* comment = object.GetComment();
    if (!comment)
        return;
    // The comment leaves both groups before SetComment drops it, so neither holds it afterwards;
    // an absent group is skipped.
    if (Tgroup* selection = mouse.Selection())
        selection->Remove(comment, false);
    if (Tgroup* objects = mouse.Objects())
        objects->Remove(comment, false);
    object.SetComment(nullptr); // frees it, wherever the object keeps it
    mouse.Pane().FullRepaint();
}

void AnchorObjectComment(TPaneMouse& mouse, TBg& object) {
    object.AnchorComment();
    mouse.Pane().FullRepaint();
}

void DeleteAllOfClass(TPaneMouse& mouse, TBg& object) {
    Tgroup* selection = mouse.Selection();
    Tgroup* objects = mouse.Objects();
    // Both groups are needed; a class PopupClassName gives no name for ends it with nothing
    // deleted.
    if (!selection || !objects)
        return;
    const std::string name = PopupClassName(object);
    if (name.empty())
        return;
    const bool comments = SameText(name, "TplainText");
    // Members are matched by PopupClassName, and the Contains checks add each object to the
    // selection once before DeleteSelectedObjects runs.
    for (TBg* member : objects->Members()) {
        if (comments && member->GetComment() && !selection->Contains(member->GetComment()))
            selection->Add(member->GetComment());
        if (SameText(PopupClassName(*member), name) && !selection->Contains(member))
            selection->Add(member);
    }
    mouse.DeleteSelectedObjects();
}

bool DrawParallelTrendLine(TPaneMouse& mouse, TBg& line, int x, int y) {
    auto* polyLine = dynamic_cast<TPolyLine*>(&line);
    // A non-trend-line object or a point off every segment gives no copy; otherwise the copy
    // passes to the drag.
    std::unique_ptr<TPolyLine> copy = polyLine ? polyLine->HitTestSegments({x, y}) : nullptr;
    if (!copy)
        return false;
    mouse.StartNewObjectDrag(std::move(copy), x, y);
    return true;
}

void PopupObjectMenu(TPaneMouse& mouse, TBg* object, int x, int y) {
    QWidget* area = mouse.Area();
    if (!object || !area)
        return;
    const TObjectPopupItems items =
        ObjectPopupItemsFor(PopupClassName(*object), object->GetComment() != nullptr);
    QMenu menu(area);
    menu.setObjectName("UserObjectMenu");
    auto add = [&](const char* name, const char* caption) {
        QAction* action = menu.addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        action->setEnabled(false); // enabled below where the object allows it
        return action;
    };
    // Delete object acts on the selection, not on the object passed in.
    QAction* remove = add("DelObj", "Delete object");
    remove->setEnabled(true);
    QObject::connect(remove, &QAction::triggered, &menu, [&mouse] { mouse.DeleteSelectedObjects(); });
    // Each item acts on the object while it is still one of the pane's: the menu runs modally.
    QPointer<TGrFrame> pane(&mouse.Pane());
    // False once the pane is gone (the QPointer turns null) or no longer holds the object; each
    // action runs it when triggered, not when the menu opens.
    const auto live = [pane, object] {
        Tgroup* objects = pane ? pane->Mouse().Objects() : nullptr;
        return objects && objects->Contains(object);
    };
    QAction* properties = add("InstanceProperties", "Properties");
    properties->setEnabled(HasPropertiesDialog(*object));
    QObject::connect(properties, &QAction::triggered, &menu, [&mouse, live, object] {
        if (live())
            EditObjectProperties(mouse.Pane(), *object);
    });
    QAction* setDefault = add("SetdefaultProp", "Set default");
    setDefault->setEnabled(true);
    QObject::connect(setDefault, &QAction::triggered, &menu, [&mouse] { mouse.SetDefaultLookOfSelection(); });
    QAction* separator = menu.addSeparator();
    separator->setVisible(items.CommentItems);
    QAction* comment = add("AddComment", "Add Comment");
    comment->setVisible(items.AddComment);
    // Add Comment is enabled only when the properties-dialog seam is present.
    comment->setEnabled(Seam<IObjectPropertiesDialogs>() != nullptr);
    // The object is still one of the pane's when the comment is placed.
    QObject::connect(comment, &QAction::triggered, &menu,
                     [&mouse, live, object] { mouse.StartObjectCommentTool(*object, live); });
    QAction* deleteComment = add("DeleteComment", "Delete Comment");
    QAction* anchorComment = add("SetDefaultCommentPosition", "Set default comment position");
    QAction* parallel = add("DrawParallel", "Draw parallel trend line");
    QAction* deleteAll = add("DeleteAll", "Delete all");
    deleteComment->setVisible(items.DeleteComment);
    anchorComment->setVisible(items.DeleteComment);
    parallel->setVisible(items.ParallelLine);
    deleteAll->setVisible(items.DeleteAll);
    // These four are always enabled; their visibility alone decides whether they can be chosen.
    for (QAction* a : {deleteComment, anchorComment, parallel, deleteAll})
        a->setEnabled(true);
    QObject::connect(deleteComment, &QAction::triggered, &menu, [&mouse, live, object] {
        if (live())
            DeleteObjectComment(mouse, *object);
    });
    QObject::connect(anchorComment, &QAction::triggered, &menu, [&mouse, live, object] {
        if (live())
            AnchorObjectComment(mouse, *object);
    });
    QObject::connect(parallel, &QAction::triggered, &menu, [&mouse, live, object, x, y] {
        if (live())
            DrawParallelTrendLine(mouse, *object, x, y);
    });
    QObject::connect(deleteAll, &QAction::triggered, &menu, [&mouse, live, object] {
        if (live())
            DeleteAllOfClass(mouse, *object);
    });
    // exec blocks until the menu closes, so the references captured by the actions are used only
    // while this call runs; the connections end with the menu.
    menu.exec(area->mapToGlobal(QPoint(x, y)));
}

} // namespace korvane
