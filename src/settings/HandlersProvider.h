#pragma once

namespace korvane {

class TTreeBrowserObject;

// The editors behind the groups of the options tree (and a few navigator nodes): one
// operation per kind of group. The options tree stores references to these operations only;
// the dialogs and windows that implement them come later (ThandlersOwner), which the
// composition step binds; the shell reads it through Seam<ThandlersProvider>() when it creates
// the program options. Main thread only.
// `selected` is the object carried by the tree item that was clicked (may be null).
class ThandlersProvider {
public:
    virtual ~ThandlersProvider() = default;

    virtual void EditServer(TTreeBrowserObject* selected) = 0;
    virtual void DoNothing(TTreeBrowserObject* selected) = 0;
    virtual void EditTextOption(TTreeBrowserObject* selected) = 0;
    virtual void IntegerOptionClicked(TTreeBrowserObject* selected) = 0;
    virtual void FrameSetEvent(TTreeBrowserObject* selected) = 0;
    virtual void EmptyHandler(TTreeBrowserObject* selected) = 0;
    // Right button on an indicator instance: its popup menu at the screen point.
    virtual void IndicatorMouseDown(TTreeBrowserObject* selected, int button, int x, int y) = 0;
    virtual void RebuildNavigator(TTreeBrowserObject* selected) = 0;
    // Handler of the first-level groups; does nothing.
    virtual void GroupClicked(TTreeBrowserObject*) {}
    virtual void EditCandleDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditPointFigureDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditRenkoDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditTrendLineDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditHorLineDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditVerLineDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditGannLineDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditGannFanDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditGannGridDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditVerFibonacciDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditHorFibonacciDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditAngledFibonacciDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditFibonacciArcDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditFibonacciFanDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditPitchforkDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditRegressionLineDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditStdDevChannelDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditStdErrChannelDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditRaffChannelDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditEquidistantChannelDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditPositionLineDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditSummaryPositionDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditPAMPositionDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditAlertLineDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditOrderLineDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditIndicatorOrderDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditDealingRatesTable(TTreeBrowserObject* selected) = 0;
    virtual void EditGridWindowDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditChartDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditPageSetup(TTreeBrowserObject* selected) = 0;
    virtual void EditIndicatorLineDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditSymbolDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditCommentDefaults(TTreeBrowserObject* selected) = 0;
    virtual void EditGeneralOptions(TTreeBrowserObject* selected) = 0;
    virtual void EditCrosshairOptions(TTreeBrowserObject* selected) = 0;
};

using TOptionHandlerMethod = void (ThandlersProvider::*)(TTreeBrowserObject*);

// A reference to one handler operation of one provider; empty when either is missing.
struct TOptionHandler {
    ThandlersProvider* Provider = nullptr;
    TOptionHandlerMethod Method = nullptr;

    explicit operator bool() const { return Provider && Method; }
    void operator()(TTreeBrowserObject* selected) const {
        if (Provider && Method)
            (Provider->*Method)(selected);
    }
};

} // namespace korvane
