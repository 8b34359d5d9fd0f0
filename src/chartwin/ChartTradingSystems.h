#pragma once
#include "core/DateTime.h"

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class TBaseGraphicsView;
class TGraphBase_Window;
class TSignal;
class TSignalData;

// What a chart asks of the trading systems and their indicator orders before it is rebuilt for
// another instrument, interval, side or chart type, and how it takes them along. The trading
// systems' subsystem implements it and the composition step binds it, read through
// Seam<IChartTradingSystems>(); unbound, no trading system runs or is attached and no indicator
// order exists. Main thread.
class IChartTradingSystems {
public:
    virtual ~IChartTradingSystems() = default;
    // The names of the trading systems attached to the window that trade (Auto-Trade Mode), in
    // attach order.
    virtual std::vector<std::string> RunningTradingSystems(const TGraphBase_Window& window) const = 0;
    // The indicator name of every indicator order of the instrument placed from the pane with
    // that unique id, in the orders' order (a name may repeat).
    virtual std::vector<std::string> IndicatorOrderNames(int32_t instrumentId, double paneUniqueId) const = 0;
    // The instance ids of the trading systems attached to the window's price pane, in the pane's
    // order.
    virtual std::vector<std::string> ListAttachedInstances(const TGraphBase_Window& window) const = 0;
    // For every old id, a new instance of the same trading system on the chart of that side
    // ("B" or "S"), interval and instrument, keeping its trading information. One new id and one
    // name per old id, in order; where no instance was made, an id and a name that match none.
    struct TRebuilt {
        std::vector<std::string> Ids, Names;
    };
    virtual TRebuilt RebuildTradingSystemsForChart(const std::vector<std::string>& ids,
                                                   const std::string& side, int32_t interval,
                                                   int32_t instrumentId) = 0;

    // Layouts: the instance into the node (false when there is none or saving failed); the
    // instance a saved node describes, made again and compiled but not started (its id, empty
    // when it could not be made); starting it, trading again when it was saved trading.
    virtual bool SaveTradingSystem(const std::string& instanceId, pugi::xml_node node) const = 0;
    virtual std::string LoadTradingSystem(const pugi::xml_node& node) = 0;
    virtual void StartTradingSystem(const std::string& instanceId) = 0;
    // Stops the instance and deletes it (its chart is gone).
    virtual void RemoveTradingSystem(const std::string& instanceId) = 0;
    // The market an instance runs on; none when it is not running.
    struct TMarket {
        int32_t InstrumentId = 0;
        int32_t Interval = 0;
        std::string Side;
    };
    virtual std::optional<TMarket> InstanceMarket(const std::string& instanceId) const = 0;
    // What a pane draws of a running instance: the instance (output names and looks, parameters,
    // caption), the view its computed rows go to, and the indices of its outputs drawn as
    // indicator lines on the pane of that output frame id ("0": the price pane), in output order.
    // A null instance when it is not running.
    struct TMirrorSource {
        const TSignal* Instance = nullptr;
        TBaseGraphicsView* OutputView = nullptr;
        std::vector<int> Outputs;
    };
    virtual TMirrorSource MirrorSource(const std::string& instanceId, const std::string& frameId) const = 0;

    // What a price pane marks for one output of an instance: its symbol, its bar colour and its
    // trend band.
    struct TOutputMarks {
        std::string VarName;
        bool GraphicEnabled = false;
        std::string Graphic;
        int32_t Size = 0;
        uint32_t Color = 0;
        int32_t SymbolPosition = 0; // 0: above the bar's high; other: below its low
        bool paintBarEnabled = false;
        uint32_t paintBarColor = 0;
        bool trendEnabled = false;
        bool TrendShowVerLines = false;
        uint32_t TrendBackgroundColor = 0;
        int32_t TrendPattern = 0;
        std::string TrendLabel;
        uint32_t TrendLabelColor = 0;
    };
    // The rows of the instance's output view whose bar starts within [lower, upper], oldest
    // first (output k has an event on a row whose value k is defined and not 0; the rows stay
    // valid until the next new rate), and its outputs. None when the instance is not running or
    // its definition is no longer in the library.
    struct TResults {
        std::vector<TSignalData*> Rows;
        std::vector<TOutputMarks> Outputs;
    };
    virtual std::optional<TResults> GetResults(const std::string& instanceId, TDateTime upper,
                                               TDateTime lower) const = 0;
    // The window shows the instance from now on: deleting the instance takes it off the window's
    // price pane first. Taking the window off only compares it, so a window that goes may do so.
    virtual void AddChartWindow(const std::string& instanceId, TGraphBase_Window& window) = 0;
    virtual void RemoveChartWindow(const std::string& instanceId, const TGraphBase_Window* window) = 0;
    // The output frame ids of the instance's indicator outputs, each once, in text order ignoring
    // case; empty when it is not running.
    virtual std::vector<std::string> IndicatorFrames(const std::string& instanceId) const = 0;
    // The instance runs and shows a trend with one of its outputs.
    virtual bool HasTrendOutputs(const std::string& instanceId) const = 0;
};

// The names as one comma-delimited text, each name once in its first place; a name holding a
// blank, a comma or a double quote is put in double quotes (its quotes doubled).
std::string DelimitedNames(const std::vector<std::string>& names);

} // namespace korvane
