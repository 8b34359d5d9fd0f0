#pragma once
#include "market/OpenPositionModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

class TAccountModel;

// Account figures that order dialogs and charts ask for. They read the global instrument,
// quote, reference, settings and open-position containers: main thread only.

// Margin for the account's positions plus a proposed order of `lots` on `side` ('B' or 'S'):
// over all instruments the larger side's lots, each lot costing 250 up to 3 lots, 500 up to
// 10, 1000 up to 50 and 2500 above, times the account's ratio.
double CalcRequiredMargin(const TAccountModel& account, int32_t instrumentId, char side, double lots);
// The larger of the account's buy and sell lots in `instrumentId`, the proposed order included
// when it is in that instrument.
double LargerSideLots(int32_t instrumentId, const TAccountModel& account, int32_t orderInstrumentId,
                      char side, double lots);
// The rate at which the account's usable margin would be used up by its net position in the
// instrument, with the instrument's digits; "N/A" without a position or a usable quote. Reads
// the net positions the open trades keep, as of the trades' last valuation.
std::string MarginCallRateText(const TAccountModel& account, int32_t instrumentId);
bool HasPositionInInstrument(const TAccountModel& account, int32_t instrumentId);
// Factor from one currency into another through the quotes (via "USD" when no pair links
// them); 0 when no route exists.
double CurrencyConversionFactor(const std::string& from, const std::string& to, bool sellSide);
// The "ACCOUNT_MIN_LOT_SIZE" setting of the account (default 1): the decimals a lot amount may have.
int AccountMinLotSize(const TAccountModel& account);
bool AmountFitsMinLotSize(const TAccountModel& account, double amount);
// Replaces every account with the built-in off-line account.
void LoadOfflineAccount();

} // namespace korvane
