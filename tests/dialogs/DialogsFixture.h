#pragma once
// What the dialog tests share: the program's options with the values a test may change put back
// afterwards, and answering the modal windows a dialog opens on top of itself.
#include "core/ui/SelfSizingControls.h"
#include "settings/DrawingGlobals.h"
#include "settings/ProgramOptions.h"
#include "support/DialogTestKit.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korvane::test {

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        options_ = ProgramOptions() ? ProgramOptions() : CreateProgramOptions(nullptr);
        for (const char* name : {"RLWidth", "RLPS", "RLPriceField", "Comments_Aligment"})
            ints_.emplace_back(name, options_->GetInt(name));
        for (const char* name : {"RLColor", "Comments_TxtBkClr"})
            colors_.emplace_back(name, options_->GetColor(name));
        transparent_ = options_->GetBool("Comments_isTransparent");
        font_ = options_->GetFont("Comments_Font");
        options_->ApplyToDrawingGlobals();
    }
    void TearDown() override {
        for (const auto& [name, value] : ints_)
            options_->SetInt(name, value);
        for (const auto& [name, value] : colors_)
            options_->SetColor(name, value);
        options_->SetBool("Comments_isTransparent", transparent_);
        options_->OptionTree().SetFont("Comments_Font", font_);
        options_->ApplyToDrawingGlobals();
    }
    TProgramOptions& Options() { return *options_; }

    // The next modal window that opens over `over` gets `answer` (its text is kept first).
    void AnswerNext(QWidget* over, std::function<void(QDialog*)> answer) {
        AnswerNextModal(over, answered, std::move(answer));
    }

    std::vector<std::string> answered; // texts of the windows answered

private:
    TProgramOptions* options_ = nullptr;
    std::vector<std::pair<std::string, int32_t>> ints_;
    std::vector<std::pair<std::string, TColor>> colors_;
    bool transparent_ = false;
    TFontDesc font_;
};

} // namespace korvane::test
