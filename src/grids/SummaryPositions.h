#pragma once
#include "market/OpenPositionModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TAccountModel;

// The side key of the positions summary's total line.
inline constexpr const char* SummaryTotalKey = "Total";

// The conversion currency the trader chose for one summary line, kept by (first currency,
// second currency, side) over rebuilds and in desktops; empty = the line's default currency.
struct TSummaryPosInfo {
    std::string Cur1, Cur2, BS;
    std::string Currency;
};
using TSummaryPosInfoList = std::vector<std::unique_ptr<TSummaryPosInfo>>;

// The info with the three keys, else a new one with no conversion appended to the list.
TSummaryPosInfo& FindOrAddPosInfo(TSummaryPosInfoList& infos, const std::string& cur1,
                                  const std::string& cur2, const std::string& side);
// The conversion chosen for the keys; empty when none.
std::string ChosenCurrency(const TSummaryPosInfoList& infos, const std::string& cur1, const std::string& cur2,
                           const std::string& side);

// One line of the positions summary: the open trades of one pair and side summed, or the total
// of every line. Values are sums in the line's currency; texts are set by UpdateTexts. Reads the
// global instrument, account, quote, reference and settings containers: main thread.
struct TSummaryPosLine {
    // The line's currency: the chosen conversion while the accounts' currency is known (empty
    // while it is not), else the "DEFAULT_CURRENCY" setting.
    TSummaryPosLine(std::string cur1, std::string cur2, std::string side, const std::string& chosen);

    // Adds a trade of the line's pair and side; one whose instrument, account, quote or
    // reference record is missing adds nothing. False when skipped.
    bool AddPosition(const TOpenPositionModel& trade);
    // Adds a line into the total line, converted into the total's currency.
    void AddLine(const TSummaryPosLine& line);
    // Texts of the pair line's values (the total sets its own in AddLine).
    void UpdateTexts();

    // The side of a pair line; the total line has none.
    TTradeSide TradeSide() const { return TradeSideOfText(Side).value_or(TTradeSide::Buy); }

    bool Total = false;
    std::string Cur1, Cur2, Side; // Side as the grid's "BS" cell shows it
    std::string LotText, NHText, AmtKText;
    std::string AvOpenText, CloseText, BEPText, PLText, NetPLText, ComText, IntText, GrossPLText;
    std::string MCRateText;
    double Lots = 0;
    double Weight = 0;
    double AverageOpen = 0;
    double AverageClose = 0;
    double BreakEven = 0;
    bool HasBreakEven = false; // false when the lot size, weight or point size is 0
    double Pips = 0;
    double GrossPL = 0, NetPL = 0, Commission = 0, Interest = 0;
    double AmountK = 0;
    double OpenRateSum = 0, CloseRateSum = 0;
    int32_t InstrumentId = 0;
    std::string Currency;
    std::string DefaultCurrency;
    TSummaryPosInfo* Info = nullptr; // borrowed from the frame's info list

    // The cell text of a field name ("Cur1" … "Cur"), as the grid shows it.
    std::string CellText(const std::string& field) const;
    // The number behind a number column's text; false for an empty or non-number cell.
    bool CellNumber(const std::string& field, double& value) const;

private:
    void ComputeBreakEven(double lotSize, double pointSize);
};

// The lines of one rebuild of the summary, the remembered selection key and the single-account
// mode. Main thread.
class TSummaryPosList {
public:
    struct TKey {
        std::string Cur1, Cur2, Side;
        bool operator==(const TKey&) const = default;
    };
    // How Build sums the trades.
    struct TBuildOptions {
        // Accounts considered: all, or only the marked ones.
        bool OnlyMarkedAccounts = false;
        // The margin-call step (MCRate and the "N/A" BEP of lines without a position).
        bool MarginCall = true;
    };

    void Clear() { lines_.clear(); }
    TSummaryPosLine* FindLine(const std::string& cur1, const std::string& cur2,
                              const std::string& side) const;
    TSummaryPosLine& FindOrCreateLine(const std::string& cur1, const std::string& cur2,
                                      const std::string& chosen, const std::string& side);
    // NH of each pair's larger side, then MCRate (and BEP "N/A" for lines whose instrument and
    // side have no open amount at all).
    void ComputeNetAndMarginCall();

    // The whole rebuild: lines of the trades (each taking its conversion from `infos`, which
    // gains an info for every new key), the total line last, NH, MCRate and the total's sums.
    void Build(const std::vector<TOpenPositionPtr>& trades, TSummaryPosInfoList& infos,
               const TBuildOptions& options);

    int Count() const { return static_cast<int>(lines_.size()); }
    TSummaryPosLine& Lines(int index) const { return *lines_[static_cast<size_t>(index)]; }

    TKey Remembered;
    bool SingleAccount = false;
    const TAccountModel* Account = nullptr;

private:
    std::vector<std::unique_ptr<TSummaryPosLine>> lines_;
};

// The open trades of the container, all or those of marked accounts.
std::vector<TOpenPositionPtr> SummaryTrades(bool onlyMarkedAccounts);

// The summary's field names in column order, and which of them are sorted as numbers.
const std::vector<std::string>& SummaryFields();
bool SummaryNumberField(const std::string& field);
// Negative, 0 or positive as line a sorts before, with or after line b by the field for the
// order `descending` (the total line not considered): number columns by their numbers with texts
// and empty cells after them in either order (in text order), the other columns by text.
int CompareSummaryLines(const TSummaryPosLine& a, const TSummaryPosLine& b, const std::string& field,
                        bool descending = false);

} // namespace korvane
