/*
 * Builds the topic dialog: the catalogue is split into a selected list, seeded from the given
 * codes, and an available list, with Add and Remove moving the current item between them.
 * UpdateControls enables the lists only for user topics and disables Add once MaxNewsTopics are
 * selected. ChosenTopics reads the codes stored on the selected items, and ShowNewsSettings writes
 * them back only when the dialog is accepted.
 */
#include "services/ui/NewsSettingsDialog.h"

#include "core/Dictionary.h"
#include "core/ui/QtText.h"
#include "services/NewsAddress.h"
#include "services/ui/NewsWindow.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

QString TopicsTerm(int id, const char* def) { return ToQ(Dictionary().TextById(id, def)); }

QListWidgetItem* TopicItem(const TNewsTopic& topic) {
    auto* item = new QListWidgetItem(QString::fromUtf8(topic.Name));
    // The code is stored on the item under UserRole; ChosenTopics reads it back from there.
    item->setData(Qt::UserRole, QString::fromLatin1(topic.Code));
    return item;
}

// Codes compare without regard to case, so "abc" matches a catalogue code "ABC".
bool SameCode(const std::string& a, const char* b) {
    return QString::fromStdString(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TReutersNewsParamsForm::TReutersNewsParamsForm(const std::vector<std::string>& topics, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TReutersNewsParamsForm"));
    setWindowTitle(TopicsTerm(88019, "Reuters news settings"));
    all_ = new QRadioButton(TopicsTerm(88020, "Show all news"), this);
    user_ = new QRadioButton(TopicsTerm(88021, "User defined news topics (max = 3)"), this);
    availableLabel_ = new QLabel(TopicsTerm(88022, "Available news topics:"), this);
    selectedLabel_ = new QLabel(TopicsTerm(88023, "Selected news topics:"), this);
    available_ = new QListWidget(this);
    selected_ = new QListWidget(this);
    add_ = new QPushButton(TopicsTerm(88024, "Add ->"), this);
    remove_ = new QPushButton(TopicsTerm(88025, "<- Remove"), this);
    for (QListWidget* list : {available_, selected_})
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    const auto& catalogue = NewsTopicCatalogue();
    std::vector<bool> chosen(catalogue.size());
    int count = 0;
    // Takes the given codes in order until MaxNewsTopics are placed; unknown codes are skipped,
    // and a repeated code finds its catalogue entry already marked and is skipped too.
    for (const std::string& code : topics) {
        if (count >= MaxNewsTopics)
            break;
        for (size_t i = 0; i < catalogue.size(); ++i)
            if (!chosen[i] && SameCode(code, catalogue[i].Code)) {
                chosen[i] = true;
                selected_->addItem(TopicItem(catalogue[i]));
                ++count;
                break;
            }
    }
    // Every catalogue entry not selected goes to the available list in catalogue order; the radio
    // choice then follows whether any codes were given, not whether any matched.
    for (size_t i = 0; i < catalogue.size(); ++i)
        if (!chosen[i])
            available_->addItem(TopicItem(catalogue[i]));
    (topics.empty() ? all_ : user_)->setChecked(true);

    connect(add_, &QPushButton::clicked, this, [this] { Move(available_, selected_); });
    connect(remove_, &QPushButton::clicked, this, [this] { Move(selected_, available_); });
    // Only user_ is connected: checking all_ unchecks user_, which fires this too.
    connect(user_, &QRadioButton::toggled, this, [this] { UpdateControls(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ButtonOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ButtonCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(availableLabel_);
    leftColumn->addWidget(available_);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(5);
    middle->addStretch();
    middle->addWidget(add_);
    middle->addWidget(remove_);
    middle->addStretch();
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(selectedLabel_);
    rightColumn->addWidget(selected_);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    columns->addLayout(leftColumn);
    columns->addLayout(middle);
    columns->addLayout(rightColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(all_);
    layout->addWidget(user_);
    layout->addLayout(columns);
    layout->addSpacing(15);
    layout->addWidget(buttons);
    // The radio was checked before its signal was connected, so the enabled states are set here.
    UpdateControls();
}

void TReutersNewsParamsForm::Move(QListWidget* from, QListWidget* to) {
    QListWidgetItem* item = from->currentItem();
    // Nothing moves without a current item or into a full selected list.
    if (!item || (to == selected_ && selected_->count() >= MaxNewsTopics))
        return;
    // takeItem removes the item from the source, and it is appended at the end of the target.
    to->addItem(from->takeItem(from->row(item)));
    UpdateControls();
}

void TReutersNewsParamsForm::UpdateControls() {
    const bool user = user_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{available_, selected_, availableLabel_, selectedLabel_, remove_})
        w->setEnabled(user);
    add_->setEnabled(user && selected_->count() < MaxNewsTopics);
}

std::vector<std::string> TReutersNewsParamsForm::ChosenTopics() const {
    std::vector<std::string> codes;
    // With all news checked the list stays empty whatever is selected.
    if (user_->isChecked())
        for (int i = 0; i < selected_->count(); ++i)
            codes.push_back(selected_->item(i)->data(Qt::UserRole).toString().toStdString());
    return codes;
}

int ShowNewsSettings(std::vector<std::string>& topics) {
    TReutersNewsParamsForm form(topics);
    const int result = form.exec();
    // A cancelled dialog leaves topics unchanged.
    if (result == QDialog::Accepted)
        topics = form.ChosenTopics();
    return result;
}

} // namespace korvane
