#include "script/FuncCategories.h"

#include "core/Dictionary.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

std::string TFuncItem::PasteText() const {
    if (PasteCount < 0)
        return Name;
    if (PasteCount == 0)
        return Name + "()";
    std::string text = Name + "(";
    for (int i = 1; i < PasteCount; ++i)
        text += " ,";
    return text + " )";
}

TFuncItem& TFuncCategory::AddFunction(const std::string& name, const std::string& longName,
                                      const std::string& help, int pasteCount) {
    return AddFunctionWithTerm(name, longName, -1, help, pasteCount);
}

TFuncItem& TFuncCategory::AddFunctionWithTerm(const std::string& name, const std::string& longName, int term,
                                              const std::string& help, int pasteCount) {
    const auto at =
        std::upper_bound(items_.begin(), items_.end(), name, [](const std::string& n, const TFuncItem& item) {
            return CompareText(n, item.Name) < 0;
        });
    return *items_.insert(at, TFuncItem{name, longName, term, help, pasteCount});
}

TFuncCategory& TFuncCategories::AddCategory(const std::string& name) {
    if (GetCategory(name))
        throw std::runtime_error("Category with name \"" + name + "\" already exists");
    categories_.push_back(std::make_unique<TFuncCategory>(name));
    return *categories_.back();
}

TFuncCategory* TFuncCategories::GetCategory(int index) const {
    return index >= 0 && index < Count() ? categories_[static_cast<size_t>(index)].get() : nullptr;
}

TFuncCategory* TFuncCategories::GetCategory(const std::string& name) const {
    for (const auto& c : categories_)
        if (SameText(c->Name(), name))
            return c.get();
    return nullptr;
}

void TFuncCategories::Localise() {
    for (const auto& c : categories_)
        for (TFuncItem& item : c->Items())
            item.HelpText = item.TermId == -1 ? Dictionary().GetText(item.Name, item.HelpText)
                                              : Dictionary().TextById(item.TermId, item.HelpText);
}

} // namespace korvane
