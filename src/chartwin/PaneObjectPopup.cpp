#include "chartwin/PaneObjectPopup.h"

#include "chart/ChartObject.h"
#include "chart/FibonacciArcFan.h"
#include "chart/FibonachiTools.h"
#include "chart/ObjectGroup.h"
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
    if (IsOrDescends(className, "TPolyLine", true))
        items.OptionsKey = "TrendLineColor";
    else if (IsOrDescends(className, "TOrtLine", true))
        items.OptionsKey = "OrtLineColor";
    if (InGroup(className, true)) {
        items.CommentItems = true;
        items.AddComment = !hasComment;
        items.DeleteComment = hasComment;
    }
    items.ParallelLine = SameText(className, "TPolyLine");
    items.DeleteAll = InGroup(className, false);
    return items;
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
        action->setEnabled(false); // their commands come with the object commands
        return action;
    };
    QAction* remove = add("DelObj", "Delete object");
    remove->setEnabled(true);
    QObject::connect(remove, &QAction::triggered, &menu, [&mouse] { mouse.DeleteSelectedObjects(); });
    QAction* properties = add("InstanceProperties", "Properties");
    properties->setEnabled(HasPropertiesDialog(*object));
    QObject::connect(properties, &QAction::triggered, &menu,
                     [&mouse, object] { EditObjectProperties(mouse.Pane(), *object); });
    QAction* setDefault = add("SetdefaultProp", "Set default");
    setDefault->setEnabled(true);
    QObject::connect(setDefault, &QAction::triggered, &menu, [&mouse] { mouse.SetDefaultLookOfSelection(); });
    QAction* separator = menu.addSeparator();
    separator->setVisible(items.CommentItems);
    QAction* comment = add("AddComment", "Add Comment");
    comment->setVisible(items.AddComment);
    comment->setEnabled(Seam<IObjectPropertiesDialogs>() != nullptr);
    // The object is still one of the pane's when the comment is placed.
    QPointer<TGrFrame> pane(&mouse.Pane());
    QObject::connect(comment, &QAction::triggered, &menu, [&mouse, pane, object] {
        mouse.StartObjectCommentTool(*object, [pane, object] {
            Tgroup* objects = pane ? pane->Mouse().Objects() : nullptr;
            return objects && objects->Contains(object);
        });
    });
    add("DeleteComment", "Delete Comment")->setVisible(items.DeleteComment);
    add("SetDefaultCommentPosition", "Set default comment position")->setVisible(items.DeleteComment);
    add("DrawParallel", "Draw parallel trend line")->setVisible(items.ParallelLine);
    add("DeleteAll", "Delete all")->setVisible(items.DeleteAll);
    menu.exec(area->mapToGlobal(QPoint(x, y)));
}

} // namespace korvane
