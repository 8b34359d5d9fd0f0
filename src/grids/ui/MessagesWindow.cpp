#include "grids/ui/MessagesWindow.h"

#include "core/Dictionary.h"
#include "core/GlobalVar.h"
#include "core/MainThread.h"
#include "core/XMLUtils.h"
#include "core/ui/QtText.h"
#include "grids/ui/MessagesFrame.h"
#include "platform/FileStamp.h"
#include "settings/ProgramOptions.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTreeView>

#include <algorithm>

namespace korvane {

namespace {
bool Option(const char* name, bool def) {
    TProgramOptions* options = ProgramOptions();
    return options ? options->GetBoolDef(name, def) : def;
}

bool ReadInt(pugi::xml_node node, const char* name, int32_t& value) {
    return VariantToInt(node.attribute(name).value(), value);
}
} // namespace

TMessagesWindow::TMessagesWindow(QWidget* parent)
    : TBase_Window("TMessagesWindow", parent), queue_(std::make_shared<TActivityLogQueue>()) {
    frame_ = new TMessageWindowFrame(lines_, this);
    setCentralWidget(frame_);
    resize(720, 260);

    popup_ = new QMenu(this);
    miClearLog_ = popup_->addAction(QString(), this, &TMessagesWindow::ClearLog);
    miSaveLog_ = popup_->addAction(QString(), this, &TMessagesWindow::SaveLog);
    miSelectAll_ = popup_->addAction(QString(), this, &TMessagesWindow::SelectAll);
    miCopy_ = popup_->addAction(QString(), this, &TMessagesWindow::CopySelected);
    QTreeView* tree = frame_->VST();
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& pos) {
        // A right click selects the row under it unless it is already selected.
        const QModelIndex index = tree->indexAt(pos);
        if (index.isValid() && !tree->selectionModel()->isRowSelected(index.row(), {}))
            tree->setCurrentIndex(index);
        popup_->popup(tree->viewport()->mapToGlobal(pos));
    });

    ShowInFront = [this](QWidget&) {
        WindowManager().RegisterWindow(this);
        ShowAndBringToFront();
        activateWindow();
    };
    queue_->OnNewItems = [this] { TakeNewItems(); };
    Localize();
    SetActivityLogSink(queue_);
}

TMessagesWindow::~TMessagesWindow() {
    queue_->OnNewItems = nullptr;
    if (ActivityLogSink() == queue_)
        SetActivityLogSink(nullptr);
}

void TMessagesWindow::AddMessage(MessageKind kind, uint8_t actionIndex, const std::vector<std::string>& texts,
                                 TDateTime time) {
    queue_->AddMessage(kind, actionIndex, texts, time);
}

void TMessagesWindow::TakeNewItems() {
    for (TMessageWindowDataModel& line : queue_->TakeAll())
        backlog_.push_back(std::move(line));
    if (backlog_.empty() || backlogQueued_)
        return; // the turn queued already shows them
    for (size_t n = std::min(backlog_.size(), LinesPerTurn); n > 0; --n) {
        const TMessageWindowDataModel& line = backlog_.front();
        lines_.Add(line.Kind, line.ActionIndex, line.Time, line.Texts);
        backlog_.pop_front();
    }
    if (!backlog_.empty() && !backlogQueued_) {
        backlogQueued_ = true;
        PostToMainThreadLater([window = QPointer<TMessagesWindow>(this)] {
            if (!window)
                return;
            window->backlogQueued_ = false;
            window->TakeNewItems();
        });
    }
    if (Option("ActLogActivation", false)) {
        if (isHidden() && ShowInFront)
            ShowInFront(*this);
        raise();
    }
    frame_->TakeNewLines();
    if (Option("ActLogAutoScroll", true))
        frame_->ScrollToLast();
}

void TMessagesWindow::ClearLog() {
    backlog_.clear();
    lines_.Clear();
    frame_->ClearRows();
}

bool TMessagesWindow::SaveLogToFile(const std::string& path) const {
    std::string text;
    for (const TmsgItem* line : frame_->DisplayedLines())
        text += MessageLine(*line) + "\n";
    // The log names accounts and trades: only its owner may read the file.
    return WriteFileAtomic(path, text, TFileAccess::OwnerOnly);
}

void TMessagesWindow::SaveLog() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    dialog.setNameFilter(QStringLiteral("Log files (*.txt *.log)"));
    dialog.setDirectory(ToQ(ProgramFolder()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A failed save leaves the log as it was; nothing more to tell.
    SaveLogToFile(FromQ(dialog.selectedFiles().first()));
}

void TMessagesWindow::CopySelected() const {
    std::string text;
    for (const TmsgItem* line : frame_->SelectedLines())
        text += MessageLine(*line) + "\r\n";
    QGuiApplication::clipboard()->setText(ToQ(text));
}

void TMessagesWindow::SelectAll() {
    frame_->VST()->selectAll();
}

void TMessagesWindow::Localize() {
    const TDictionary& d = Dictionary();
    miClearLog_->setText(ToQ(d.GetText("MessagesWindowPMClearLog", "Clear Log")));
    miSaveLog_->setText(ToQ(d.GetText("MessagesWindowPMSaveLog", "Save Log")));
    miSelectAll_->setText(ToQ(d.GetText("MessagesWindowPMSelectAll", "Select All")));
    miCopy_->setText(ToQ(d.GetText("MessagesWindowPMCopy", "Copy")));
    frame_->LocalizeCaptions();
    SetWindowCaption(d.GetText("MessagesWindowCaption", "Activity Log"));
}

void TMessagesWindow::SavePlacement(pugi::xml_node node) const {
    pugi::xml_node colls = node.append_child("Colls");
    for (int i = 0; i < frame_->Model()->ColumnCount(); ++i)
        colls.append_child(("Col" + std::to_string(i)).c_str()).append_attribute("Width") =
            frame_->ColumnWidth(i);
    const QHeaderView* header = frame_->VST()->header();
    node.append_attribute("SortColumn") = frame_->Model()->SortColumn();
    node.append_attribute("SortDirection") = header->sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0;
}

void TMessagesWindow::LoadPlacement(pugi::xml_node node) {
    const pugi::xml_node colls = node.child("Colls");
    const int count = static_cast<int>(std::distance(colls.begin(), colls.end()));
    for (int i = 0; i < count && i < frame_->Model()->ColumnCount(); ++i) {
        int32_t width = 0;
        if (ReadInt(colls.child(("Col" + std::to_string(i)).c_str()), "Width", width))
            frame_->VST()->setColumnWidth(i, width);
    }
    int32_t column = 0, direction = 0;
    if (ReadInt(node, "SortColumn", column) && ReadInt(node, "SortDirection", direction))
        frame_->SortBy(column, direction == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    else
        frame_->SortBy(0, Qt::DescendingOrder); // newest line first
}

} // namespace korvane
