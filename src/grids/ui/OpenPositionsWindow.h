#pragma once
#include <QWidget>
#include <pugixml.hpp>

class QKeyEvent;

namespace korvane {

class TOpenPositionsFrame;

// The window of the open positions grid: one for the whole program, created at start-up and
// only hidden when closed, so the grid keeps its filter and sort. Its caption follows the
// grid's. Main thread only.
class TOpenPositionsWindow : public QWidget {
    Q_OBJECT
public:
    explicit TOpenPositionsWindow(QWidget* parent = nullptr);

    TOpenPositionsFrame* Frame() const { return frame_; }
    void Localize();
    // The frame's part of the window's desktop node.
    void LoadPlacement(pugi::xml_node windowNode);
    void SavePlacement(pugi::xml_node windowNode);
    // Applies the program-wide defaults when the options of this grid kind change.
    void ApplyOptions(bool force, const std::string& className);
    // A desktop restored the frame: the first show keeps what it restored.
    void SetRestoredFromDesktop(bool on) { restoredFromDesktop_ = on; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TOpenPositionsFrame* frame_ = nullptr;
    bool firstShowPending_ = true;
    bool restoredFromDesktop_ = false;
};

} // namespace korvane
