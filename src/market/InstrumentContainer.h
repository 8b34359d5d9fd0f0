#pragma once
#include "core/XMLValidator.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// One tradable currency pair of the snapshot with the facts every rate display needs: id,
// display order, name "CCY1/CCY2", rate decimals and integer digits, plausible rate range.
// Owned by the instrument container; borrowed by callers until the next snapshot. Main thread.
class TInstrumentModel {
public:
    TInstrumentModel();
    TInstrumentModel(const TInstrumentModel&) = delete;
    TInstrumentModel& operator=(const TInstrumentModel&) = delete;

    // Binds the seven required attributes of a "pair" element (throws on a missing one or a
    // bad integer) and derives digits, name and range.
    void LoadFromPair(const pugi::xml_node& node);

    int32_t InstrumentId() const { return FInstrumentId; }
    int32_t SortOrder() const { return FSortOrder; }
    const std::string& Name() const { return FName; }
    std::string GetCcy1() const;
    std::string GetCcy2() const;
    int Digits() const { return FDigits; }
    int IntegerDigits() const { return FIntegerDigits; }
    const std::string& PointSizeText() const { return FPointSizeText; }
    const std::string& RecognisedPointSize() const { return FRecognisedPointSize; }
    double UpperBound() const { return FUpperBound; }
    double LowerBound() const { return FLowerBound; }
    bool Checked() const { return FMarked; }

    bool IsRateInRange(double rate) const;
    std::string FormatRate(double rate) const; // the instrument's digits, 12 significant
    double RoundToPips(double price) const;    // whole pips, never below one; 0 without digits
    // The quotes grid's mark; the reference-rate listeners hear it so quote grids repaint.
    void SetChecked(bool checked);

private:
    TXMLValidatorList FBinding;
    std::string FRecognisedPointSize;
    std::string FPointSizeText;
    bool FMarked = false;
    double FUpperBound = 0;
    double FLowerBound = 0;
    std::string FCcy1, FCcy2;
    std::string FBuyRateText, FSellRateText;
    int32_t FInstrumentId = 0;
    int FDigits = 0;
    int FIntegerDigits = 4;
    std::string FName;
    int32_t FSortOrder = 0;
};

// The instruments of the last snapshot, sorted by sort order, and the currencies they use.
// One global instance; main thread only. A load that fails raises and sets the error flag,
// which the next load clears.
class TInstrumentContainer {
public:
    void Clear(); // also clears the currency list
    // Appends the "pair" children of a "pairs" node, sorts, rebuilds the currency list.
    void OpenFromXML(const pugi::xml_node& node);

    int Count() const { return static_cast<int>(FItems.size()); }
    TInstrumentModel& Items(int index) const { return *FItems[static_cast<size_t>(index)]; }
    TInstrumentModel* FindById(int32_t id) const;
    TInstrumentModel* FindByCurrencies(const std::string& ccy1, const std::string& ccy2) const;
    int32_t FindIdByName(const std::string& name) const; // trimmed, case-insensitive; -1 when none
    bool ErrorFlag() const { return FErrorFlag; }

private:
    std::vector<std::unique_ptr<TInstrumentModel>> FItems;
    bool FErrorFlag = false;
};

TInstrumentContainer& InstrumentContainer();
// Creates the instrument container, then the currency list.
void CreateInstrumentContainers();

} // namespace korvane
