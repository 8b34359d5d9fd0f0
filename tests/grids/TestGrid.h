#pragma once
// A small data grid for the frame tests: rows of texts whose first cell is the row's key.
#include "gridbase/BaseGridFrame.h"

#include <string>
#include <vector>

namespace korvane::test {

class TTestGridModel : public TGridModel {
public:
    std::vector<std::vector<std::string>> Rows;
    std::string CellText(int row, int column) const override { return Rows.at(row).at(column); }
};

class TTestGridFrame : public TBaseGrFrame {
public:
    explicit TTestGridFrame(std::vector<std::string> columns = {"Cur1", "Lot", "Rate"}) {
        model_ = new TTestGridModel;
        SetModel(model_);
        VSTSetColumns(columns);
        SetAdvKeys({"T_Font", "TH_Font", "T_cfColor"});
        resize(400, 200);
    }
    void Watch(TEventWaiterList& list) { Listen(list); }
    void UseAdvKeys(TAdvKeys keys) { SetAdvKeys(std::move(keys)); }

    // What the containers hold now; a rebuild takes it over.
    std::vector<std::vector<std::string>> Data;
    std::vector<int32_t> RebuildCodes;

protected:
    std::string FrameClassName() const override { return "TTestGridFrame"; }
    int TakeSnapshot() override {
        model_->Rows = Data;
        return static_cast<int>(Data.size());
    }
    std::string RowKey(int row) const override { return model_->Rows.at(row).at(0); }
    void Rebuild(int32_t code) override {
        RebuildCodes.push_back(code);
        TBaseGrFrame::Rebuild(code);
    }

public:
    TTestGridModel* model_;
};

} // namespace korvane::test
