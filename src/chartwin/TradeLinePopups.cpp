/*
 * Builds the right-click menus for position, summary, order, alert and indicator-order lines on a
 * chart pane, and wires each item to the trade-line command functions. RightClick finds the line
 * under the mouse. Build collects either that line alone or every line at about the same price
 * into a selector. FillPopup then adds items per line class, enabling them from the line's model
 * and from whether the dialog seams are bound. Every handler re-checks that the pane, this object
 * and the same line with the same model still exist before running, since the menu stays open
 * while the chart changes.
 */
#include "chartwin/TradeLinePopups.h"

#include "chart/GraphicsSet.h"
#include "chart/ObjectGroup.h"
#include "chart/PositionLines.h"
#include "chart/ScreenConstants.h"
#include "chart/VGridDescr.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ObjectPropertiesDialogs.h"
#include "chartwin/PaneMenuItems.h"
#include "chartwin/PaneMouse.h"
#include "chartwin/PaneStudies.h"
#include "chartwin/TradeLineClass.h"
#include "chartwin/TradeLineCommands.h"
#include "core/Seam.h"
#include "market/AccountContainer.h"
#include "market/OpenPositionContainer.h"
#include "orders/PositionCloseRules.h"

#include <QAction>
#include <QMenu>

#include <cstdlib>
#include <functional>

