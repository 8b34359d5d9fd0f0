#include "chart/SignalContainer.h"

#include "script/SignalList.h"

namespace korvane {

TSignalHolder* TSignalContainer::AddSignalHolder(bool add, const std::string& definitionId, TSHDataSource* source) {
    dataSource_ = source;
    auto holder = std::make_unique<TSignalHolder>(source);
    const TSignal* definition = IndicatorLibrary() ? IndicatorLibrary()->FindByID(definitionId) : nullptr;
    holder->SetDefinition(definition);
    holder->Container = this;
    if (definition)
        holder->AssignFrom(*definition);
    holder->UpdateHintTexts();
    TSignalHolder* result = holder.get();
    if (add)
        items_.push_back(std::move(holder));
    else {
        if (standalone_)
            standalone_->Container = nullptr;
        standalone_ = std::move(holder);
    }
    return result;
}

std::unique_ptr<TSignalHolder> TSignalContainer::RemoveSignalHolder(TSignalHolder* holder) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->get() == holder) {
            std::unique_ptr<TSignalHolder> taken = std::move(*it);
            items_.erase(it);
            taken->Container = nullptr;
            return taken;
        }
    if (standalone_.get() == holder) {
        standalone_->Container = nullptr;
        return std::move(standalone_);
    }
    return nullptr;
}

void TSignalContainer::RefreshHolders() {
    for (const auto& h : items_)
        h->Reset();
}

void TSignalContainer::SetDataSource(TSHDataSource* source) {
    dataSource_ = source;
    for (const auto& h : items_)
        h->SetDataSource(source);
}

void TSignalContainer::Clear() {
    while (!items_.empty()) {
        std::unique_ptr<TSignalHolder> h = std::move(items_.back());
        items_.pop_back();
        h->Container = nullptr;
    }
    if (standalone_)
        standalone_->Container = nullptr;
    standalone_.reset();
    failed_.clear();
}

void TSignalContainer::LoadFromXML(const pugi::xml_node& node) {
    for (const pugi::xml_node& element : node.children("SignalHolder")) {
        auto holder = std::make_unique<TSignalHolder>(dataSource_);
        holder->Container = this;
        if (holder->LoadFromXML(element)) {
            holder->UpdateHintTexts();
            holder->Start();
            items_.push_back(std::move(holder));
            continue;
        }
        holder->Container = nullptr;
        auto copy = std::make_unique<pugi::xml_document>();
        copy->append_copy(element);
        failed_.push_back(std::move(copy));
    }
}

pugi::xml_node TSignalContainer::SaveToXML(pugi::xml_node& parent) const {
    pugi::xml_node node = parent.append_child("SignalContainer");
    for (const auto& h : items_)
        if (h->SaveFlag)
            h->SaveToXML(node);
    for (const auto& doc : failed_)
        node.append_copy(doc->first_child());
    return node;
}

} // namespace korvane
