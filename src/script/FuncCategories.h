#pragma once
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class TFuncCategories;

// One entry of the function catalogue that the script editor offers for pasting and hints.
struct TFuncItem {
    std::string Name;
    std::string LongName;         // the call form shown under the lists; may be empty
    int ParamCount = -1;          // -1: the name is used without parentheses
    std::string Description;      // replaced by its dictionary text on Localise
    int DescriptionTerm = -1;     // -1: the dictionary text is keyed by the entry's name
    std::string ParamsText = "?"; // "\"A\",\"B\"" style names for hints; "?" when unknown

    // The bare name for a negative count, "name()" for 0, else "name( , )" with one place a
    // parameter.
    std::string PasteText() const;
};

// A named category of the catalogue; its entries stay sorted by name ignoring case (equal
// names all kept: overloads share one).
class TFuncCategory {
public:
    TFuncCategory(std::string name, TFuncCategories* owner) : name_(std::move(name)), owner_(owner) {}
    const std::string& Name() const { return name_; }
    TFuncCategories* Owner() const { return owner_; }
    TFuncItem& AddFunction(const std::string& name, const std::string& longName,
                           const std::string& paramsText, const std::string& description, int paramCount);
    // As AddFunction with params text "?" and the description's term.
    TFuncItem& AddFunctionWithTerm(const std::string& name, const std::string& longName, int term,
                                   const std::string& description, int paramCount);
    int Count() const { return static_cast<int>(items_.size()); }
    const TFuncItem& Item(int index) const { return items_.at(static_cast<size_t>(index)); }
    // Null when the index is out of range / no entry has the name (ignoring case).
    const TFuncItem* GetFunction(int index) const;
    const TFuncItem* GetFunction(const std::string& name) const;
    std::vector<TFuncItem>& Items() { return items_; }

private:
    std::string name_;
    TFuncCategories* owner_;
    std::vector<TFuncItem> items_;
};

// The function catalogue: categories sorted by name ignoring case, names unique. Filled at
// start-up on the main thread (the indicator library adds the user's indicators); read by the
// script editor.
class TFuncCategories {
public:
    // Raises std::runtime_error "Category with name "<name>" already exists"; the catalogue is
    // then unchanged.
    TFuncCategory& AddCategory(const std::string& name);
    TFuncCategory* GetCategory(int index) const;
    // Exact name ignoring case; null when none.
    TFuncCategory* GetCategory(const std::string& name) const;
    int Count() const { return static_cast<int>(categories_.size()); }
    // The first entry of that name (ignoring case) in category order; null when none.
    const TFuncItem* FindFunction(const std::string& name) const;
    // Every description again from the dictionary: by its term, or keyed by the entry's name
    // ignoring case; the current text is the default.
    void Localise();

private:
    std::vector<std::unique_ptr<TFuncCategory>> categories_;
};

// The first catalogued entry of that name, searched through the category's owner.
const TFuncItem* FindCatalogueFunction(const TFuncCategory& anyCategory, const std::string& name);

} // namespace korvane