namespace korvane {

namespace {

// Returns the model pointer as an identity token for IsLiveObject; indicator-order lines and
// objects of other classes give null.
const void* ModelOf(const TBg& line) {
    switch (TradeLineClassOf(line)) {
    case TTradeLineClass::Summary:
        return static_cast<const TsummaryPosition&>(line).GetSummaryModel();
    case TTradeLineClass::PAMPosition:
        return static_cast<const TPAMPosition&>(line).GetPAMModel().get();
    case TTradeLineClass::Position:
        return static_cast<const TPosition&>(line).GetPositionModel().get();
    case TTradeLineClass::PAMOrder:
        return static_cast<const TPAMOrder&>(line).GetPAMModel().get();
    case TTradeLineClass::Order:
        return static_cast<const Torder&>(line).GetModel().get();
    case TTradeLineClass::Alert:
        return static_cast<const TGrAlert&>(line).Alert();
    default:
        return nullptr;
    }
}

// The menu text of a line; a line without one (a summary) is named by its label.
std::string MenuCaption(TBg& line) {
    // Callers pass only lines that have a trade-line class, and these are cast to the labeled line
    // type for their captions.
    auto& labeled = static_cast<TlabeledOrtLine&>(line);
    std::string caption = labeled.GetListCaption();
    return caption.empty() ? labeled.GetCaption() : caption;
}

// A snapshot taken at build time: caption, line pointer and the model the line had then.
TCollectedLine Collect(TBg* line) {
    return {MenuCaption(*line), line, ModelOf(*line)};
}

// Stop and limit only on entry orders; change on anything but re-quotes and orders the server
// or a rule still holds; place only on re-quoted and trader-held orders.
struct TOrderItems {
    bool StopLimit, Change, Place;
};
// Example: kind "R" gives StopLimit false, Change false and Place true, while "S" gives false,
// true and false. Any kind in neither list gives true, true and false.
TOrderItems OrderItemsFor(const std::string& kind) {
    auto oneOf = [&](std::initializer_list<const char*> letters) {
        for (const char* l : letters)
            if (kind == l)
                return true;
        return false;
    };
    return {!oneOf({"S", "L", "R", "T", "I", "C", "M"}), !oneOf({"R", "T", "I", "C", "M"}),
            oneOf({"R", "T"})};
}

} // namespace

// Parenting to the pane ties this object's life to the pane; the object name is how
// TradeLinePopupsOf finds it.
TTradeLinePopups::TTradeLinePopups(TGrFrame& pane)
    : QObject(&pane), pane_(pane), collected_(std::make_shared<std::vector<TCollectedLine>>()) {
    setObjectName(QStringLiteral("TradeLinePopups"));
}

// Checking the model as well as the pointer rejects a line that was rebuilt for another trade or
// order, even at the same address.
bool TTradeLinePopups::IsLiveObject(const TCollectedLine& entry) const {
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    return entry.Line && set && set->UserObjects().Contains(entry.Line) &&
           ModelOf(*entry.Line) == entry.Model;
}

// Prices are compared in screen pixels, so how close two prices must be depends on the zoom.
// Without a graphics set, nothing matches.
bool TTradeLinePopups::PricesWithinTolerance(double a, double b) const {
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    if (!set)
        return false;
    const TVGridDescr& axis = set->PriceAxis();
    return std::abs(axis.ValueToPixel(a) - axis.ValueToPixel(b)) <= ScrnConst().SamePriceRows;
}

// The clicked line is among the members too, so it appears in its own list in member order. A line
// without a price gives an empty list.
std::vector<TCollectedLine> TTradeLinePopups::CollectLinesAtPrice(TBg* line) const {
    std::vector<TCollectedLine> lines;
    const std::optional<double> price = line ? TradeLinePrice(*line) : std::nullopt;
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    if (!price || !set)
        return lines;
    for (TBg* object : set->UserObjects().Members())
        if (const std::optional<double> other = TradeLinePrice(*object);
            other && PricesWithinTolerance(*price, *other))
            lines.push_back(Collect(object));
    return lines;
}

// Each build makes a new list, so the handlers of an older menu keep the list they were built
// with.
std::unique_ptr<QMenu> TTradeLinePopups::Build(TBg* line, bool selector) {
    if (!line || TradeLineClassOf(*line) == TTradeLineClass::None)
        return nullptr;
    collected_ = std::make_shared<std::vector<TCollectedLine>>();
    if (selector)
        *collected_ = CollectLinesAtPrice(line);
    // A line alone at its price needs no choice.
    if (collected_->size() < 2)
        *collected_ = {Collect(line)};
    auto menu = std::make_unique<QMenu>();
    // For a single line, an unsupported class makes FillPopup return false and no menu is shown.
    if (collected_->size() == 1)
        return FillPopup(*menu, collected_, 0) ? std::move(menu) : nullptr;
    menu->setObjectName(QStringLiteral("OPselector_PopupMenu"));
    for (size_t i = 0; i < collected_->size(); ++i) {
        QMenu* entry = menu->addMenu(QString::fromStdString((*collected_)[i].Caption));
        entry->menuAction()->setObjectName(QStringLiteral("OPselector_%1").arg(i));
        if (!FillPopup(*entry, collected_, i)) {
            entry->menuAction()->setEnabled(false);
            continue;
        }
        // The entry carries only what its popup shows now.
        for (QAction* a : entry->actions())
            if (!a->isVisible())
                delete a;
    }
    return menu;
}

// Handlers look the line up through the shared list and index, after the liveness check, rather
// than holding the line itself.
bool TTradeLinePopups::FillPopup(QMenu& menu, const TCollected& collected, size_t index) {
    TBg& line = *(*collected)[index].Line;
    const TTradeLineClass kind = TradeLineClassOf(line);
    QPointer<TGrFrame> pane(&pane_);
    QPointer<TTradeLinePopups> self(this);
    // An item acts on its line only while the pane and the line are there.
    auto bind = [&](QAction* a, std::function<void(TGrFrame&, TBg&)> command) {
        // Everything is captured by value, and the connection's context is the action, so a
        // handler goes away with its action.
        QObject::connect(a, &QAction::triggered, a, [pane, self, collected, index, command] {
            if (!pane || !self || !self->IsLiveObject((*collected)[index]))
                return;
            command(*pane, *(*collected)[index].Line);
        });
    };
    auto trade = [&](QAction* a, TTradeLineCommand code) {
        bind(a, [code](TGrFrame& p, TBg& l) { RunTradeLineCommand(p, l, code); });
    };
    // These states are read once when the menu is built, so the items reflect the line as it was
    // when the menu opened.
    const bool ownLook = line.GetOwnLook();
    const bool hasComment = line.GetComment() != nullptr;
    const bool properties = Seam<ITradeLineDialogs>() != nullptr;
    const bool labelMoved = !static_cast<TlabeledOrtLine&>(line).Label().DefaultPlace;
    // The look and comment items every popup ends with.
    auto lookItems = [&](const char* popup, const char* prop, const char* def, const char* defLP,
                         const char* comments, bool ruleCaptions) {
        auto add = [&](const char* name, const char* caption) {
            return ruleCaptions ? AddPopupRuleItem(menu, popup, name, caption)
                                : AddNamedItem(menu, name, caption);
        };
        AddNamedSeparator(menu, (std::string(popup) + "_N1").c_str());
        QAction* p = add(prop, "Properties");
        p->setEnabled(properties);
        bind(p, [](TGrFrame& pn, TBg& l) { EditTradeLineProperties(pn, l); });
        QAction* d = add(def, "Set default");
        d->setEnabled(ownLook);
        bind(d, [](TGrFrame& pn, TBg& l) { SetLineLookDefault(pn, l); });
        QAction* lp = add(defLP, "Set default label position");
        lp->setEnabled(labelMoved);
        bind(lp, [](TGrFrame& pn, TBg& l) { ResetTradeLabel(pn, l); });
        AddNamedSeparator(menu, (std::string(popup) + "_N2").c_str());
        const std::string suffix = comments;
        // The next press on the pane places the comment, while the line is still there.
        QAction* addComment = AddNamedItem(menu, ("EnterComments_" + suffix).c_str(), "Add Comment");
        addComment->setVisible(!hasComment);
        addComment->setEnabled(Seam<IObjectPropertiesDialogs>() != nullptr);
        // The comment tool receives a liveness check, so the later press does nothing if the line
        // has gone meanwhile.
        bind(addComment, [self, collected, index](TGrFrame& pn, TBg& l) {
            pn.Mouse().StartObjectCommentTool(
                l, [self, collected, index] { return self && self->IsLiveObject((*collected)[index]); });
        });
        QAction* del = AddNamedItem(menu, ("delComment_" + suffix).c_str(), "Delete Comment");
        del->setVisible(hasComment);
        bind(del, [](TGrFrame& pn, TBg& l) { DeleteLineComment(pn, l); });
        QAction* reset =
            AddNamedItem(menu, ("commentToDefPosition_" + suffix).c_str(), "Set default comment position");
        reset->setVisible(hasComment);
        bind(reset, [](TGrFrame& pn, TBg& l) { ResetLineComment(pn, l); });
        return lp;
    };

    switch (kind) {
    case TTradeLineClass::Position: {
        const char* P = "Position_PopupMenu";
        menu.setObjectName(P);
        trade(AddPopupRuleItem(menu, P, "pStop_MenuItem", "Stop"), TTradeLineCommand::Stop);
        trade(AddPopupRuleItem(menu, P, "pLimit_MenuItem", "Limit"), TTradeLineCommand::Limit);
        QAction* close = AddPopupRuleItem(menu, P, "pClose_MenuItem", "Close position");
        QAction* withHedge = AddPopupRuleItem(menu, P, "ClosewidthHedge", "Close width Hedge");
        QAction* hedge = AddPopupRuleItem(menu, P, "Hedgeposition", "Hedge position");
        trade(close, TTradeLineCommand::Close);
        trade(withHedge, TTradeLineCommand::CloseWithHedge);
        trade(hedge, TTradeLineCommand::Hedge);
        // Without a model, the close and hedge items keep their default enabled state.
        if (const TOpenPositionPtr& model = static_cast<TPosition&>(line).GetPositionModel()) {
            const TTradeActions actions = TradeActionsOf(*model);
            close->setEnabled(actions.Close);
            withHedge->setEnabled(actions.CloseWithHedge);
            hedge->setEnabled(actions.Hedge);
        }
        lookItems(P, "pProp_MenuItem", "pDefProp_MenuItem", "pDefLP_MenuItem", "position", true);
        return true;
    }
    case TTradeLineClass::Summary:
    case TTradeLineClass::PAMPosition: {
        const char* P = "summary_PopupMenu";
        menu.setObjectName(P);
        const bool consolidated = kind == TTradeLineClass::PAMPosition;
        QAction* stop = AddNamedItem(menu, "StopAllPositions_MenuItem", "Stop");
        QAction* limit = AddNamedItem(menu, "LimitAllPositions_MenuItem", "Limit");
        QAction* hedgeAll = AddNamedItem(menu, "HedgeAllPositions_MenuItem", "Hedge All Positions");
        QAction* closeAll = AddNamedItem(menu, "CloseAllPositons_MenuItem", "Close All Positons");
        bind(stop, [](TGrFrame& p, TBg& l) { StopOrLimitAllFromLine(p, l, true); });
        bind(limit, [](TGrFrame& p, TBg& l) { StopOrLimitAllFromLine(p, l, false); });
        bind(hedgeAll, [](TGrFrame& p, TBg& l) { HedgeAllFromLine(p, l); });
        bind(closeAll, [](TGrFrame& p, TBg& l) { CloseAllFromLine(p, l); });
        for (QAction* a : {stop, limit, hedgeAll})
            a->setVisible(consolidated);
        if (consolidated)
            if (const TPAMOpenPositionPtr& group = static_cast<TPAMPosition&>(line).GetPAMModel())
                if (const TOpenPositionPtr first = group->FirstTrade()) {
                    const TOpenPositionContainer::SideLots lots =
                        OpenPositionContainer().SumAmountsBySide(*first);
                    const TAccountModel* account = AccountContainer().FindAccountById(group->AccountId());
                    // Example: 5 lots on the same side against 2 opposite enables the item, while
                    // 3 against 3 disables it. An account that cannot be found does not block it.
                    hedgeAll->setEnabled(lots.Same > lots.Opposite && (!account || account->HedgingAllowed));
                }
        lookItems(P, "sProp_MenuItem", "sDefProp_MenuItem", "sDefLP_MenuItem", "summary", false);
        return true;
    }
    case TTradeLineClass::Order:
    case TTradeLineClass::PAMOrder: {
        const char* P = "Order_PopupMenu";
        menu.setObjectName(P);
        QAction* place = AddPopupRuleItem(menu, P, "Placeorder", "Place order");
        QAction* change = AddPopupRuleItem(menu, P, "oChange_MenuItem", "Change");
        QAction* stop = AddPopupRuleItem(menu, P, "oStop_MenuItem", "Stop");
        QAction* limit = AddPopupRuleItem(menu, P, "oLimit_MenuItem", "Limit");
        trade(place, TTradeLineCommand::Place);
        trade(change, TTradeLineCommand::Change);
        trade(stop, TTradeLineCommand::Stop);
        trade(limit, TTradeLineCommand::Limit);
        trade(AddPopupRuleItem(menu, P, "oRemov_MenuItem", "Remove"), TTradeLineCommand::Remove);
        const bool consolidated = kind == TTradeLineClass::PAMOrder;
        auto& order = static_cast<Torder&>(line);
        // Each class's own model decides; without one, the order items stay at their defaults.
        if (consolidated ? static_cast<bool>(static_cast<TPAMOrder&>(line).GetPAMModel())
                         : static_cast<bool>(order.GetModel())) {
            const TOrderItems items = OrderItemsFor(order.GetOrderType());
            // The place-order dialog pushes a single order.
            place->setEnabled(items.Place && !consolidated);
            change->setEnabled(items.Change);
            stop->setEnabled(items.StopLimit);
            limit->setEnabled(items.StopLimit);
        }
        lookItems(P, "oProp_MenuItem", "oDefProp_MenuItem", "oDefLP_MenuItem", "order", true);
        return true;
    }
    case TTradeLineClass::Alert: {
        menu.setObjectName(QStringLiteral("AlertPopupMenu"));
        QAction* remove = AddNamedItem(menu, "aRemov_MenuItem", "Remove");
        remove->setEnabled(Seam<ITradeLineDialogs>() != nullptr);
        bind(remove, [](TGrFrame&, TBg& l) { RemoveAlertOfLine(l); });
        lookItems("AlertPopupMenu", "aProp_MenuItem", "aDefProp_MenuItem", "aDefLP_MenuItem", "alert", false)
            ->setEnabled(true);
        return true;
    }
    case TTradeLineClass::IndicatorOrder: {
        menu.setObjectName(QStringLiteral("IOrdersPopupMenu"));
        QAction* remove = AddNamedItem(menu, "IORemoveItem", "Remove");
        remove->setEnabled(Seam<IPaneIndicatorOrders>() != nullptr);
        bind(remove, [](TGrFrame&, TBg& l) { RemoveIndicatorOrderOfLine(l); });
        lookItems("IOrdersPopupMenu", "IOPropertiesItem", "IOSetdefaultITEM", "IOSetdefaultlabelpositionItem",
                  "io", false)
            ->setEnabled(true);
        // Indicator-order popups use their own names for the three comment items, so the generic
        // names are replaced after they are added.
        for (QAction* a : menu.actions()) {
            const QString n = a->objectName();
            if (n == "EnterComments_io")
                a->setObjectName(QStringLiteral("IOAddCommentItem"));
            else if (n == "delComment_io")
                a->setObjectName(QStringLiteral("IODeleteCommentItem"));
            else if (n == "commentToDefPosition_io")
                a->setObjectName(QStringLiteral("IOSetdefaultcommentpositionItem"));
        }
        return true;
    }
    default:
        return false;
    }
}

// The parameters come as y then x; the point is built as (x, y) in chart-area coordinates.
bool TTradeLinePopups::ShowTradeLineMenu(TBg* line, bool selector, int y, int x) {
    std::unique_ptr<QMenu> menu = Build(line, selector);
    if (!menu)
        return false;
    // Qt takes over the menu here; WA_DeleteOnClose frees it once it closes.
    QMenu* shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown_ = shown;
    shown->popup(pane_.ChartArea()->mapToGlobal(QPoint(x, y)));
    return true;
}

// A hit on a tag or info label opens that line's menu without a selector. Only a hit on a line
// body offers the selector of lines at that price. False means nothing was hit.
bool TTradeLinePopups::RightClick(int x, int y) {
    TGraphicsSet* set = pane_.FirstGraphicsSet();
    if (!set)
        return false;
    const std::vector<TBg*>& members = set->UserObjects().Members();
    const TPoint p{x, y};
    // Topmost first: a label names its own line even where others share the price.
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (TradeLineClassOf(**it) != TTradeLineClass::None &&
            ((*it)->HitTestTag(p) || (*it)->HitTestInfoLabel(p)))
            return ShowTradeLineMenu(*it, false, y, x);
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (TradeLineClassOf(**it) != TTradeLineClass::None && (*it)->HitTest(p))
            return ShowTradeLineMenu(*it, true, y, x);
    return false;
}

// Null when the pane has no direct child with the name set in the constructor.
TTradeLinePopups* TradeLinePopupsOf(const TGrFrame& pane) {
    return pane.findChild<TTradeLinePopups*>(QStringLiteral("TradeLinePopups"), Qt::FindDirectChildrenOnly);
}

} // namespace korvane
