#pragma once
// Helpers for driving modal dialogs and looking at them under the offscreen platform.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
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
        std::string text;
        for (const QLabel* l : d->findChildren<QLabel*>())
            text += l->text().toStdString();
        answered.push_back(text);
        answer(d);
    });
    timer->start();
}

// The modal windows that open from now on get the answers in turn, each window once; the texts
// of their labels are added to `answered`. Give as many answers as windows will open.
inline void AnswerModalsInTurn(std::vector<std::string>& answered,
                               std::vector<std::function<void(QDialog*)>> answers) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto next = std::make_shared<size_t>(0);
    auto last = std::make_shared<QPointer<QDialog>>();
    QObject::connect(timer, &QTimer::timeout, [&answered, timer, answers, next, last] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d == *last)
            return;
        *last = d;
        std::string text;
        for (const QLabel* l : d->findChildren<QLabel*>())
            text += l->text().toStdString();
        answered.push_back(text);
        const size_t index = (*next)++;
        if (*next >= answers.size()) {
            timer->stop();
            timer->deleteLater();
        }
        answers[index](d);
    });
    timer->start();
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
