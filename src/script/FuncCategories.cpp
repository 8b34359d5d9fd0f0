#include "script/FuncCategories.h"

#include "core/Dictionary.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

std::string TFuncItem::PasteText() const {
    if (ParamCount < 0)
        return Name;
    if (ParamCount == 0)
        return Name + "()";
    std::string text = Name + "(";
    for (int i = 1; i < ParamCount; ++i)
        text += " ,";
    return text + " )";
}

TFuncItem& TFuncCategory::AddFunction(const std::string& name, const std::string& longName,
                                      const std::string& paramsText, const std::string& description,
                                      int paramCount) {
    const auto at =
        std::upper_bound(items_.begin(), items_.end(), name, [](const std::string& n, const TFuncItem& item) {
            return CompareText(n, item.Name) < 0;
        });
    return *items_.insert(at, TFuncItem{name, longName, paramCount, description, -1, paramsText});
}

TFuncItem& TFuncCategory::AddFunctionWithTerm(const std::string& name, const std::string& longName, int term,
                                              const std::string& description, int paramCount) {
    TFuncItem& item = AddFunction(name, longName, "?", description, paramCount);
    item.DescriptionTerm = term;
    return item;
}

const TFuncItem* TFuncCategory::GetFunction(int index) const {
    return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)] : nullptr;
}

const TFuncItem* TFuncCategory::GetFunction(const std::string& name) const {
    for (const TFuncItem& item : items_)
        if (SameText(item.Name, name))
            return &item;
    return nullptr;
}

TFuncCategory& TFuncCategories::AddCategory(const std::string& name) {
    if (GetCategory(name))
        throw std::runtime_error("Category with name \"" + name + "\" already exists");
    const auto at = std::upper_bound(categories_.begin(), categories_.end(), name,
                                     [](const std::string& n, const std::unique_ptr<TFuncCategory>& c) {
                                         return CompareText(n, c->Name()) < 0;
                                     });
    return **categories_.insert(at, std::make_unique<TFuncCategory>(name, this));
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

const TFuncItem* TFuncCategories::FindFunction(const std::string& name) const {
    for (const auto& c : categories_)
        if (const TFuncItem* item = c->GetFunction(name))
            return item;
    return nullptr;
}

void TFuncCategories::Localise() {
    for (const auto& c : categories_)
        for (TFuncItem& item : c->Items())
            item.Description = item.DescriptionTerm == -1
                                   ? Dictionary().GetTextIgnoreCase(item.Name, item.Description)
                                   : Dictionary().TextById(item.DescriptionTerm, item.Description);
}

const TFuncItem* FindCatalogueFunction(const TFuncCategory& anyCategory, const std::string& name) {
    return anyCategory.Owner() ? anyCategory.Owner()->FindFunction(name) : anyCategory.GetFunction(name);
}

} // namespace korvane
