// "Layer Clarity": the layer's clarity as a percentage in and out, its visibility, and the chart's
// indicator panes following the "Indicators" layer after OK.
#include "dialogs/DialogsFixture.h"

#include "chart/GraphicsSet.h"
#include "chart/Layers.h"
#include "chart/LogicalLayers.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "dialogs/ChartObjectDialogs.h"
#include "dialogs/ClarityDialog.h"
#include "support/ScopedSeam.h"

#include <QSlider>

using namespace korvane;
using namespace korvane::test;

namespace {

// Builds a frame set with one price pane and two indicator panes; panes keeps them in that order,
// so panes[0] is the price pane and panes[1] and panes[2] are the panes that follow the Indicators
// layer.
class ClarityDialogTest : public DialogsTest {
protected:
    ClarityDialogTest() {
        body.resize(800, 600);
        for (uint32_t kind : {panekind::Price, panekind::Indicator, panekind::Indicator})
            panes.push_back(body.AddPaneWithNewId(kind, 0, std::make_unique<TLogicalLayerSet>()));
    }
    Tlayer& Layer(const char* name) { return body.Layers().GetLayer(name); }
    // Opens the dialog as a click on the layer's node does and lets `drive` work it.
    void ClickLayer(Tlayer& layer, const std::function<void(TClarityDialog&)>& drive) {
        RunModal(
            [&] {
                body.LayerClarityClick(layer);
                return 0;
            },
            [&](QDialog* d) {
                auto* dialog = qobject_cast<TClarityDialog*>(d);
                ASSERT_NE(dialog, nullptr);
                drive(*dialog);
            });
    }

    // dialogs comes before bound, so the seam is destroyed before the object it points at.
    TGrFrameSet body{nullptr, 0};
    std::vector<TGrFrame*> panes;
    TChartObjectDialogs dialogs;
    ScopedSeam<IPaneLookDialogs> bound{&dialogs};
};

} // namespace

TEST_F(ClarityDialogTest, ShowsThePercentageAndOkWritesTheClarityBack) {
    const struct {
        uint8_t clarity;
        int shown;
    } cases[] = {{51, 20}, {255, 100}, {128, 50}, {0, 0}};
    for (const auto& c : cases) {
        Tlayer& layer = Layer("TrendLines");
        layer.Clarity = c.clarity;
        ClickLayer(layer, [&](TClarityDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), layer.Caption());
            EXPECT_EQ(d.ClarutyTrack->value(), c.shown);
            EXPECT_EQ(d.PTitleLabel->text().toStdString(), "Clarity : " + std::to_string(c.shown) + " %");
            EXPECT_TRUE(d.visibleCb->isChecked());
            Click(&d, "OKButton");
        });
        EXPECT_EQ(layer.Clarity, c.clarity) << "unchanged";
    }
}

TEST_F(ClarityDialogTest, TheTitleFollowsTheTrackAndCancelChangesNothing) {
    Tlayer& layer = Layer("Indicators");
    // 51 shows as 20 %, so the track's move to 80 and the unchecked box are both real changes for
    // Cancel to discard.
    layer.Clarity = 51;
    ClickLayer(layer, [&](TClarityDialog& d) {
        d.ClarutyTrack->setValue(80);
        EXPECT_EQ(d.PTitleLabel->text().toStdString(), "Clarity : 80 %");
        d.visibleCb->setChecked(false);
        Click(&d, "CancelButton");
    });
    EXPECT_EQ(layer.Clarity, 51);
    EXPECT_TRUE(layer.IsVisible());
    EXPECT_TRUE(panes[1]->Visible && panes[2]->Visible);
}

TEST_F(ClarityDialogTest, HidingTheIndicatorsLayerHidesEveryIndicatorPane) {
    ClickLayer(Layer("Indicators"), [&](TClarityDialog& d) {
        d.ClarutyTrack->setValue(40);
        d.visibleCb->setChecked(false);
        Click(&d, "OKButton");
    });
    // 40 % is written as 40 × 255 / 100 = 102; hiding the Indicators layer hides both indicator
    // panes but leaves the price pane.
    EXPECT_EQ(Layer("Indicators").Clarity, 102);
    EXPECT_FALSE(Layer("Indicators").IsVisible());
    EXPECT_TRUE(panes[0]->Visible) << "the price pane stays";
    EXPECT_FALSE(panes[1]->Visible);
    EXPECT_FALSE(panes[2]->Visible);

    // Another layer's visibility leaves the panes as they are.
    ClickLayer(Layer("TrendLines"), [&](TClarityDialog& d) {
        d.visibleCb->setChecked(false);
        Click(&d, "OKButton");
    });
    EXPECT_FALSE(panes[1]->Visible);
    // Making Indicators visible again shows both panes even though TrendLines stays hidden.
    ClickLayer(Layer("Indicators"), [&](TClarityDialog& d) {
        d.visibleCb->setChecked(true);
        Click(&d, "OKButton");
    });
    EXPECT_TRUE(panes[1]->Visible && panes[2]->Visible);
}
