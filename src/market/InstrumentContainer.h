#pragma once
#include "core/XMLValidator.h"
#include "market/TextKeyIndex.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

    int32_t InstrumentId() const { return instrumentId_; }
    int32_t SortOrder() const { return sortOrder_; }
    const std::string& Name() const { return name_; }
    std::string GetCcy1() const;
    std::string GetCcy2() const;
    int Digits() const { return digits_; }
    int IntegerDigits() const { return integerDigits_; }
    const std::string& PointSizeText() const { return pointSizeText_; }
    const std::string& RecognisedPointSize() const { return recognisedPointSize_; }
    double UpperBound() const { return upperBound_; }
    double LowerBound() const { return lowerBound_; }
    bool Checked() const { return marked_; }

    bool IsRateInRange(double rate) const;
    std::string FormatRate(double rate) const; // the instrument's digits, 12 significant
    std::string FormatRate(double rate, double& shown) const; // and the value the text shows
    double RoundToPips(double price) const;    // whole pips, never below one; 0 without digits
    // The quotes grid's mark; the reference-rate listeners hear it so quote grids repaint.
    void SetChecked(bool checked);

private:
    TXMLValidatorList binding_;
    std::string recognisedPointSize_;
    std::string pointSizeText_;
    bool marked_ = true; // one-click trading is allowed until a saved form says otherwise
    double upperBound_ = 0;
    double lowerBound_ = 0;
    std::string ccy1_, ccy2_;
    std::string buyRateText_, sellRateText_;
    int32_t instrumentId_ = 0;
    int digits_ = 0;
    int integerDigits_ = 4;
    std::string name_;
    int32_t sortOrder_ = 0;
};

// The instruments of the last snapshot, sorted by sort order, and the currencies they use.
// One global instance; main thread only. A load that fails raises and sets the error flag,
// which the next load clears. Lookups go through hash indexes rebuilt with every load, so an
// instrument's id, currencies and name must not change while it is listed.
class TInstrumentContainer {
public:
    void Clear(); // also clears the currency list
    // Appends the "pair" children of a "pairs" node, sorts, rebuilds the currency list.
    void OpenFromXML(const pugi::xml_node& node);

    int Count() const { return static_cast<int>(items_.size()); }
    TInstrumentModel& Items(int index) const { return *items_[static_cast<size_t>(index)]; }
    TInstrumentModel* FindById(int32_t id) const; // the first with that id
    // The last whose GetCcy1 and GetCcy2 equal the arguments exactly.
    TInstrumentModel* FindByCurrencies(std::string_view ccy1, std::string_view ccy2) const;
    int32_t FindIdByName(std::string_view name) const; // the first, trimmed, case-insensitive; -1 when none
    bool ErrorFlag() const { return errorFlag_; }

    // Grows with every change of the list: a kept pointer to an instrument is good while the
    // count it was taken at still holds.
    uint64_t LoadCount() const { return loads_; }

private:
    void Reindex();
    uint64_t loads_ = 0;

    std::vector<std::unique_ptr<TInstrumentModel>> items_;
    bool errorFlag_ = false;
    std::unordered_map<int32_t, TInstrumentModel*> byId_;
    TTextKeyIndex<2, TInstrumentModel> byCurrencies_;
    TTextKeyIndex<1, TInstrumentModel> byName_; // trimmed, upper case
};

TInstrumentContainer& InstrumentContainer();
// Creates the instrument container, then the currency list.
void CreateInstrumentContainers();

} // namespace korvane
