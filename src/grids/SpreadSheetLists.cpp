#include "grids/SpreadSheetLists.h"

#include "core/DetailedLog.h"
#include "core/NumberText.h"
#include "market/InstrumentContainer.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace korvane {

namespace {

bool Contains(const std::vector<TInstrumentModel*>& list, const TInstrumentModel* instrument) {
    return std::find(list.begin(), list.end(), instrument) != list.end();
}

std::vector<TInstrumentModel*> AllInstruments() {
    std::vector<TInstrumentModel*> all;
    for (int i = 0; i < InstrumentContainer().Count(); ++i)
        all.push_back(&InstrumentContainer().Items(i));
    return all;
}

TInstrumentModel* FindInstrument(const pugi::xml_node& node) {
    return InstrumentContainer().FindByCurrencies(node.attribute("cur1").value(),
                                                  node.attribute("cur2").value());
}

// Shares are written with "." and read back with either decimal mark.
double ReadShare(const pugi::xml_node& node, const char* name) {
    double value = 0;
    if (!TryParseFloat(node.attribute(name).value(), value))
        throw std::invalid_argument(std::string("width share \"") + name + "\" is not a number");
    return value;
}

// One loading step; a failure is logged and the next step still runs.
void Step(const char* what, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        LogFailure(std::string("Loading the spreadsheet's ") + what, e);
    }
}

} // namespace

void TSpreadSheetLists::InitialiseVisible() {
    Visible = AllInstruments();
    VisibleInitialised = true;
}

void TSpreadSheetLists::ResetOrder() {
    if (InstrumentContainer().Count() > 0)
        Order = AllInstruments();
}

void TSpreadSheetLists::Clear() {
    Visible.clear();
    Order.clear();
}

void TSpreadSheetLists::DropStale() {
    const std::vector<TInstrumentModel*> all = AllInstruments();
    auto stale = [&](TInstrumentModel* instrument) { return !Contains(all, instrument); };
    const size_t before = Order.size();
    std::erase_if(Order, stale);
    std::erase_if(Visible, stale);
    if (Order.size() == all.size() && before == all.size())
        return;
    for (TInstrumentModel* instrument : all)
        if (!Contains(Order, instrument)) {
            Order.push_back(instrument);
            if (VisibleInitialised)
                Visible.push_back(instrument);
        }
}

bool TSpreadSheetLists::IsVisible(const TInstrumentModel* instrument) const {
    return Contains(Visible, instrument);
}

std::vector<TInstrumentModel*> TSpreadSheetLists::ShownInstruments() const {
    std::vector<TInstrumentModel*> shown;
    for (TInstrumentModel* instrument : Order)
        if (IsVisible(instrument))
            shown.push_back(instrument);
    return shown;
}

TCheckListItem* TSpreadSheetLists::FindCheck(const std::string& cur1, const std::string& cur2) {
    for (TCheckListItem& item : CheckList)
        if (item.Cur1 == cur1 && item.Cur2 == cur2)
            return &item;
    return nullptr;
}

void TSpreadSheetLists::ToggleCheck(TInstrumentModel& instrument) {
    const bool checked = !instrument.Checked();
    instrument.SetChecked(checked);
    TCheckListItem* item = FindCheck(instrument.GetCcy1(), instrument.GetCcy2());
    if (item)
        item->Checked = checked;
    else
        CheckList.push_back({instrument.GetCcy1(), instrument.GetCcy2(), checked});
}

