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
// A request sent for a service is listed with the service until its thread ends, so stopping the
// service can abort and wait for it.
class TKOCommand : public std::enable_shared_from_this<TKOCommand> {
public:
    TKOCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds, IRequestStatistics* statistics,
               std::string commandName, TService* service);
    virtual ~TKOCommand();
    TKOCommand(const TKOCommand&) = delete;
    TKOCommand& operator=(const TKOCommand&) = delete;

    virtual std::string GetDescription() const { return commandName_; }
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
    // Waits up to `ms` for the sent request's thread to end after Abort; true when it has.
    bool WaitForEnd(int ms);

    void SetTimeout(int seconds) { timeoutSeconds_ = seconds; }
    void SetMethod(uint8_t method) { method_ = method; }
    void SetNeedSession(bool on) { needSession_ = on; }
    void SetZipped(bool on) { zipped_ = on; }
    // A server error is added to the information notices.
    void SetShowServerError(bool on) { showServerError_ = on; }
    void SetBasicAuth(bool on) { basicAuth_ = on; }
    void SetPlainBinding(bool on) { plainBinding_ = on; }
    void SetOriginKind(uint8_t kind) { originKind_ = kind; }
    void SetCallback(TCommandCallback callback) { callback_ = std::move(callback); }
    void SetReportSuccess(bool on) { reportSuccess_ = on; }
    void SetClassifyFailure(bool on) { classifyFailure_ = on; }
    void SetUseRequestId(bool on) { useRequestId_ = on; }
    void SetUrl(const std::string& url) { url_ = url; }
    // Appends name=value; both are percent-encoded where they could change the query's shape.
    void AddParam(const std::string& name, const std::string& value);
    std::string BuildQuery() const;
    // 0: Run, then let go of the request (the result reaches only the callback); 1: Send.
    void Start(uint8_t mode);
    void Execute();

    const std::string& GetCommandName() const { return commandName_; }
    int32_t GetRequestNumber() const { return requestNumber_; }
    const std::string& GetRequestId() const { return requestId_; }
    const std::string& GetUrl() const { return url_; }
    int GetTimeout() const { return timeoutSeconds_; }
    const TKOCommandResultPtr& Result() const { return result_; }
    TService* Service() const { return service_; }
    bool Terminated() const { return terminated_; }
    const std::vector<std::string>& Params() const { return parameters_; }

protected:
    // Reply handling pieces for subclasses. LoadReply takes the reply as the request's thread
    // parsed it, when it did.
    void LoadReply();
    void CheckErrorReply();
    // The text of `UrlAndQuery` as it may be logged; subclasses hide their secrets.
    virtual std::string MaskUrl(const std::string& urlAndQuery) const { return urlAndQuery; }
    // Runs `work` on the main thread and waits; gives up (without running it) once terminated.
    void CallOnMainThread(const std::function<void()>& work);
    void Complete();
    void ClearParams() { parameters_.clear(); }
    // The sent request's thread is done with everything outside the request.
    void MarkEnded();

    int timeoutSeconds_;
    uint8_t method_ = 0;
    std::vector<std::string> parameters_;
    TCommandCallback callback_;
    bool needSession_ = true;
    std::atomic<bool> idle_{true};
    std::exception_ptr caughtException_;
    bool zipped_ = false;
    int32_t requestNumber_;
    bool retry_ = false;
    std::string requestId_;
    uint8_t mode_ = 0;
    bool showServerError_ = false;
    bool basicAuth_ = false;
    bool plainBinding_ = false;
    uint8_t originKind_ = 13;
    std::unique_ptr<THttpClient> client_;
    std::shared_ptr<TProxyServer> proxy_;
    TKOCommandResultPtr result_;
    TService* service_;
    std::string commandName_;
    std::string url_;
    bool reportSuccess_ = true;
    bool classifyFailure_ = true;
    IRequestStatistics* statistics_;
    bool useRequestId_ = true;
    std::atomic<bool> terminated_{false};
    // True while work this request's thread handed to the main thread runs there.
    std::atomic<bool> onMainThreadNow_{false};
    // A keep-alive request prepares in its own thread; a failure there fails the next cycle.
    std::exception_ptr prepareError_;

private:
    // Parses the reply and makes the detailed log's copy on the request's thread, for LoadReply.
    void PrepareReply();
    struct TPreparedReply {
        bool Done = false;
        std::exception_ptr Error;
    } prepared_;
    std::mutex endLock_;
    std::condition_variable endedSignal_;
    bool ended_ = false;

    // The steps of one cycle (Execute).
    void BeginCycle();
    void RunAttempt(const std::vector<std::string>& callerParameters);
    void ResetAttempt();
    void SendRequest(const std::vector<std::string>& callerParameters);
    void TakeTransferredData();
    void RecordFailure();
    // The service's state signals of this cycle's failure, sent when the cycle completes.
    void HoldUntilComplete(std::vector<std::function<void()>> held);
    static void SendSignals(std::vector<std::function<void()>> held);

    std::mutex heldLock_; // the next cycle may fail while this one sends
    std::vector<std::function<void()>> heldSignals_;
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

private:
    void ThreadBody();

    std::mutex wakeLock_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool started_ = false;
};

// The one-shot requests a service has sent and whose threads still run; each leaves when its
// thread ends. Shared with those threads, so a late one never touches a freed service.
class TRunningRequests {
public:
    void Add(const std::shared_ptr<TKOCommand>& request);
    void Remove(const TKOCommand* request);
    // Aborts every request still running, then waits up to `ms` in all for their threads.
    void AbortAndJoin(int ms);
    size_t Count();

private:
    std::mutex lock_;
    std::vector<std::shared_ptr<TKOCommand>> running_;
};

// Number drawn by every new request: 101 first, after 2147483647 comes 100.
int32_t NextRequestNumber();
// Starts the numbering again, as in a new process (tests).
void ResetRequestNumbersForTests();

} // namespace korvane
