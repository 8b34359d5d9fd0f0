#pragma once
#include <QMetaObject>
#include <pugixml.hpp>

#include <string>
#include <vector>

class QKeyEvent;
class QTabWidget;
class QWidget;

namespace korvane {

class TBaseGrFrame;

// A chart window's grid tabs: the terminal's grids placed as pages beside the chart page, each
// kind at most once. With the chart page alone the page control shows no tabs, so the window
// looks like a plain chart. Frames come from Seam<IChartGridFrames>(); they live until their tab
// goes or the window does. Owned by the chart window; main thread.
class TChartGridTabs {
public:
    TChartGridTabs(QTabWidget& pages, QWidget& chartPage);
    ~TChartGridTabs();
    TChartGridTabs(const TChartGridTabs&) = delete;
    TChartGridTabs& operator=(const TChartGridTabs&) = delete;

    // The tab names the window offers, in the order the selection dialog lists them.
    static const std::vector<std::string>& Offered();
    // The program option that shows the tab of that name on a new chart ("VisibleFrames" and the
    // name without blanks).
    static std::string VisibleFramesOption(std::string name);

    // A name already shown changes nothing; a name of no grid is kept in the list but shows
    // nothing.
    void Add(const std::string& name);
    void Remove(const std::string& name);
    // Every offered tab whose "VisibleFrames" option is on.
    void ShowDefaults();
    // The selection dialog; after OK the unchosen tabs go and the chosen new ones come in the
    // chosen order.
    void Select();

    const std::vector<std::string>& Shown() const { return shown_; }
    TBaseGrFrame* Frame(const std::string& name) const;
    // A grid, not the chart, is the page shown.
    bool AddonTabActive() const;
    // The shown grid's zoom keys; true when it took the key.
    bool HandleZoomKey(const QKeyEvent& key);
    // Changed defaults of the frames of that class name.
    void ApplyOptions(bool setAsDefault, const std::string& className);
    // The "AddonFrameList" element of the window's node: written in a fixed kind order, read in
    // the saved order.
    void SaveToXML(pugi::xml_node window);
    void LoadFromXML(const pugi::xml_node& window);

private:
    struct TTab {
        std::string Name;
        QWidget* Sheet = nullptr;
        TBaseGrFrame* Frame = nullptr;
    };
    void ShowTabs(bool on);
    TTab* Find(const std::string& name);
    const TTab* Find(const std::string& name) const;

    QTabWidget& pages_;
    QWidget& chartPage_;
    std::vector<std::string> shown_;
    std::vector<TTab> tabs_;
    QMetaObject::Connection shownChanged_;
};

} // namespace korvane