void TSpreadSheetLists::MoveShownRow(int from, int to) {
    // Rows are the shown instruments: hidden ones in the order must not shift the move.
    const std::vector<TInstrumentModel*> shown = ShownInstruments();
    const int count = static_cast<int>(shown.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    TInstrumentModel* moved = shown[static_cast<size_t>(from)];
    std::erase(Order, moved);
    auto target = std::find(Order.begin(), Order.end(), shown[static_cast<size_t>(to)]);
    Order.insert(from < to ? target + 1 : target, moved);
}

void TSpreadSheetLists::SaveToNode(pugi::xml_node element) const {
    element.append_attribute("ShowSpread") = ShowSpread;
    pugi::xml_node instrList = element.append_child("InstrList");
    for (TInstrumentModel* instrument : AllInstruments()) {
        pugi::xml_node node = instrList.append_child("Instr");
        node.append_attribute("cur1") = instrument->GetCcy1().c_str();
        node.append_attribute("cur2") = instrument->GetCcy2().c_str();
        node.append_attribute("visible") = IsVisible(instrument) ? "yes" : "no";
    }
    pugi::xml_node sorted = element.append_child("SortedInstrList");
    for (TInstrumentModel* instrument : Order) {
        pugi::xml_node node = sorted.append_child("Instr");
        node.append_attribute("cur1") = instrument->GetCcy1().c_str();
        node.append_attribute("cur2") = instrument->GetCcy2().c_str();
    }
    pugi::xml_node checks = element.append_child("CheckList");
    for (const TCheckListItem& item : CheckList) {
        pugi::xml_node node = checks.append_child("CLI");
        node.append_attribute("cur1") = item.Cur1.c_str();
        node.append_attribute("cur2") = item.Cur2.c_str();
        node.append_attribute("checked") = item.Checked;
    }
    pugi::xml_node widths = element.append_child("WidthList");
    for (const TWidthListItem& item : WidthList) {
        pugi::xml_node node = widths.append_child("WLI");
        node.append_attribute("ColumnName") = item.ColumnName.c_str();
        node.append_attribute("WidthRatio") = item.WidthRatio;
        node.append_attribute("WidthRatio1CO") = item.WidthRatio1CO;
        node.append_attribute("WidthRatioWithoutSpread") = item.WidthRatioWithoutSpread;
        node.append_attribute("WidthRatioWithoutSpread1CO") = item.WidthRatioWithoutSpread1CO;
    }
}

void TSpreadSheetLists::LoadFromNode(const pugi::xml_node& element) {
    Step("instrument list", [&] {
        Visible = AllInstruments();
        if (pugi::xml_node list = element.child("InstrList"))
            for (pugi::xml_node node : list.children("Instr"))
                if (std::string_view(node.attribute("visible").value()) == "no")
                    std::erase(Visible, FindInstrument(node));
        VisibleInitialised = true;
    });
    Step("instrument order", [&] {
        Order.clear();
        if (pugi::xml_node list = element.child("SortedInstrList"))
            for (pugi::xml_node node : list.children("Instr"))
                if (TInstrumentModel* instrument = FindInstrument(node);
                    instrument && !Contains(Order, instrument))
                    Order.push_back(instrument);
        for (TInstrumentModel* instrument : AllInstruments())
            if (!Contains(Order, instrument))
                Order.push_back(instrument);
    });
    Step("one-click ticks", [&] {
        CheckList.clear();
        pugi::xml_node list = element.child("CheckList");
        if (!list || !list.first_child()) {
            for (TInstrumentModel* instrument : AllInstruments()) {
                CheckList.push_back({instrument->GetCcy1(), instrument->GetCcy2(), true});
                instrument->SetChecked(true);
            }
            return;
        }
        for (pugi::xml_node node : list.children("CLI")) {
            TCheckListItem item{node.attribute("cur1").value(), node.attribute("cur2").value(),
                                node.attribute("checked").as_bool(true)};
            CheckList.push_back(item);
            if (TInstrumentModel* instrument = InstrumentContainer().FindByCurrencies(item.Cur1, item.Cur2))
                instrument->SetChecked(item.Checked);
        }
    });
    Step("column shares", [&] {
        WidthList.clear();
        pugi::xml_node list = element.child("WidthList");
        if (!list)
            return;
        if (!list.first_child()) {
            WidthList = DefaultWidthItems();
            return;
        }
        for (pugi::xml_node node : list.children("WLI"))
            WidthList.push_back({node.attribute("ColumnName").value(), ReadShare(node, "WidthRatio"),
                                 ReadShare(node, "WidthRatio1CO"), ReadShare(node, "WidthRatioWithoutSpread"),
                                 ReadShare(node, "WidthRatioWithoutSpread1CO")});
    });
    ShowSpread = element.attribute("ShowSpread").as_bool(false);
}

} // namespace korvane
