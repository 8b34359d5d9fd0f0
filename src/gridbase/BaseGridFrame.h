#pragma once
#include "core/EventWaiterList.h"
#include "gridbase/GridFrameInterfaces.h"
#include "gridbase/GridModel.h"
#include "gridbase/GridRefresh.h"
#include "settings/FontDesc.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;
class QMenu;
class QTreeView;

namespace korvane {

class TGridColPropertyList;
class TOrderCondTypeList;
struct TTableDrawingSettings;

// Base of every grid the terminal shows. Owns one tree view used as a flat virtual grid over
// the subclass's TGridModel, the cell and header fonts, zoom and column fitting, the header's
// sort toggle and column popup, and the frame's saved form in a desktop node.
//
// Refresh: the frame listens to its containers (Listen); every notification, from any thread,
// only posts WM_GRID_REFRESH to the frame; pending refreshes merge into one, and the rebuild
// runs in the handler on the main thread keeping selection and sort. Main thread otherwise.
class TBaseGrFrame : public QWidget, public IEventWaiter, public IGridFramePersistence, public IGridRefresh {
    Q_OBJECT
public:
    // The option or attribute names under which a grid kind keeps its fonts and selection
    // colour; empty names keep nothing.
    struct TAdvKeys {
        std::string Font;
        std::string HeaderFont;
        std::string Color;
    };

    explicit TBaseGrFrame(QWidget* parent = nullptr);
    ~TBaseGrFrame() override;

    QTreeView* VST() const { return tree_; }
    QMenu* ColumnsMenu() const { return mnColumns_; }
    TGridModel* Model() const { return model_; }

    void VSTSetColumns(const std::vector<std::string>& fieldNames);
    void VSTSetColumnCaptions(const std::vector<std::string>& captions);
    void VSTSetWidthMasks(const std::vector<std::string>& samples);
    void SetColumnWidths(const std::vector<int>& widths);
    int FindColumn(const std::string& fieldName) const;
    int ColumnWidth(int column) const;
    bool ColumnVisible(int column) const;
    void SetColumnVisible(int column, bool visible);
    // A column's header text and tool tip, also kept in its layout entry (when it has one), where
    // the Cells page shows them. An empty hint keeps the layout's hint.
    void SetColumnTexts(int column, const std::string& caption, const std::string& hint);

    // Refresh road: merged posts of WM_GRID_REFRESH, or a rebuild done before returning.
    void PostRefresh(int32_t eventCode);
    void RefreshNow();
    virtual void RequestRefresh(void* sender, int32_t eventCode);
    void Notify(void* sender, int32_t eventCode) override { RequestRefresh(sender, eventCode); }
    void Refresh() override { RequestRefresh(this, 0); }

    // Fonts, zoom and widths.
    TFontDesc& CellFont() { return cellFont_; }
    TFontDesc& HeaderFont() { return headerFont_; }
    int MeasureTextWidth(const TFontDesc& font, const std::string& text) const;
    int MeasureTextHeight(const TFontDesc& font, const std::string& text) const;
    void ApplyFonts();
    void ScaleColumnsToFont(const TFontDesc& oldCellFont);
    int ColumnFitWidth(int column) const;
    void FitColumnsToHeaders(bool force);
    void AutoFitColumns(bool force);
    void ZoomIn();
    void ZoomOut();
    // Keypad plus zooms in, keypad minus out; true when the key was one of them.
    bool HandleZoomKey(const QKeyEvent& key);
    int RowHeight() const { return rowHeight_; }

    // Selection colour of the grid (the options' selection frame colour).
    void SetGridColor(TColor color);
    TColor GridColor() const { return gridColor_; }

    bool DefaultProperties() const { return defaultProperties_; }
    void SetDefaultProperties(bool value) { defaultProperties_ = value; }
    bool WidthsRestored() const { return widthsRestored_; }
    // Back to the program-wide defaults of the grid kind, unless already showing them.
    void RestoreDefaultProperties();
    // New program options for frames of that class name (ignoring case): `force` makes the
    // frame take the defaults again; a frame showing the defaults reloads them and refreshes.
    void ApplyOptions(bool force, const std::string& frameClassName);
    // The "Set default properties" item is enabled exactly when the frame has its own settings.
    void EnableSetDefaultItem(QAction* item) const;

    // Sorts the rows by the column and shows it in the header (-1: order of the snapshot).
    void SortBy(int column, Qt::SortOrder order);
    // Left clicks sort: descending only when the column already sorts ascending.
    virtual void VSTHeaderClick(int column, Qt::MouseButton button);
    // Rebuilds the header popup: one checkable item per named column in display order.
    void mnColumnsPopup();

    // The column layout this frame keeps in step with its grid (none by default).
    void SetColumnLayout(TGridColPropertyList* layout) { layout_ = layout; }
    TGridColPropertyList* ColumnLayout() const { return layout_; }
    // Widths flow from the grid into the layout, then visibility, alignment and order from the
    // layout into the grid.
    void ApplyLayoutList();
    // Every layout entry takes its column's display position.
    void CaptureLayoutPositions();
    // The layout from the options, alignment and visibility from the entries of the grid kind's
    // program-wide list at the same index; then to the columns (ApplyColumnProperties).
    void LoadLayoutDefaults(const TGridColPropertyList& defaults);

