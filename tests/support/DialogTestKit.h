#pragma once
// Helpers for driving modal dialogs and looking at them under the offscreen platform.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane::test {

// Runs `open` (which shows a modal dialog and returns its answer); once the dialog is up,
// `drive` gets it.
inline int RunModal(const std::function<int()>& open, const std::function<void(QDialog*)>& drive) {
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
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
