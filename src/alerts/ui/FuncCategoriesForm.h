#pragma once
#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace korvane {

class TFuncCategories;
struct TFuncItem;

// "Paste functions": the catalogue's categories ("All" first) beside the entries of the chosen
// one, with the entry's call form and description below. OK needs a chosen entry. Main thread.
class TFuncCategoriesForm : public QDialog {
    Q_OBJECT
public:
    explicit TFuncCategoriesForm(const TFuncCategories& catalogue, QWidget* parent = nullptr);

    // Shows the dialog modally over the catalogue; the entry chosen with OK, else null.
    static const TFuncItem* Execute(const TFuncCategories& catalogue, QWidget* parent = nullptr);
    const TFuncItem* Selected() const;
    void done(int result) override;

private:
    void Localize();
    void CategoryListBoxClick();
    void FunctionListBoxClick();

    const TFuncCategories& catalogue_;
    std::vector<const TFuncItem*> shown_;
    QLabel* categoryLabel_;
    QLabel* functionLabel_;
    QListWidget* categoryList_;
    QListWidget* functionList_;
    QLabel* longName_;
    QPlainTextEdit* commentary_;
};

} // namespace korvane
