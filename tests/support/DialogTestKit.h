#pragma once
// Helpers for driving modal dialogs and looking at them under the offscreen platform.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvane::test {

// Runs `open` (which shows a modal dialog and returns its answer); once the dialog is up,
// `drive` gets it. With `only`, that dialog: a box it shows as it opens is not the one.
inline int RunModal(const std::function<int()>& open, const std::function<void(QDialog*)>& drive,
                    const QDialog* only = nullptr) {
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && (!only || d == only)) {
            timer.stop();
            drive(d);
        }
    });
    timer.start();
    return open();
}

inline void Click(QDialog* d, const char* name) {
    auto* b = d->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// The texts of a window's labels, joined.
inline std::string LabelTexts(const QDialog* d) {
    std::string text;
    for (const QLabel* l : d->findChildren<QLabel*>())
        text += l->text().toStdString();
    return text;
}

// The next modal window of type T that opens gets `drive`; the waiting timer goes with `owner`.
template <class T> void OnNextModal(QObject* owner, std::function<void(T*)> drive) {
    auto* timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, drive = std::move(drive)] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            drive(w);
        }
    });
    timer->start();
}

// The next modal window that opens over `over` gets `answer`; the texts of its labels are added
// to `answered` first.
inline void AnswerNextModal(QWidget* over, std::vector<std::string>& answered,
                            std::function<void(QDialog*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&answered, timer, over, answer] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d == over)
            return;
        timer->stop();
        timer->deleteLater();
        answered.push_back(LabelTexts(d));
        answer(d);
    });
    timer->start();
}

// Answers the modal dialogs that open from now on, one answer each in turn; answers left over
// when the returned timer goes are dropped. Keep the timer alive while the dialogs come.
inline std::unique_ptr<QTimer> AnswerModalsInTurn(std::vector<std::function<void(QDialog*)>> answers) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QObject::connect(timer.get(), &QTimer::timeout, [answers = std::move(answers), next = size_t{0}]() mutable {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->isVisible() && next < answers.size())
            answers[next++](d);
    });
    timer->start();
    return timer;
}

// The same, adding each window's label texts to `answered` before it gets its answer.
inline std::unique_ptr<QTimer> AnswerModalsInTurn(std::vector<std::string>& answered,
                                                  std::vector<std::function<void(QDialog*)>> answers) {
    for (auto& answer : answers)
        answer = [&answered, answer](QDialog* d) {
            answered.push_back(LabelTexts(d));
            answer(d);
        };
    return AnswerModalsInTurn(std::move(answers));
}

// A message box as the trader saw it.
struct TSeenBox {
    std::string Caption;
    std::string Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// The picture beside a box's text: a QMessageBox's own, or which standard picture the program's
// message window shows in its "Image" label.
inline QMessageBox::Icon BoxIcon(const QDialog* d) {
    if (auto* box = qobject_cast<const QMessageBox*>(d))
        return box->icon();
    const auto* image = d->findChild<const QLabel*>(QStringLiteral("Image"));
    if (!image || image->pixmap().isNull())
        return QMessageBox::NoIcon;
    const std::pair<QStyle::StandardPixmap, QMessageBox::Icon> kinds[] = {
        {QStyle::SP_MessageBoxWarning, QMessageBox::Warning},
        {QStyle::SP_MessageBoxCritical, QMessageBox::Critical},
        {QStyle::SP_MessageBoxInformation, QMessageBox::Information},
        {QStyle::SP_MessageBoxQuestion, QMessageBox::Question}};
    const QPixmap shown = image->pixmap();
    for (const auto& [standard, icon] : kinds) {
        const QPixmap pixmap =
            d->style()->standardIcon(standard, nullptr, d).pixmap(shown.deviceIndependentSize().toSize());
        if (pixmap.toImage() == shown.toImage())
            return icon;
    }
    return QMessageBox::NoIcon;
}

// While it lives, every message box that opens (a QMessageBox or the program's message window)
// is noted in Seen and answered: Yes (No when AnswerYes is false) where it asks, else OK. Other
// dialogs are left to the test.
class TMessageBoxWatch {
public:
    TMessageBoxWatch() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }

    // The texts of the boxes seen, in turn: all of them, those that asked (with the question
    // picture) and the others.
    std::vector<std::string> Texts() const {
        return TextsWhere([](const TSeenBox&) { return true; });
    }
    std::vector<std::string> Questions() const {
        return TextsWhere([](const TSeenBox& box) { return box.Icon == QMessageBox::Question; });
    }
    std::vector<std::string> Notices() const {
        return TextsWhere([](const TSeenBox& box) { return box.Icon != QMessageBox::Question; });
    }

    std::vector<TSeenBox> Seen;
    bool AnswerYes = true;

private:
    std::vector<std::string> TextsWhere(const std::function<bool(const TSeenBox&)>& keep) const {
        std::vector<std::string> texts;
        for (const TSeenBox& box : Seen)
            if (keep(box))
                texts.push_back(box.Text);
        return texts;
    }
    void Answer() {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* box = qobject_cast<QMessageBox*>(d);
        if (!d || !d->isVisible() || (!box && !d->inherits("korvane::TMessageDialog")))
            return;
        Seen.push_back({d->windowTitle().toStdString(), LabelTexts(d), BoxIcon(d)});
        if (!box)
            d->accept();
        else if (QAbstractButton* asked = box->button(AnswerYes ? QMessageBox::Yes : QMessageBox::No))
            asked->click();
        else
            box->accept();
    }

    QTimer timer_;
};

// Picks the symbol that character `code` stands for in the program's symbol picker.
inline std::function<void(QDialog*)> ChooseSymbol(char code) {
    return [code](QDialog* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->property("SymbolCode").toString() == QString(QLatin1Char(code)))
                return b->click();
        ADD_FAILURE() << "no symbol " << code;
        d->reject();
    };
}

// The texts of a list's rows and of a combo box's items, in order.
inline QStringList ListTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
inline QStringList ComboTexts(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Saves a picture when KORVANE_SHOTS names a folder, for looking at by hand.
inline void Shot(QWidget* w, const char* name) {
    if (const char* dir = std::getenv("KORVANE_SHOTS"))
        w->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QLatin1String(name) +
                       QStringLiteral(".png"));
}

// Every visible child lies inside its parent and no two visible siblings overlap.
inline void ExpectTidy(const QWidget* parent) {
    QList<const QWidget*> kids;
    for (const QObject* o : parent->children())
        if (auto* w = qobject_cast<const QWidget*>(o); w && !w->isWindow() && w->isVisibleTo(parent))
            kids.push_back(w);
    for (int i = 0; i < kids.size(); ++i) {
        const QRect g = kids[i]->geometry();
        EXPECT_TRUE(parent->rect().contains(g))
            << kids[i]->objectName().toStdString() << " leaves " << parent->objectName().toStdString();
        for (int j = i + 1; j < kids.size(); ++j)
            EXPECT_FALSE(g.intersects(kids[j]->geometry()))
                << kids[i]->objectName().toStdString() << " overlaps " << kids[j]->objectName().toStdString();
        ExpectTidy(kids[i]);
    }
}

} // namespace korvane::test
