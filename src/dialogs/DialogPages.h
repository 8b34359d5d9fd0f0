#pragma once
#include <utility>
#include <vector>

class QTabWidget;
class QWidget;

namespace korvane {

class TLayoutDialog;
class TborderLayout;
struct TDialogButtons;
class TPageControlayout;
class TgridLayout;
class TlayoutLabel;

// A label and its control, one row of a dialog's two-column grid; a control standing alone (a
// check box, a heading) takes the first place and none the second.
using TLabelledRow = std::pair<QWidget*, QWidget*>;

// A new unparented label of that object name, sized by its caption once localised.
TlayoutLabel* NewLayoutLabel(const char* name);

// The rows as such a grid on a "MainPanel" over the dialog's button row: the dialog's top layout,
// for FinishLayout.
TborderLayout* BuildGridDialog(TLayoutDialog& dialog, const std::vector<TLabelledRow>& rows,
                               const TDialogButtons& buttons);
// Puts the rows into `panel` as a two-column grid (labels left, re-measured on localisation;
// gaps 15 and 5) owned by the dialog, and answers it; the caller sets its host.
TgridLayout* BuildLabelledGrid(TLayoutDialog& dialog, QWidget* panel, const std::vector<TLabelledRow>& rows);

// The dialog's "ParamsPgControl" tab widget, into `tabs`, and the page layout over it, both owned by
// the dialog.
TPageControlayout* NewParamsPages(TLayoutDialog& dialog, QTabWidget*& tabs);

// A tab of the page control holding such a grid; the tab's caption is set on localisation.
QWidget* AddGridPage(TLayoutDialog& dialog, QTabWidget& tabs, TPageControlayout& pages, const char* name,
                     const std::vector<TLabelledRow>& rows);

// A tab holding the controls in one column (gaps 15 and 5).
QWidget* AddColumnPage(TLayoutDialog& dialog, QTabWidget& tabs, TPageControlayout& pages, const char* name,
                       const std::vector<QWidget*>& controls);

} // namespace korvane
