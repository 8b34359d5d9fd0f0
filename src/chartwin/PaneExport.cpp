/*
 * Writes the bars of a pane between two indices out as text. The text is built with the first
 * graphics set's price digits and a decimal point taken from the locale. It is copied to the
 * clipboard, and then a save dialog lets the user write it to a file, with a warning when writing
 * fails.
 */
#include "chart/CandleView.h"
#include "chart/GraphicsSet.h"
#include "chartwin/ChartPane.h"
#include "chartwin/PaneLookups.h"
#include "chartwin/PriceExport.h"
#include "core/GlobalVar.h"
#include "platform/FileStamp.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>


namespace korvane {

bool WritePriceExportFile(const std::string& path, const std::string& text) {
    // The write goes through WriteFileAtomic, and its result is returned as is.
    return WriteFileAtomic(path, text);
}

void ExportPaneData(TGrFrame& pane, int first, int last) {
    const TGraphicsView* view = pane.GetGraphicsView();
    if (!view)
        return;
    TPriceExportFormat format;
    // The format keeps its default digits when the pane has no graphics set.
    if (const TGraphicsSet* set = pane.FirstGraphicsSet())
        format.Digits = set->PriceDigits;
    const QString decimal = QLocale().decimalPoint();
    // The locale's decimal point is used only when it is a single ASCII character; otherwise the
    // format's default stays.
    if (decimal.size() == 1 && decimal[0].unicode() < 128)
        format.DecimalPoint = static_cast<char>(decimal[0].unicode());
    const std::string text = PriceExportText(CandlesInRange(*view, first, last),
                                             view->ChartType() == TChartGraphType::HeikinAshi, format);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
    const QString file = QFileDialog::getSaveFileName(&pane, QString(), QString::fromStdString(ProgramFolder()),
                                                      "Text Files (*.txt)");
    // A cancelled dialog ends the export after the clipboard copy.
    if (file.isEmpty())
        return;
    const std::string path = file.toStdString();
    if (!WritePriceExportFile(path, text))
        QMessageBox::warning(&pane, QString(), QString::fromStdString(PriceExportWriteError(path)));
}

} // namespace korvane