    // Desktop node of the frame.
    void SaveToXML(pugi::xml_node parent) override;
    void LoadFromXML(pugi::xml_node parent) override;
    void SaveAdvProperties(pugi::xml_node advProperty) override;
    void LoadAdvProperties(pugi::xml_node advProperty) override;
    void LoadDefaultProperties() override;
    virtual void SaveDefaultProperties();

    // The Table properties dialog on this frame (kind 0 spreadsheet, 1 long quotes, 2 others);
    // on OK the frame leaves the defaults and takes the new fonts. Answers the modal result.
    int ShowProperties(int kind);
    // The grids' "Properties" item: the row-colour page on `rowTypes` and the Cells page on
    // `layout` (either may be null), then the dialog of `kind`, then the layout to the columns.
    void EditTableProperties(TOrderCondTypeList* rowTypes, TGridColPropertyList* layout, int kind = 2);
    // The quote grids' drawing switches the dialog edits; false for grids without them.
    virtual bool GetDrawingSettings(TTableDrawingSettings& /*settings*/) const { return false; }
    virtual void SetDrawingSettings(const TTableDrawingSettings& /*settings*/) {}
    // The frame's class name, under which windows apply changed defaults of its kind.
    std::string GridClassName() const { return FrameClassName(); }

    // The "Table font" submenu: one radio item per listed size (built here); CheckFontSizeItem
    // ticks the current cell size, FontSizeItemClick sets both fonts to the size at `index`.
    void SetTableFontMenu(QMenu* menu);
    QMenu* TableFontMenu() const { return tableFontMenu_; }
    void CheckFontSizeItem();
    void FontSizeItemClick(int index);
    // Saved widths and captions of the columns found by field name.
    void ApplyColumnLayout(const std::vector<TColObject>& columns);

    std::string Caption() const { return caption_; }
    // Layout to columns after the Cells page changed it; ApplyLayoutList unless the grid has
    // its own rules.
    virtual void ApplyColumnProperties() { ApplyLayoutList(); }
    // Called after the user toggles a column in the header popup.
    std::function<void(const TColObject&)> OnColumnVisibility;
    // Called at the end of every rebuild; the hosting window copies the caption.
    std::function<void(TBaseGrFrame&)> OnCaption;

protected:
    // Deletes the tree view while the frame is still whole: its row delegate asks the frame for
    // row heights, which a view torn down with the QWidget base would do on a half-destroyed
    // frame. Called first by the destructor of a frame whose delegate uses its own members.
    void ReleaseView();
    // The subclass hands over its model once, in its constructor; it stays the frame's child.
    void SetModel(TGridModel* model);
    void SetAdvKeys(TAdvKeys keys) { advKeys_ = std::move(keys); }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    // Registers the frame with a container's listener list until the frame is destroyed.
    void Listen(TEventWaiterList& list);
    // The element name of the frame's desktop node.
    virtual std::string FrameClassName() const = 0;
    // Sets the caption before a rebuild takes its snapshot (frames with an account filter use
    // AccountFilterCaption); nothing by default.
    virtual void UpdateCaption() {}
    // Takes a new snapshot of the containers; answers its row count.
    virtual int TakeSnapshot() { return model_ ? model_->RowCount() : 0; }
    // Identity of a snapshot row, for keeping the selection over a rebuild; empty keeps none.
    virtual std::string RowKey(int /*sourceRow*/) const { return {}; }
    // Rebuild of WM_GRID_REFRESH with its event code.
    virtual void Rebuild(int32_t eventCode);
    // Repaints the cells on screen whose look changed since the last refresh (rows kept).
    void RepaintChangedCells();
    // The tree took new fonts (ApplyFonts, zoom).
    virtual void FontsApplied() {}
    // The selection changed (also after every refresh).
    virtual void SelectionChanged() {}
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void HandleRefresh(int32_t eventCode);
    void Zoom(bool (*step)(TFontDesc&));
    void SelectDisplayRow(int row);
    int SelectedSourceRow() const;

    QTreeView* tree_ = nullptr;
    QMenu* mnColumns_ = nullptr;
    QMenu* tableFontMenu_ = nullptr;
    TGridModel* model_ = nullptr;
    class TRowHeightDelegate* delegate_ = nullptr;
    TRefreshCoalescer refresh_;
    std::vector<TEventWaiterList*> listened_;
    TGridColPropertyList* layout_ = nullptr;
    TAdvKeys advKeys_;
    TFontDesc cellFont_;
    TFontDesc headerFont_;
    TColor gridColor_ = 0;
    bool defaultProperties_ = true;
    bool widthsRestored_ = false;
    bool applyingLayout_ = false;
    int rowHeight_ = 16;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    std::string caption_;
};

} // namespace korvane
