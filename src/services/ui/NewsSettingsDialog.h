#pragma once
#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korvane {

// Chooses up to three news topics from the catalogue, or all news. Main thread.
class TReutersNewsParamsForm final : public QDialog {
public:
    explicit TReutersNewsParamsForm(const std::vector<std::string>& topics, QWidget* parent = nullptr);
    // The chosen codes in order; none with "Show all news".
    std::vector<std::string> ChosenTopics() const;

    QRadioButton* AllNews() const { return all_; }
    QRadioButton* UserTopics() const { return user_; }
    QListWidget* Available() const { return available_; }
    QListWidget* Selected() const { return selected_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* RemoveButton() const { return remove_; }

private:
    void Move(QListWidget* from, QListWidget* to);
    void UpdateControls();

    QRadioButton* all_;
    QRadioButton* user_;
    QLabel* availableLabel_;
    QLabel* selectedLabel_;
    QListWidget* available_;
    QListWidget* selected_;
    QPushButton* add_;
    QPushButton* remove_;
};

} // namespace korvane
