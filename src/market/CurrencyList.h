#pragma once
#include "market/TextKeyIndex.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct TCurrency {
    std::string Code;
    std::string Name; // equal to the code
    int Digits;       // decimals of an amount: 0 for "JPY", 2 for the others
};

// The currencies of the instruments, without duplicates, in the order they first occur in the
// sorted instrument list (ccy1 before ccy2). One global instance, rebuilt with every instrument
// load; main thread only.
class TCurrencyList {
public:
    void Clear() {
        items_.clear();
        byCode_.Clear();
    }
    // Adds the currencies of every instrument that are not listed yet (does not clear first).
    void Rebuild();
    TCurrency& Add(const std::string& code);
    bool Contains(std::string_view code) const { return FindByCode(code) != nullptr; }
    // The last currency with that code.
    const TCurrency* FindByCode(std::string_view code) const { return byCode_.Find({code}); }
    int Count() const { return static_cast<int>(items_.size()); }
    const TCurrency& Items(int index) const { return *items_[static_cast<size_t>(index)]; }

private:
    std::vector<std::unique_ptr<TCurrency>> items_;
    TTextKeyIndex<1, TCurrency> byCode_;
};

TCurrencyList& CurrencyList();

} // namespace korvane
