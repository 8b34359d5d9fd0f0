#pragma once
#include "server/CommandResult.h"
#include "server/HttpClient.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane {

class TService;
class TProxyServer;
class IRequestStatistics;

using TCommandCallback = std::function<void(const TKOCommandResultPtr& result)>;

// Build number sent in the user agent ("Korvane_" + build number).
inline constexpr int32_t RequestBuildNumber = 2007090600;

// One exchange with the trading server: builds URL and query, sends GET or POST on its own
// HTTP client, unzips and parses the XML reply, recognises an "error" reply, lets its service
// count success or failure (and retry when it asks), and hands the result to its callback on
// the main thread. Always created with std::make_shared. Send runs it asynchronously in its own
// thread (the thread keeps it alive until done); Run runs it in the caller's thread and returns
// the result. Reply handling, the service's bookkeeping and the callback run on the main thread.
class TKOCommand : public std::enable_shared_from_this<TKOCommand> {
public:
    TKOCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, IRequestStatistics* statistics,
               std::string commandName, TService* service);
    virtual ~TKOCommand();
    TKOCommand(const TKOCommand&) = delete;
    TKOCommand& operator=(const TKOCommand&) = delete;

    virtual std::string GetDescription() const { return CommandName; }
    virtual void CreateHttpClient();
    virtual void ResolveUrl();
    virtual std::string GetPostData() { return {}; }
    virtual void OnServerError();
    virtual void BuildParams();
    virtual bool ShouldSkip() { return false; }
    virtual void ParseResponse();
    virtual void PrepareRequest();
    virtual void HandleFailure();
    virtual void HandleSuccess();
    virtual void ComposeFailureMessage();
    virtual void Abort();
    virtual void Send();
    virtual TKOCommandResultPtr Run();

    void SetTimeout(int seconds) { TimeoutSeconds = seconds; }
    void SetMethod(uint8_t method) { Method = method; }
    void SetNeedSession(bool on) { NeedSession = on; }
    void SetZipped(bool on) { Zipped = on; }
    void SetShowServerError(bool on) { ShowServerError = on; }
    void SetBasicAuth(bool on) { BasicAuth = on; }
    void SetPlainBinding(bool on) { PlainBinding = on; }
    void SetOriginKind(uint8_t kind) { OriginKind = kind; }
    void SetCallback(TCommandCallback callback) { Callback = std::move(callback); }
    void SetReportSuccess(bool on) { ReportSuccess = on; }
    void SetClassifyFailure(bool on) { ClassifyFailureFlag = on; }
    void SetUseRequestId(bool on) { UseRequestId = on; }
    void SetUrl(const std::string& url) { Url = url; }
    // Appends name=value; both are percent-encoded where they could change the query's shape.
    void AddParam(const std::string& name, const std::string& value);
    std::string BuildQuery() const;
    // 0: Run, then let go of the request (the result reaches only the callback); 1: Send.
    void Start(uint8_t mode);
    void Execute();

    const std::string& GetCommandName() const { return CommandName; }
    int32_t GetRequestNumber() const { return RequestNumber; }
    const std::string& GetRequestId() const { return RequestId; }
    const std::string& GetUrl() const { return Url; }
    int GetTimeout() const { return TimeoutSeconds; }
    const TKOCommandResultPtr& Result() const { return CommandResult; }
    TService* Service() const { return OwnerService; }
    bool Terminated() const { return TerminateFlag; }
    const std::vector<std::string>& Params() const { return Parameters; }

protected:
    // Reply handling pieces for subclasses.
    void LoadReply();
    void CheckErrorReply();
    // The text of `UrlAndQuery` as it may be logged; subclasses hide their secrets.
    virtual std::string MaskUrl(const std::string& urlAndQuery) const { return urlAndQuery; }
    // Runs `work` on the main thread and waits; gives up (without running it) once terminated.
    void CallOnMainThread(const std::function<void()>& work);
    void Complete();
    void ClearParams() { Parameters.clear(); }

    int TimeoutSeconds;
    uint8_t Method = 0;
    std::vector<std::string> Parameters;
    TCommandCallback Callback;
    bool NeedSession = true;
    std::atomic<bool> Idle{true};
    std::exception_ptr CaughtException;
    bool Zipped = false;
    int32_t RequestNumber;
    bool Retry = false;
    std::string RequestId;
    uint8_t Mode = 0;
    bool ShowServerError = false;
    bool BasicAuth = false;
    bool PlainBinding = false;
    uint8_t OriginKind = 13;
    std::unique_ptr<THttpClient> Client;
    std::shared_ptr<TProxyServer> Proxy;
    TKOCommandResultPtr CommandResult;
    TService* OwnerService;
    std::string CommandName;
    std::string Url;
    bool ReportSuccess = true;
    bool ClassifyFailureFlag = true;
    IRequestStatistics* Statistics;
    bool UseRequestId = true;
    std::atomic<bool> TerminateFlag{false};
    // True while work this request's thread handed to the main thread runs there.
    std::atomic<bool> OnMainThreadNow{false};
    // A keep-alive request prepares in its own thread; a failure there fails the next cycle.
    std::exception_ptr PrepareError;
};

// A request that lives for the whole trading session and runs one cycle each time it is sent
// (keep-alive, message poll). Its thread waits between cycles; a Send while a cycle runs does
// nothing. Abort ends the thread without waiting for it; its owner calls WaitForEnd before the
// service or statistics the thread uses go away. One result serves every cycle.
class TKeepAliveCommand : public TKOCommand {
public:
    TKeepAliveCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, IRequestStatistics* statistics,
                      std::string commandName, TService* service);
    ~TKeepAliveCommand() override;

    void CreateHttpClient() override;
    void HandleFailure() override;
    void Send() override;
    // Throws: a keep-alive request is only sent.
    TKOCommandResultPtr Run() override;
    void Abort() override;
    virtual void ResetCycle() {}
    // Waits up to `ms` for the thread to end after Abort; true when it has.
    bool WaitForEnd(int ms);

private:
    void ThreadBody();

    std::mutex WakeLock;
    std::condition_variable Wake;
    bool Pending = false;
    bool Started = false;
    bool Ended = false;
    std::condition_variable EndedSignal;
};

// Where a request shows a server error when asked to (the information window binds itself
// here); called on the main thread. Unset: the message is not shown.
void SetServerErrorDisplay(std::function<void(const std::string& message)> display);

// Number drawn by every new request: 101 first, after 2147483647 comes 100.
int32_t NextRequestNumber();
// Starts the numbering again, as in a new process (tests).
void ResetRequestNumbersForTests();

} // namespace korvane
