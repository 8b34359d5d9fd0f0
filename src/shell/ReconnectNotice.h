#pragma once
#include <functional>
#include <memory>
#include <string>

namespace korvane {

// The notice the navigator opens after a connection loss, with the buttons "Relogin",
// "Work Offline" and "Exit" and an automatic-relogin check box. The notice window itself is
// built elsewhere and reaches the navigator through its OpenReconnectNotice hook. Main thread.
// How a notice ended; the reconnect balloon reports the same five results.
enum class TReconnectNoticeResult { brRelogin, brWorkOffline, brExit, brTimeOut, brConnectionRestored };

struct TReconnectNoticeSpec {
    std::string Title;
    std::string Message;
    std::string CheckBoxText;
    std::string Status;
    bool AutoReconnect = false;
    int AutoCloseMs = 60000;
    bool PointAtTray = false; // the navigator is hidden or the application minimised
};

class IReconnectNotice {
public:
    virtual ~IReconnectNotice() = default;
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetErrorColour() = 0;
    // The fatal-error title: the server refused the session.
    virtual void ShowFatalTitle() = 0;
    // Ends the notice with brConnectionRestored, in the restored colour.
    virtual void MarkRestored() = 0;
    virtual void SetTextRed() = 0;
    virtual bool AutoReconnectChecked() const = 0;
};

using ReconnectNoticeDone = std::function<void(TReconnectNoticeResult)>;
// Opens a notice without blocking; `done` is called once with its result.
using ReconnectNoticeFactory =
    std::function<std::unique_ptr<IReconnectNotice>(const TReconnectNoticeSpec&, ReconnectNoticeDone done)>;

} // namespace korvane
