#pragma once
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// One entry of the function catalogue that the script editor offers for pasting.
struct TFuncItem {
    std::string Name;
    std::string LongName; // shown as the signature
    int TermId = -1;      // dictionary term of the help text; -1: the term named like the entry
    std::string HelpText;
    int PasteCount = -1; // -1 pastes the bare name

    // "name()" for 0, "name( , )" style places for a positive count, the bare name for -1.
    std::string PasteText() const;
};

// A named category; its entries stay sorted by name ignoring case (equal names all kept, in
// the order they were added).
class TFuncCategory {
public:
    explicit TFuncCategory(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    TFuncItem& AddFunction(const std::string& name, const std::string& longName, const std::string& help,
                           int pasteCount);
    TFuncItem& AddFunctionWithTerm(const std::string& name, const std::string& longName, int term,
                                   const std::string& help, int pasteCount);
    int Count() const { return static_cast<int>(items_.size()); }
    const TFuncItem& Item(int index) const { return items_.at(static_cast<size_t>(index)); }
    std::vector<TFuncItem>& Items() { return items_; }

private:
    std::string name_;
    std::vector<TFuncItem> items_;
};

// The function catalogue: categories in the order they were added. Filled at start-up on the
// main thread (the libraries add the user's indicators); read by the script editor.
class TFuncCategories {
public:
    // Raises std::runtime_error "Category with name "<name>" already exists".
    TFuncCategory& AddCategory(const std::string& name);
    TFuncCategory* GetCategory(int index) const;
    // Exact name ignoring case; null when none.
    TFuncCategory* GetCategory(const std::string& name) const;
    int Count() const { return static_cast<int>(categories_.size()); }
    // Replaces every help text by its dictionary text (term number, or the entry name).
    void Localise();

private:
    std::vector<std::unique_ptr<TFuncCategory>> categories_;
};

} // namespace korvane
