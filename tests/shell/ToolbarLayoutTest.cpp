#include "shell/ToolbarDockList.h"
#include "shell/ToolbarLayoutApply.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Visible items of a toolbar by name, "|" for a separator.
std::string Shown(const QToolBar& toolbar) {
    std::string out;
    for (QAction* a : toolbar.actions())
        if (a->isVisible())
            out += (out.empty() ? "" : " ") +
                   (a->isSeparator() ? "|" + a->objectName().toStdString() : a->objectName().toStdString());
    return out;
}

void AddItems(QToolBar& toolbar, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (*name == '|') {
            toolbar.addSeparator()->setObjectName(name + 1);
            continue;
        }
        toolbar.addAction(name)->setObjectName(name);
    }
}

TEST(ToolbarLayouts, ApplyingOrdersItemsAndNumbersNewSeparatorsOnlyOnce) {
    QToolBar toolbar;
    toolbar.setObjectName("WindowTBToolbar");
    AddItems(toolbar, {"A", "B", "|Designed", "C"});
    TToolbarLayout layout("WindowTBToolbar");
    layout.CurrentItems = {"A", "-", "-", "B", "Gone"};
    ApplyToolbarLayout(layout, toolbar);
    EXPECT_EQ(Shown(toolbar), "A |_4 |_5 B");
    ApplyToolbarLayout(layout, toolbar);
    EXPECT_EQ(Shown(toolbar), "A |_4 |_5 B") << "the first application's separators are replaced";
    EXPECT_EQ(toolbar.actions().size(), 6) << "the designed separator is only hidden";
    EXPECT_EQ(layout.CurrentItems.back(), "Gone") << "a missing item stays in the list";

    layout.CurrentItems = {"C", "Designed", "A"};
    ApplyToolbarLayout(layout, toolbar);
    EXPECT_EQ(Shown(toolbar), "C |Designed A");
}

TEST(ToolbarLayouts, ProfessionalPresetUnlessALayoutWasStoredAndDesktopRoundTrip) {
    CreateToolbarLayoutManager();
    QToolBar toolbar;
    toolbar.setObjectName("drawingTBToolbar");
    AddItems(toolbar, {"Line", "Arrow", "Text"});
    TToolbarLayout& layout = SetUpToolbarLayout(toolbar, {"Line"}, {"Arrow", "-", "Line"});
    EXPECT_EQ(Shown(toolbar), "Arrow |_3 Line");
    EXPECT_EQ(layout.Wrappers.Count(), 3);
    EXPECT_EQ(layout.Wrappers.FindByName("Text")->Caption, "Text");

    pugi::xml_document doc;
    doc.append_child("PandrixDoc");
    layout.CurrentItems = {"Text", "Line"};
    GetToolbarLayoutManager().SaveDesktopPart(0, doc);
    const pugi::xml_node saved = doc.document_element().child("Toolbars").child("Toolbar");
    EXPECT_STREQ(saved.attribute("Name").value(), "drawingTBToolbar");
    EXPECT_STREQ(saved.last_child().attribute("Name").value(), "Line");

    // a repeated toolbar name: the first wins; the owner keeps the stored items over its preset
    doc.document_element().child("Toolbars").append_copy(saved).first_child().attribute("Name") = "Arrow";
    GetToolbarLayoutManager().LoadDesktopPart(0, doc);
    EXPECT_EQ(GetToolbarLayoutManager().Count(), 1);
    SetUpToolbarLayout(toolbar, {"Line"}, {"Arrow", "-", "Line"});
    EXPECT_EQ(Shown(toolbar), "Text Line");
    FreeToolbarLayoutManager();
}

TEST(ToolbarLayouts, DescriptorsRoundTripInTheOwnersNodeWithTheFilesSpelling) {
    QMainWindow window;
    auto* zoom = window.addToolBar("zoom");
    zoom->setObjectName("chartTBToolbar");
    auto* lamps = window.addToolBar("lamps");
    lamps->setObjectName("lineTBToolbar");
    window.addToolBar(Qt::RightToolBarArea, zoom);
    window.addToolBar(Qt::RightToolBarArea, lamps);
    TtoolBarDlist list(&window);
    list.AddDock("RightTBDock", Qt::RightToolBarArea);
    list.AddDock("topTBDock", Qt::TopToolBarArea);
    list.AddToolbar(zoom);
    list.AddToolbar(lamps);
    window.resize(300, 400);
    window.show();
    list.CaptureAll();
    list.Flags.Interval = false;
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("Window");
    list.WriteXML(node);
    const pugi::xml_node element = node.child("Toolbars");
    EXPECT_EQ(element.attribute("IntervalToolbarVisible").as_int(), 0);
    EXPECT_EQ(element.attribute("drawingTBToolbar_Visible").as_int(), 1);
    const pugi::xml_node z = element.child("chartTBToolbar");
    EXPECT_STREQ(z.attribute("dock").value(), "RightTBDock");
    std::vector<std::string> names;
    for (auto a : z.attributes())
        names.push_back(a.name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"dock", "DocmMode", "DockPos", "DockRow", "Width", "Heigth", "Left",
                                        "Top", "Flow", "position_x", "position_y", "visible"}));

    element.child("chartTBToolbar").attribute("dock") = "topTBDock";
    element.child("lineTBToolbar").attribute("dock") = "#";
    TtoolBarDlist loaded(&window);
    loaded.AddDock("RightTBDock", Qt::RightToolBarArea);
    loaded.AddDock("topTBDock", Qt::TopToolBarArea);
    loaded.AddToolbar(zoom);
    loaded.AddToolbar(lamps);
    loaded.ReadXML(node);
    EXPECT_FALSE(loaded.Flags.Interval);
    EXPECT_EQ(window.toolBarArea(zoom), Qt::TopToolBarArea);
    EXPECT_EQ(loaded.Find(lamps)->Dock, "") << "\"#\": no dock";
    EXPECT_EQ(window.toolBarArea(lamps), Qt::RightToolBarArea) << "left where it is";

    loaded.SetFrozen(true);
    const TToolbarPlace before = *loaded.Find(zoom);
    window.addToolBar(Qt::RightToolBarArea, zoom);
    loaded.Capture(zoom);
    EXPECT_EQ(*loaded.Find(zoom), before) << "a frozen descriptor ignores captures";
    loaded.SetFrozen(false);
    loaded.Capture(zoom);
    EXPECT_EQ(loaded.Find(zoom)->Dock, "RightTBDock");
}

} // namespace
} // namespace korvane
