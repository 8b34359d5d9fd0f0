#pragma once
#include "chart/LabeledLines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TGrFrameSet;
class TSignal;
class TSignalHolder;

// What a pane's indicator commands need of the indicator windows: attaching a definition of the
// indicator library (the quick lists) and the editing-password question. The chart studies bind
// it through the composition step, read through Seam<IPaneStudies>(); unbound, the quick lists
// stay disabled. Main thread.
class IPaneStudies {
public:
    // The definition attached to the body's chart; with a parent instance, computed on it. True
    // when attached.
    virtual bool AttachStudy(TGrFrameSet& body, const std::string& definitionId, TSignalHolder* parent) = 0;
    // Asks for the definition's editing password; true when it was given right.
    virtual bool AskEditPassword(const TSignal& definition) = 0;
    // A new instance of the trading-system library's definition attached to the body's chart,
    // after its settings were asked for on the chart's market. True when attached.
    virtual bool AttachTradingSystem(TGrFrameSet& body, const std::string& definitionId) = 0;

protected:
    ~IPaneStudies() = default;
};

// The script editor window, which opens a library definition's script. Read through
// Seam<IIndicatorScriptEditor>(); unbound, "Edit Indicator" stays disabled. Main thread.
class IIndicatorScriptEditor {
public:
    virtual void OpenScriptEditor(TSignal& definition) = 0;

protected:
    ~IIndicatorScriptEditor() = default;
};

// The indicator-order list as the charts reach it: the orders bound to an instance (by its id),
// the orders a pane draws as lines, their removal from a line and the suspension of a pane's
// orders while its chart rebuilds. Read through Seam<IPaneIndicatorOrders>(); unbound, no
// instance has orders and no pane draws any. Main thread; calls may throw std::exception, which
// the callers log and pass over.
class IPaneIndicatorOrders {
public:
    // The instance alone (not its children) has indicator orders.
    virtual bool HasOrders(const TSignalHolder& instance) = 0;
    virtual void DeleteOrders(const TSignalHolder& instance) = 0;
    // Its orders take the instance's new parameter text.
    virtual void RenameInstanceOrders(const TSignalHolder& instance, const std::string& paramsText) = 0;
    // Every order of the instrument's pane (its unique id) is suspended (1) or active (0).
    virtual void SetSuspendedForFrame(int32_t instrumentId, int suspended, double paneId) = 0;
    // Copies of the orders a price pane shows as lines, at their levels: with every account,
    // those of the pane and the instrument; otherwise those of the pane on a selected account.
    struct TPaneOrder {
        std::unique_ptr<IIndicatorEventModel> Order;
        double Level = 0;
    };
    virtual std::vector<TPaneOrder> PaneOrders(int32_t instrumentId, double paneId, bool allAccounts) = 0;
    // The order of that id (its creation time) leaves the list; the charts are told.
    virtual void RemoveOrder(const std::string& id) = 0;

protected:
    ~IPaneIndicatorOrders() = default;
};

} // namespace korvane
