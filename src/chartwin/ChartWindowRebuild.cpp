// A chart window changes its interval, side or instrument, or a special chart type, by writing
// itself into a copy of its desktop element, patching the copy and letting the window manager
// build the new window from it; the old one then closes. A clone is a copy with new pane ids.
#include "chart/GraphicsScreen.h"
#include "chart/SeriesItem.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartCopyIds.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartTradingSystems.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/TimeScroll.h"
#include "core/DateTime.h"
#include "core/DetailedLog.h"
#include "core/FloatText.h"
#include "core/NumberText.h"
#include "core/Seam.h"
#include "core/XMLUtils.h"
#include "settings/ProgramOptions.h"
#include "shell/WindowManager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <pugixml.hpp>

#include <functional>
#include <stdexcept>

namespace korvane {

namespace {

constexpr int PointAndFigure = 6, Renko = 8, Kagi = 9;

bool IsSpecialType(int type) {
    return type == PointAndFigure || type == Renko || type == Kagi;
}

// Runs one patch of the copy; a failing patch leaves that part of the copy as it was.
void Guarded(const char* step, const std::function<void()>& patch) {
    try {
        patch();
    } catch (const std::exception& e) {
        LogFailure(std::string("Chart rebuild: ") + step, e);
    }
}

TGraphBase_Window* ChartWindowOf(IManagedWindow* window) {
    return dynamic_cast<TGraphBase_Window*>(window);
}

} // namespace

TGraphBase_Window* TGraphBase_Window::RebuildThroughCopy(const TRebuildTarget& target,
                                                         const std::function<void(pugi::xml_node)>& patch) {
    ChartWindowRebuilding = true;
    TGraphBase_Window* created = nullptr;
    IChartTradingSystems* systems = Seam<IChartTradingSystems>();
    IChartTradingSystems::TRebuilt renewed;
    const int32_t bodyInstrument = body_->InstrumentId();
    bool instrumentChanged = false;
    try {
        // The trading systems go along as new instances on the new chart; the copy names those.
        std::vector<std::string> oldIds;
        if (systems) {
            oldIds = systems->ListAttachedInstances(*this);
            if (!oldIds.empty())
                renewed = systems->RebuildTradingSystemsForChart(oldIds, QuoteSideText(target.Side),
                                                                 target.Interval, target.InstrumentId);
        }
        if (target.InstrumentId != instrumentId_) {
            SetIndicatorEventsFlag(1);
            instrumentChanged = true;
            body_->SetInstrument(target.InstrumentId);
        }
        pugi::xml_document copy;
        pugi::xml_node node = SavePlacementToXML(copy.append_child("CloneNode"));
        patch(node);
        if (!oldIds.empty())
            ExchangeTradingSystemIds(node, oldIds, renewed.Ids);
        created = ChartWindowOf(WindowManager().CreateWindowFromNode(node));
    } catch (const std::exception& e) {
        LogFailure("Chart rebuild", e);
    }
    if (!created) {
        // Without the new chart its instances would run attached to nothing, beside the old
        // ones; the old chart stays as it was.
        if (systems)
            for (const std::string& id : renewed.Ids)
                systems->RemoveTradingSystem(id);
        if (instrumentChanged) {
            body_->SetInstrument(bodyInstrument);
            SetIndicatorEventsFlag(0);
        }
    }
    if (created) {
        if (TProgramOptions* options = ProgramOptions())
            options->AddMRUChart(created->Currency1(), created->Currency2(), created->Interval(),
                                 QuoteSideText(created->Side()));
        close();
    }
    ChartWindowRebuilding = false;
    if (created && created->Body())
        created->Body()->RefreshDefault();
    return created;
}

TGraphBase_Window::TRebuildTarget TGraphBase_Window::CurrentTarget() const {
    return {model_ ? model_->Side() : side_, interval_, instrumentId_};
}

TGraphBase_Window* TGraphBase_Window::ChangeTimeInterval(int32_t interval) {
    TRebuildTarget target = CurrentTarget();
    target.Interval = interval;
    return RebuildThroughCopy(target, [this, interval](pugi::xml_node node) {
        Guarded("interval", [&] { WriteIntAttr(node, "CurrentTimeInterval", interval); });
        Guarded("model interval", [&] {
            pugi::xml_node model = node.child("GraphicsScreen");
            WriteIntAttr(model, "TimeInterval", interval);
        });
        Guarded("time scale", [&] {
            const auto type = static_cast<TChartGraphType>(chartType_);
            WriteAttr(node, "TimeScale", FloatToStr(DefaultTimePerPixel(interval, type)));
        });
        Guarded("zoom", [&] { WriteIntAttr(node, "ZoomCounter", 0); });
        // The new interval keeps the highest interval it remembers.
        Guarded("highest interval", [&] {
            pugi::xml_node params = node.child("FrameList").child("params");
            if (!params)
                throw EXMLError("Chart copy without \"FrameList\"/\"params\"");
            WriteIntAttr(params, "HigestTimeInterval", TGrFrameSet::NotSetHighestInterval);
        });
        // Box sizes belong to the old interval's prices.
        Guarded("box parameters", [&] {
            pugi::xml_node view = node.child("GraphicsScreen").child("TGraphicsView");
            view.remove_child("BoxX0Param");
        });
    });
}

TGraphBase_Window* TGraphBase_Window::ChangeSide(TQuoteSide side) {
    TRebuildTarget target = CurrentTarget();
    target.Side = side;
    return RebuildThroughCopy(
        target, [side](pugi::xml_node node) { WriteAttr(node, "ChartBuySell", QuoteSideText(side)); });
}

TGraphBase_Window* TGraphBase_Window::ChangeInstrument(int32_t instrumentId) {
    TRebuildTarget target = CurrentTarget();
    target.InstrumentId = instrumentId;
    return RebuildThroughCopy(target, [instrumentId](pugi::xml_node node) {
        Guarded("instrument", [&] { WriteIntAttr(node, "CurrentInstrument", instrumentId); });
        Guarded("box parameters", [&] {
            pugi::xml_node view = node.child("GraphicsScreen").child("TGraphicsView");
            view.remove_child("BoxX0Param");
        });
    });
}

TGraphBase_Window* TGraphBase_Window::SetGraphType(int type, TChangeCheck check) {
    if (type == chartType_)
        return this;
    // Between ordinary types the price view only draws differently.
    if (!IsSpecialType(type) && !IsSpecialType(chartType_)) {
        chartType_ = type;
        if (model_ && model_->CandleView())
            model_->CandleView()->SetChartType(static_cast<TChartGraphType>(type));
        if (body_)
            body_->RefreshDefault();
        return this;
    }
    // The old window removes its trading systems as it closes: a running one must not end
    // unasked. Point & figure and Renko charts lose the indicator orders too.
    if (check == TChangeCheck::Ask && body_ &&
        !body_->CanChangeChart(type != PointAndFigure && type != Renko))
        return this;
    return RebuildForType(type);
}

// To or from a special type: the chart this window replaced comes back when it kept one, else a
// fresh chart of that type opens at this window's place. Either way the new window keeps this
// one, to come back to it in turn.
TGraphBase_Window* TGraphBase_Window::RebuildForType(int type) {
    ChartWindowRebuilding = true;
    SetIndicatorEventsFlag(1);
    TGraphBase_Window* created = nullptr;
    try {
        if (snapshot_) {
            WriteIntAttr(snapshot_, "CurrentGraphType", type);
            Guarded("bounds", [&] {
                const TWinRect b = Bounds();
                const QRect bounds(b.Left, b.Top, b.Width, b.Height);
                WriteIntAttr(snapshot_, "WindowTop", bounds.top());
                WriteIntAttr(snapshot_, "WindowLeft", bounds.left());
                WriteIntAttr(snapshot_, "WindowHeight", bounds.height());
                WriteIntAttr(snapshot_, "WindowWidth", bounds.width());
                // The saved placement record wins over the plain bounds when the window loads.
                if (snapshot_.attribute("wp_length")) {
                    WriteIntAttr(snapshot_, "wp_rcNormalPositionLeft", bounds.left());
                    WriteIntAttr(snapshot_, "wp_rcNormalPositionTop", bounds.top());
                    WriteIntAttr(snapshot_, "wp_rcNormalPositionRight", bounds.left() + bounds.width());
                    WriteIntAttr(snapshot_, "wp_rcNormalPositionBottom", bounds.top() + bounds.height());
                }
            });
            created = ChartWindowOf(WindowManager().CreateWindowFromNode(snapshot_));
        } else {
            // A special chart shows the same side as the chart it replaces.
            created = ChartWindowOf(WindowManager().CreateChartWindow(instrumentId_, interval_,
                                                                      model_ ? model_->Side() : side_, type));
            if (created) {
                if (created->isMinimized())
                    created->showNormal();
                created->SetBounds(Bounds());
                created->ShowAndBringToFront();
            }
        }
        if (created) {
            pugi::xml_node root = created->cloneDocument_.document_element();
            if (!root)
                root = created->cloneDocument_.append_child("CloneNode");
            root.remove_children();
            created->snapshot_ = SavePlacementToXML(root);
        }
    } catch (const std::exception& e) {
        LogFailure("Chart type rebuild", e);
    }
    if (created)
        close();
    ChartWindowRebuilding = false;
    if (created && created->Body())
        created->Body()->RefreshDefault();
    return created;
}

TGraphBase_Window* TGraphBase_Window::CloneChart() {
    pugi::xml_document copy;
    pugi::xml_node node = SavePlacementToXML(copy.append_child("CloneNode"));
    RenewTradingSystemIds(node);
    RenewPaneIds(node, Now());
    TGraphBase_Window* clone = ChartWindowOf(WindowManager().CreateWindowFromNode(node));
    if (!clone)
        return nullptr;
    // One caption lower and to the right, within the screen's work area.
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2;
    const TWinRect own = clone->Bounds();
    QRect bounds = QRect(own.Left, own.Top, own.Width, own.Height).translated(step, step);
    if (const QScreen* screen = clone->screen() ? clone->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        bounds.setRight(std::min(bounds.right(), area.right()));
        bounds.setBottom(std::min(bounds.bottom(), area.bottom()));
    }
    clone->SetBounds({bounds.x(), bounds.y(), bounds.width(), bounds.height()});
    return clone;
}

} // namespace korvane
