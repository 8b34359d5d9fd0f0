#include "shell/ItemListsForm.h"

#include "core/Dictionary.h"
#include "core/ui/DialogFont.h"
#include "core/ui/QtText.h"

#include <QDropEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

TItemListBox::TItemListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    setMinimumWidth(150);
}

bool TItemListBox::Accepts(const QDropEvent* event) const {
    if (!qobject_cast<TItemListBox*>(event->source()))
        return false;
    return !AcceptsOnlyOverEntry || itemAt(event->position().toPoint()) != nullptr;
}

void TItemListBox::dragEnterEvent(QDragEnterEvent* event) {
    QListWidget::dragEnterEvent(event);
    if (qobject_cast<TItemListBox*>(event->source()))
        event->acceptProposedAction();
}

void TItemListBox::dragMoveEvent(QDragMoveEvent* event) {
    QListWidget::dragMoveEvent(event); // keeps the edge scrolling and the drop indicator
    if (Accepts(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TItemListBox::dropEvent(QDropEvent* event) {
    auto* source = qobject_cast<TItemListBox*>(event->source());
    if (!source || !Accepts(event)) {
        event->ignore();
        return;
    }
    // The dialog edits the lists; Qt must not move the entry as well.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const QListWidgetItem* over = itemAt(event->position().toPoint());
    if (OnDrop)
        OnDrop(source, source->currentRow(), over ? row(over) : -1);
}

TItemListsForm::TItemListsForm(QWidget* owner) : TLayoutDialog(owner) {
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->setMinimumWidth(70);
        b->setAutoDefault(false);
        return b;
    };
    AvailableListBox = new TItemListBox(this);
    AvailableListBox->setObjectName("AvailableListBox");
    CurrentListBox = new TItemListBox(this);
    CurrentListBox->setObjectName("CurrentListBox");
    CurrentListBox->AcceptsOnlyOverEntry = true;
    AvailLabel = new QLabel(this);
    AvailLabel->setObjectName("AvailLabel");
    CurrentLabel = new QLabel(this);
    CurrentLabel->setObjectName("CurrentLabel");
    AddButton = button("AddButton");
    RemoveButton = button("RemoveButton");
    MoveUpButton = button("MoveUpButton");
    MoveDownButton = button("MoveDownButton");
    CloseButton = button("CloseButton");

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(5, 5, 5, 5);
    main->setSpacing(5);
    auto column = [&](QLabel* label, QListWidget* list) {
        auto* box = new QVBoxLayout;
        box->setSpacing(5);
        box->addWidget(label);
        box->addWidget(list, 1);
        main->addLayout(box, 1);
    };
    column(AvailLabel, AvailableListBox);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(AddButton);
    middle->addWidget(RemoveButton);
    middle->addStretch();
    main->addLayout(middle);
    column(CurrentLabel, CurrentListBox);
    auto* buttons = new QVBoxLayout;
    north_ = new QVBoxLayout;
    south_ = new QVBoxLayout;
    buttons->addLayout(north_);
    buttons->addStretch();
    buttons->addLayout(south_);
    main->addLayout(buttons);

    connect(AddButton, &QPushButton::clicked, this, [this] { AddEntry(); });
    connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveEntry(); });
    connect(MoveUpButton, &QPushButton::clicked, this, [this] {
        const int row = CurrentListBox->currentRow();
        if (row > 0)
            MoveEntry(row, row - 1);
    });
    connect(MoveDownButton, &QPushButton::clicked, this, [this] {
        const int row = CurrentListBox->currentRow();
        if (row >= 0 && row + 1 < CurrentListBox->count())
            MoveEntry(row, row + 1);
    });
    connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    for (TItemListBox* list : {AvailableListBox, CurrentListBox})
        list->OnDrop = [this, list](TItemListBox* source, int from, int to) {
            Dropped(list, source, from, to);
        };
}

void TItemListsForm::PlaceButtons(const std::vector<QWidget*>& north, const std::vector<QWidget*>& south) {
    for (QWidget* w : north)
        north_->addWidget(w);
    for (QWidget* w : south)
        south_->addWidget(w);
}

void TItemListsForm::Dropped(TItemListBox* target, TItemListBox* source, int from, int to) {
    if (from < 0)
        return;
    if (target == CurrentListBox && source == CurrentListBox) {
        if (to >= 0 && to != from)
            MoveEntry(from, to);
    } else if (target == CurrentListBox && to >= 0) {
        AvailableListBox->setCurrentRow(from);
        CurrentListBox->setCurrentRow(to);
        AddEntry();
    } else if (target == AvailableListBox && source == CurrentListBox) {
        CurrentListBox->setCurrentRow(from);
        RemoveEntry();
    }
}

std::vector<std::string> TItemListsForm::Names(const QListWidget& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        names.push_back(FromQ(list.item(i)->data(Qt::UserRole).toString()));
    return names;
}

void TItemListsForm::SetEntryHeight(int imageHeight) {
    const int textHeight = QFontMetrics(AvailableListBox->font()).boundingRect(QStringLiteral("Wg")).height();
    entryHeight_ = std::max(textHeight, imageHeight) + 4;
    for (QListWidget* list :
         {static_cast<QListWidget*>(AvailableListBox), static_cast<QListWidget*>(CurrentListBox)})
        list->setIconSize(QSize(imageHeight, imageHeight));
}

QListWidgetItem* TItemListsForm::NewEntry(const QString& text, const QString& name, const QIcon& icon) const {
    auto* entry = new QListWidgetItem(icon, text);
    entry->setData(Qt::UserRole, name);
    // Wide enough for the image, the text and a letter more, which sets the scroll extent.
    const int width = AvailableListBox->iconSize().width() +
                      QFontMetrics(AvailableListBox->font()).horizontalAdvance(text + QLatin1Char('x')) + 8;
    if (entryHeight_ > 0)
        entry->setSizeHint(QSize(width, entryHeight_));
    return entry;
}

void TItemListsForm::SelectLimited(QListWidget& list, int index) {
    if (list.count() == 0)
        return;
    list.setCurrentRow(std::clamp(index, 0, list.count() - 1));
}

} // namespace korvane
