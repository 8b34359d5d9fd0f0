#include "core/ui/BorderLayout.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/GridLayout.h"
#include "core/ui/GroupBoxLayout.h"
#include "core/ui/PageControlLayout.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace korvane;

TEST(BorderLayout, CentreAndBottomStackAndTheBottomSitsOnTheEdge) {
    QWidget form;
    auto* border = new TborderLayout(&form);
    border->Host = &form;
    auto* centre = new QWidget(&form);
    centre->resize(200, 80);
    auto* bottom = new QWidget(&form);
    bottom->resize(150, 30);
    border->SetRegionControl(centre, TborderLayout::CentreRegion);
    border->SetRegionControl(bottom, TborderLayout::BottomRegion);
    border->DoLayout();
    EXPECT_EQ(form.size(), QSize(200, 110));
    EXPECT_EQ(bottom->geometry(), QRect(0, 80, 200, 30));
    EXPECT_EQ(centre->geometry(), QRect(0, 0, 200, 80));

    TCanResizeHook::Attach(&form, border);
    form.show();
    form.resize(260, 150);
    EXPECT_EQ(bottom->geometry(), QRect(0, 120, 260, 30));
    EXPECT_EQ(centre->geometry(), QRect(0, 0, 260, 120));
}

TEST(BorderLayout, AllRegionsAndTheFormsMargins) {
    QWidget form;
    form.setContentsMargins(4, 4, 4, 4);
    TborderLayout border(&form);
    border.Host = &form;
    QWidget* c[5];
    const QSize sizes[5] = {{100, 10}, {90, 20}, {30, 40}, {20, 50}, {60, 45}};
    for (int r = 0; r < 5; ++r) {
        c[r] = new QWidget(&form);
        c[r]->resize(sizes[r]);
        border.SetRegionControl(c[r], r);
    }
    border.DoLayout();
    // width = max(100, 90, 20 + 30 + 60), height = 10 + 20 + max(40, 50, 45), plus the margins
    EXPECT_EQ(form.size(), QSize(118, 88));
    EXPECT_EQ(c[TborderLayout::TopRegion]->geometry(), QRect(4, 4, 110, 10));
    EXPECT_EQ(c[TborderLayout::LeftRegion]->geometry(), QRect(4, 14, 20, 50));
    EXPECT_EQ(c[TborderLayout::RightRegion]->geometry(), QRect(84, 14, 30, 50));
    EXPECT_EQ(c[TborderLayout::CentreRegion]->geometry(), QRect(24, 14, 60, 50));
    EXPECT_EQ(c[TborderLayout::BottomRegion]->geometry(), QRect(4, 64, 110, 20));
    EXPECT_EQ(border.Region(7), nullptr);
    EXPECT_EQ(border.Region(-1), nullptr);
    border.SetRegionControl(&form, 7); // ignored
}

TEST(BorderLayout, NestedGridStretchesWhenTheFormGrows) {
    QWidget form;
    TborderLayout border(&form);
    border.Host = &form;
    auto* panel = new QWidget(&form);
    TgridLayout grid(&form);
    grid.Host = panel;
    grid.SetColCount(2);
    grid.SetRowCount(1);
    grid.HorizontalGap = 5;
    auto* a = new QWidget(panel);
    a->resize(30, 20);
    auto* b = new QWidget(panel);
    b->resize(70, 20);
    grid.SetCellControl(0, 0, a);
    grid.SetCellControl(1, 0, b);
    border.SetRegionControl(panel, TborderLayout::CentreRegion);
    border.Region(TborderLayout::CentreRegion)->SetLayout(&grid);
    border.DoLayout();
    EXPECT_EQ(form.size(), QSize(110, 20));
    TCanResizeHook::Attach(&form, &border);
    form.show();
    form.resize(220, 40);
    EXPECT_EQ(panel->size(), QSize(220, 40));
    EXPECT_EQ(grid.ColumnWidth(0) + grid.ColumnWidth(1), 220);
    EXPECT_EQ(grid.ColumnWidth(0), 70); // 35/110 of 220
    EXPECT_EQ(b->width(), 145);
}

TEST(GroupBoxLayout, BoxWrapsItsInnerPanelBelowTheCaption) {
    QWidget form;
    auto* box = new QGroupBox(QStringLiteral("Levels"), &form);
    auto* inner = new QWidget(box);
    inner->resize(120, 60);
    TGroupBoxlayout layout(&form);
    layout.SetGroupBox(box);
    layout.Item()->SetControl(inner);
    layout.DoLayout();
    const int caption = QFontMetrics(layout.Font).height();
    EXPECT_EQ(box->size(), QSize(125, 60 + caption + 5));
    EXPECT_EQ(inner->pos(), QPoint(2, caption + 1));
    int w = 205;
    int h = 100 + caption + 5;
    bool resize = false;
    layout.CanResize(w, h, resize);
    EXPECT_EQ(inner->size(), QSize(200, 100));
}

TEST(PageControlLayout, PageControlTakesTheLargestPage) {
    QWidget form;
    auto* tabs = new QTabWidget(&form);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    tabs->addTab(page1, QStringLiteral("General"));
    tabs->addTab(page2, QStringLiteral("Colours"));
    TPageControlayout pages(&form);
    pages.SetPageControl(tabs);
    TflowLayout flow1(&form), flow2(&form);
    flow1.Host = &pages;
    flow2.Host = &pages;
    flow1.SizeToRow = flow2.SizeToRow = true;
    auto* a = new QWidget(page1);
    a->resize(100, 30);
    auto* b = new QWidget(page2);
    b->resize(60, 50);
    flow1.AddControl(a);
    flow2.AddControl(b);
    pages.AddPage(&pages, &flow1);
    pages.AddPage(&pages, &flow2);
    pages.DoLayout();
    form.show(); // the pages are placed once the tab widget shows
    const QPoint sheet = page1->mapTo(tabs, QPoint(0, 0));
    EXPECT_GT(sheet.y(), 10); // below the tabs
    // Each page reports its size through the layout; the greatest width and height are kept.
    EXPECT_EQ(pages.Width, 100);
    EXPECT_EQ(pages.Height, 50);
    EXPECT_EQ(tabs->width() - pages.Width, sheet.x() + 4);
    EXPECT_EQ(tabs->height() - pages.Height, sheet.y() + 4);
}

TEST(PageControlLayout, ResizeHandsEveryPageTheSizeInsideTheInsets) {
    QWidget form;
    auto* tabs = new QTabWidget(&form);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("General"));
    TPageControlayout pages(&form);
    pages.SetPageControl(tabs);
    TgridLayout grid(&form);
    grid.Host = &pages;
    grid.SetColCount(1);
    grid.SetRowCount(1);
    auto* c = new QWidget(page);
    c->resize(100, 40);
    grid.SetCellControl(0, 0, c);
    pages.AddPage(&pages, &grid);
    pages.DoLayout();
    form.show();
    const QPoint sheet = page->mapTo(tabs, QPoint(0, 0));
    int w = tabs->width() + 50;
    int h = tabs->height() + 20;
    bool resize = false;
    pages.CanResize(w, h, resize);
    EXPECT_EQ(pages.Width, w - sheet.x() - 4);
    EXPECT_EQ(pages.Height, h - sheet.y() - 4);
    EXPECT_EQ(c->size(), QSize(150, 60));
}
