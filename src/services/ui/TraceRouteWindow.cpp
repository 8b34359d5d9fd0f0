#include "services/ui/TraceRouteWindow.h"

#include "core/Dictionary.h"
#include "core/FontSubstituting.h"
#include "core/ui/MessageWindows.h"
#include "core/ui/QtText.h"
#include "server/ServerList.h"
#include "server/ServerDescriptor.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTreeWidget>

#include <filesystem>

namespace korvane {

namespace {

// Rows sort by hop number; a caption that is not a number counts as -1.
class THopItem final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        return Number(*this) < Number(other);
    }

private:
    static int Number(const QTreeWidgetItem& item) {
        bool ok = false;
        const int n = item.text(0).toInt(&ok);
        return ok ? n : -1;
    }
};

} // namespace

TfmTracertMain::TfmTracertMain(TNetworkProbes probes, QWidget* owner)
    : TLayoutDialog(owner), probes_(std::move(probes)) {
    setObjectName(QStringLiteral("fmTracertMain"));
    setWindowTitle(QStringLiteral("TraceRoute To Server"));
    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("edTarget"));
    target_->setEditable(true);
    maxHops_ = new QSpinBox(this);
    maxHops_->setObjectName(QStringLiteral("seMaxHops"));
    maxHops_->setRange(1, 255);
    maxHops_->setValue(30);
    go_ = new QPushButton(QStringLiteral("&Go"), this);
    go_->setObjectName(QStringLiteral("acGo"));
    stop_ = new QPushButton(QStringLiteral("&Stop"), this);
    stop_->setObjectName(QStringLiteral("acStop"));
    stop_->setEnabled(false);
    save_ = new QPushButton(QStringLiteral("Save"), this);
    save_->setObjectName(QStringLiteral("btnSave"));
    log_ = new QListWidget(this);
    log_->setObjectName(QStringLiteral("lbLog"));
    hops_ = new QTreeWidget(this);
    hops_->setObjectName(QStringLiteral("lvTrace"));
    hops_->setRootIsDecorated(false);
    hops_->setHeaderLabels({QStringLiteral("Hop #"), QStringLiteral("IP"), QStringLiteral("Node Name"),
                            QStringLiteral("Note")});
    hops_->setSortingEnabled(true);
    hops_->sortByColumn(0, Qt::AscendingOrder);

    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Target:"), this), target_);
    form->addRow(new QLabel(QStringLiteral("Max number of hops:"), this), maxHops_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(go_);
    buttons->addWidget(stop_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(log_, 1);
    layout->addWidget(hops_, 2);
    resize(560, 460);

    folder_ = FromQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    try {
        for (const TserverDescriptor& server : ServerList().CopyDescriptors())
            target_->addItem(ToQ(server.Address));
    } catch (const std::exception&) {
        // The list only offers choices; the target can still be typed.
    }
    connect(go_, &QPushButton::clicked, this, [this] { Go(); });
    connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
    connect(save_, &QPushButton::clicked, this, [this] { Save(); });
}

TfmTracertMain::~TfmTracertMain() {
    if (run_)
        QApplication::restoreOverrideCursor();
}

void TfmTracertMain::SetTarget(const std::string& host) {
    target_->setEditText(ToQ(host));
}

void TfmTracertMain::Go() {
    if (run_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    go_->setEnabled(false);
    stop_->setEnabled(true);
    save_->setEnabled(false);
    hops_->clear();
    TTraceRoute::Callbacks callbacks;
    callbacks.Log = [this](const std::string& line) {
        log_->addItem(ToQ(line));
        log_->scrollToBottom();
    };
    callbacks.Hop = [this](const TTraceHop& hop) {
        auto* item = new THopItem(hops_);
        item->setText(0, QString::number(hop.Hop));
        item->setText(1, ToQ(hop.Address));
        item->setText(2, ToQ(hop.Name));
        item->setText(3, ToQ(hop.Note));
    };
    callbacks.Finished = [this] { Finished(); };
    run_ = std::make_unique<TTraceRoute>(FromQ(target_->currentText()), maxHops_->value(), probes_,
                                         std::move(callbacks));
}

void TfmTracertMain::Stop() {
    if (run_)
        run_->Stop();
    stop_->setEnabled(false);
}

std::string TfmTracertMain::ChooseFile(const std::string& folder, const std::string& name) {
    QFileDialog dialog(this, QString(), ToQ(folder + "/" + name), QStringLiteral("*.txt"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? FromQ(dialog.selectedFiles().front())
               : std::string();
}

void TfmTracertMain::Finished() {
    run_.reset();
    go_->setEnabled(true);
    stop_->setEnabled(false);
    save_->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TfmTracertMain::Save() {
    for (;;) {
        const std::string path = ChooseFile(folder_, "TraceRouteLog");
        if (path.empty())
            return;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            std::string question =
                Dictionary().GetText("TfmTracertMain.FileAlreadyExistMsg",
                                     "Export traceroute log to file. %filename% is already exist. Do you "
                                     "want to replace them?");
            if (const size_t at = question.find("%filename%"); at != std::string::npos)
                question.replace(at, 10, path);
            if (TAlertDialogYesNo::Execute(question) != mrYes)
                continue;
            std::filesystem::remove(path, ec);
        }
        WriteTo(path);
        return;
    }
}

// A failure to write leaves the file as far as it came; the window has nothing to add.
void TfmTracertMain::WriteTo(const std::string& path) const {
    std::vector<std::string> lines;
    for (int i = 0; i < log_->count(); ++i)
        lines.push_back(FromQ(log_->item(i)->text()));
    std::vector<TTraceHop> rows;
    for (int i = 0; i < hops_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = hops_->topLevelItem(i);
        rows.push_back({item->text(0).toInt(), FromQ(item->text(1)), FromQ(item->text(2)), FromQ(item->text(3))});
    }
    WriteTraceLogFile(path, lines, rows);
}

int ShowTraceRoute(const std::string& host) {
    TfmTracertMain form;
    QFont font = form.font();
    font.setFamily(ToQ(FontSubstitutingHolder().GetFontName("KOArial")));
    form.setFont(font);
    form.SetTarget(host);
    return form.ShowModal();
}

} // namespace korvane
