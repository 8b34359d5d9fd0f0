#pragma once

namespace korvane {

class TBg;
class TcAncestor;
class TGrFrameSet;
class TSignalHolder;
class Tlayer;

// The property dialogs that the pane popups open for what a chart shows: the candle,
// point-and-figure and Renko properties of a bar, the properties of an indicator instance and
// those of a drawn object by its class; and a layer's clarity from the navigator's layer nodes. The chart and tool dialogs implement it; the
// composition step binds it with BindSeam. Unbound, the "Properties" items are disabled. Each
// dialog is modal and answers true when closed with OK. Main thread.
class IPaneLookDialogs {
public:
    // Whether a bar or an object of this class has a dialog here; without one its "Properties"
    // item stays disabled.
    virtual bool HasDialog(const TBg& object) const = 0;
    virtual bool EditBarLook(TGrFrameSet& body, TcAncestor& bar) = 0;
    // `parametersChanged` tells that the instance must be computed again.
    virtual bool EditInstanceProperties(TGrFrameSet& body, TSignalHolder& instance,
                                        bool& parametersChanged) = 0;
    // False also for a class without a dialog (nothing opens).
    virtual bool EditObjectProperties(TGrFrameSet& body, TBg& object) = 0;
    // The layer's clarity and visibility; OK writes them into the layer and refreshes the body.
    virtual bool EditLayer(TGrFrameSet& body, Tlayer& layer) = 0;

protected:
    ~IPaneLookDialogs() = default;
};

} // namespace korvane
