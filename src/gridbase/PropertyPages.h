#pragma once
#include "gridbase/TableProperties.h"
#include "settings/ColorConstants.h"
#include "settings/GridColPropertyList.h"

#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace korvane {

class TColorButton;
class TOrderCondTypeList;

// A page that edits the target a grid frame hands it before each opening of the dialog, titled
// and labelled from the dictionary. Cancelling leaves the target as it was.
template <class Target> class TTargetPropertyFrame : public TBasePropertyFrame {
public:
    using TBasePropertyFrame::TBasePropertyFrame;
    void SetTarget(Target* target) { target_ = target; }
    virtual std::string Caption() const = 0;
    virtual void LocalizeCaptions() = 0;
    void CancelPage() override {}

protected:
    Target* target_ = nullptr;
};

// The Cells page: which columns of a layout list are shown, their order and alignment. Edits a
// working copy of the target list; ApplyPage copies it back, ApplyPageAsDefault also stores it
// in the options. One program-wide instance (CellsPropertyPage); main thread.
class TCellsBasePropertyFrame : public TTargetPropertyFrame<TGridColPropertyList> {
    Q_OBJECT
public:
    explicit TCellsBasePropertyFrame(QWidget* parent = nullptr);

    std::string Caption() const override;
    void LocalizeCaptions() override;
    void LoadPage() override;
    void ApplyPage() override;
    void ApplyPageAsDefault() override;

    // The item text of an entry: its caption, and " (hint)" when the hint says something else.
    static std::string ItemText(const TGridColProperty& entry);
    void SelectItem(int row);
    void UpClick() { Move(-1); }
    void DownClick() { Move(1); }
    // 0 left, 1 centre, 2 right as the radio group orders them.
    void AlignClick(int button);

    QListWidget* ColListBox() const { return colListBox_; }
    QLabel* TitleLabel() const { return titleLabel_; }
    QButtonGroup* HAlignRadioGroup() const { return hAlign_; }
    const TGridColPropertyList& WorkingList() const { return working_; }

private:
    void Move(int step);
    void FillItem(int row);

    TGridColPropertyList working_;
    QListWidget* colListBox_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QGroupBox* alignBox_ = nullptr;
    QButtonGroup* hAlign_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    bool filling_ = false;
};

// The row-colour page: one colour per row type of a list. Changes stay in working colours until
// ApplyPage (into the list) or ApplyPageAsDefault (into the options only). One program-wide
// instance (RowColourPropertyPage); main thread.
class TOrderCondTypePropertyFrame : public TTargetPropertyFrame<TOrderCondTypeList> {
    Q_OBJECT
public:
    explicit TOrderCondTypePropertyFrame(QWidget* parent = nullptr);

    std::string Caption() const override;
    void LocalizeCaptions() override;
    void LoadPage() override;
    void ApplyPage() override;
    void ApplyPageAsDefault() override;

    void SelectItem(int row);
    // The colour button's change: the selected row type's working colour.
    void SetSelectedColor(TColor color);

    QListWidget* ListBox() const { return listBox_; }
    TColorButton* ColorBox() const { return colorBox_; }

private:
    std::vector<TColor> working_;
    QListWidget* listBox_ = nullptr;
    QLabel* colorLabel_ = nullptr;
    TColorButton* colorBox_ = nullptr;
};

// The program-wide pages, made on first use and freed with the application.
TCellsBasePropertyFrame& CellsPropertyPage();
TOrderCondTypePropertyFrame& RowColourPropertyPage();

} // namespace korvane
