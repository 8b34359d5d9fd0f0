#pragma once
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace korvane {

class TBaseGrFrame;
class TColorButton;
class TColorwndFntFrame;

// The font sizes that the Table properties dialog and every grid's "Table font" submenu offer.
const std::vector<int>& TableFontSizes();
// Index of the first listed size not below `size`; -1 above the largest.
int FontSizeIndex(int size);
// The listed size at `index`; 8 for an index outside the list.
int FontSizeAt(int index);
// One radio item per listed size in `menu`, each calling `onClick` with its index.
void BuildFontSizeMenu(QMenu* menu, const std::function<void(int index)>& onClick);

// A page of the Table properties dialog. Pages outlive the dialog, which borrows them for one
// opening: LoadPage when it opens, then exactly one of ApplyPage (OK on a frame),
// ApplyPageAsDefault (OK in defaults mode, "Set as default") or CancelPage (anything else).
class TBasePropertyFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void LoadPage() = 0;
    virtual void ApplyPage() = 0;
    virtual void CancelPage() = 0;
    virtual void ApplyPageAsDefault() = 0;
};

// Adds a page for the next opening only; the dialog takes every registered page and empties
// the registry, so callers register again before each opening. Main thread.
void RegisterTablePropertyPage(const std::string& caption, TBasePropertyFrame* page);

// Switches of the two quote grids that the dialog edits (kinds 0 and 1).
struct TTableDrawingSettings {
    bool Arrows = false;
    bool Cells = true;
    bool FreshRates = true;
    bool ShowSpread = false;       // kind 0 only
    int LastDigitsPercent = 120;   // kind 0 only
    bool LastDigitsBold = false;   // kind 0 only, and the three below
    bool LastDigitsItalic = false;
    bool LastDigitsUnderline = false;
    bool LastDigitsStrikeOut = false;
};

// The modal "Table properties" dialog of one grid frame: cell and header fonts, selection colour
// and font size; the quote grids' drawing switches (kind 0 the spreadsheet, 1 the long grid,
// 2 every other grid); the registered pages as further tabs. In defaults mode OK makes the
// settings the program-wide defaults of the frame's kind. Lives for one opening; main thread.
class TTxtWndProperties : public QDialog {
    Q_OBJECT
public:
    TTxtWndProperties(TBaseGrFrame& frame, bool defaultsMode, int kind, QWidget* parent = nullptr);
    ~TTxtWndProperties() override;

    void LocalizeCaptions();
    // Takes the registered pages, localises and loads the controls from the frame (exec does it).
    void Prepare();
    int exec() override;
    void done(int result) override;

    QTabWidget* PageControl() const { return pageControl_; }
    QComboBox* FsComboBox() const { return fsComboBox_; }
    TColorButton* SFColorButton() const { return sfColorButton_; }
    TColorwndFntFrame* CellFontFrame() const { return cellFontFrame_; }
    TColorwndFntFrame* HeaderFontFrame() const { return headerFontFrame_; }
    QPushButton* OKButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* DefaultlayoutBitBtn() const { return defaultButton_; }
    QCheckBox* cbxArrows = nullptr;
    QCheckBox* cbxCells = nullptr;
    QCheckBox* cbxFreshRates = nullptr;
    QCheckBox* cbxShowSpread = nullptr;
    QSpinBox* lstExcessSpinEdit = nullptr;
    QCheckBox* fsBoldCheckBox = nullptr;
    QCheckBox* fsItalicCheckBox = nullptr;
    QCheckBox* fsUnderlineCheckBox = nullptr;
    QCheckBox* fsStrikeOutCheckBox = nullptr;

    // "Set as default" after the confirmation; also what OK does in defaults mode.
    void ApplyAsDefault();
    // The question "Set as default" asks; answers true to go on. Defaults to the confirm window.
    std::function<bool(const std::string& text)> Confirm;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TakePages();
    void LoadControls();
    void ApplyToFrame();
    void Release();

    TBaseGrFrame* frame_;
    bool defaultsMode_;
    int kind_;
    bool released_ = false;
    std::vector<TBasePropertyFrame*> pages_;
    QTabWidget* pageControl_ = nullptr;
    QWidget* drawingTab_ = nullptr;
    QGroupBox* fzGroupBox_ = nullptr;
    QGroupBox* drawingGroupBox_ = nullptr;
    QGroupBox* lastDigitGroupBox_ = nullptr;
    QComboBox* fsComboBox_ = nullptr;
    TColorButton* sfColorButton_ = nullptr;
    TColorwndFntFrame* cellFontFrame_ = nullptr;
    TColorwndFntFrame* headerFontFrame_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    QLabel* fontSizeLabel_ = nullptr;
    QLabel* selectionLabel_ = nullptr;
    QLabel* excessLabel_ = nullptr;
};

// Opens the dialog for the frame and answers the modal result (QDialog::Accepted for OK).
int ShowTableProperties(TBaseGrFrame& frame, bool defaultsMode, int kind);
// Replaces the modal run of ShowTableProperties (tests drive the dialog); null restores it.
void SetTablePropertiesRunner(std::function<int(TTxtWndProperties&)> runner);

} // namespace korvane
