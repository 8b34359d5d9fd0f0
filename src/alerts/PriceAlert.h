#pragma once
#include "market/QuoteSide.h"

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

// One price alert: a level on one instrument and one side of its quote. A plain value; the
// price-alert list keeps the armed ones and everyone else works on copies matched by Id.
struct Talert {
    int32_t Digits = 4; // of the instrument, while it is known
    int32_t InstrumentId = -1;
    // The watched quote; none (a file's unknown letter) watches the bid.
    std::optional<TQuoteSide> Side = TQuoteSide::Ask;
    double LastRate = 0;    // the watched rate at the previous check; 0: none yet
    std::string Id;         // creation time "yyyymmddhhnnsszzz"
    double Price = 0;
    std::string InstrumentName;
    std::string Ccy1, Ccy2;
    std::string Description;
    std::string SoundFileName;

    // A new empty alert with a fresh id.
    static Talert Create();
    // A new alert of that instrument (its name and currencies when known) whose last rate is
    // the current quote of the given side (0 without a quote).
    static Talert CreateForInstrument(int32_t instrumentId, TQuoteSide side = TQuoteSide::Ask);
    // Reads one child of "Alerts". A child without "creationTime" gives an alert with every field
    // empty; a missing or bad "price" or "instrumentID" raises std::invalid_argument.
    static Talert CreateFromXML(const pugi::xml_node& element);

    // Copies what the user sets; the last rate stays.
    void Assign(const Talert& source);
    // Takes the instrument's digits when the instrument is known.
    void SetInstrument(int32_t instrumentId);
    // Appends "AlertID<id>" with the stored attributes.
    void SaveToXML(pugi::xml_node parent) const;
};

// The crossing rule: with a last rate, a new rate that differs from it and reaches the price or
// passes it fires, unless the last rate was exactly on the price. The last rate becomes the new
// rate whatever the outcome. Exact comparisons.
bool AlertPriceCrossed(double price, double& lastRate, double rate);

} // namespace korvane
