#include "server/KOCommand.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "server/InformationNotices.h"
#include "server/ProxyServer.h"
#include "server/RegistryUserInfo.h"
#include "server/RequestStatistics.h"
#include "server/ServerErrors.h"
#include "server/Service.h"
#include "server/ZipReader.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace korvane {

namespace {

std::atomic<int32_t> RequestCounter{100};

// Keeps a value's characters that cannot change the query's shape; "@", "/", ":" and the
// brackets and commas of id lists stay readable.
std::string EncodeQueryText(const std::string& text) {
    static const char* keep = "-._~@:/,()!*'$";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || std::strchr(keep, c)) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string ExceptionMessage(const std::exception_ptr& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
    return {};
}

// The client's code of a transport failure; 0 for any other failure.
int TransportCodeOf(const std::exception_ptr& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ETransportError& e) {
        return e.Code;
    } catch (...) {
        return 0;
    }
    return 0;
}

} // namespace

int32_t NextRequestNumber() {
    int32_t current = RequestCounter.load();
    int32_t next;
    do {
        next = current == INT32_MAX ? 100 : current + 1;
    } while (!RequestCounter.compare_exchange_weak(current, next));
    return next;
}

void ResetRequestNumbersForTests() {
    RequestCounter = 100;
}

TKOCommand::TKOCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                       IRequestStatistics* statistics, std::string commandName, TService* service)
    : timeoutSeconds_(timeoutSeconds), requestNumber_(NextRequestNumber()), proxy_(std::move(proxy)),
      result_(std::make_shared<TKOCommandResult>()), service_(service), commandName_(std::move(commandName)),
      statistics_(statistics) {
    CreateHttpClient();
    result_->CommandName = commandName_;
    result_->Sent = result_->Received = Now();
}

TKOCommand::~TKOCommand() = default;

void TKOCommand::CreateHttpClient() {
    client_ = std::make_unique<THttpClient>();
    client_->SetKeepAlive(false);
    client_->SetUserAgent("Korvane_" + std::to_string(RequestBuildNumber));
    // The result outlives the client callbacks: both belong to this request.
    TKOCommandResult* result = result_.get();
    client_->OnStatus = [result](int status) { result->HttpStatus = status; };
}

void TKOCommand::ResolveUrl() {
    if (!service_ || service_->IsUrlFixed())
        return;
    url_ = plainBinding_ ? service_->PlainUrlFor(commandName_) : service_->UrlFor(commandName_);
}

void TKOCommand::OnServerError() {
    throw TServerErrorException("Server error recieved");
}

void TKOCommand::BuildParams() {
    if (zipped_)
        AddParam("zip", "Z");
    if (useRequestId_ && !requestId_.empty())
        AddParam("_reqid", requestId_);
}

void TKOCommand::AddParam(const std::string& name, const std::string& value) {
    parameters_.push_back(EncodeQueryText(name) + "=" + EncodeQueryText(value));
}

std::string TKOCommand::BuildQuery() const {
    if (parameters_.empty())
        return {};
    std::string query = "?";
    for (size_t i = 0; i < parameters_.size(); ++i)
        query += (i ? "&" : "") + parameters_[i];
    return query;
}

void TKOCommand::ParseResponse() {
    LoadReply();
    CheckErrorReply();
}

void TKOCommand::LoadReply() {
    if (std::exchange(prepared_.Done, false)) {
        if (prepared_.Error)
            std::rethrow_exception(std::exchange(prepared_.Error, nullptr));
        return;
    }
    auto& r = *result_;
    try {
        if (r.Reply.rfind("PK", 0) == 0) {
            std::string inflated;
            UnzipSingleEntry(r.Reply, inflated);
            r.Reply = std::move(inflated);
        }
        r.Document.reset();
        const auto parsed = r.Document.load_buffer(r.Reply.data(), r.Reply.size());
        if (!parsed || !r.Document.document_element())
            throw std::runtime_error("parse");
        r.XmlParsed = true;
    } catch (...) {
        r.XmlParsed = false;
        throw TXMLErrorException("Bad XML response");
    }
}

void TKOCommand::CheckErrorReply() {
    auto& r = *result_;
    r.ServerError = false;
    if (!r.XmlParsed)
        return;
    const auto root = r.Document.document_element();
    if (std::string(root.name()) != "error")
        return;
    if (auto code = root.attribute("code"))
        r.ServerErrorCode = code.as_int();
    r.ServerErrorMessage = root.attribute("message").value();
    r.ServerError = true;
    if (showServerError_) {
        if (r.ServerErrorMessage.empty() || r.ServerErrorMessage.find("java.lang") != std::string::npos)
            ComposeFailureMessage();
        AddInformationNotice(r.ServerErrorMessage);
    }
    OnServerError();
}

void TKOCommand::ComposeFailureMessage() {
    result_->ServerErrorMessage = "The following request was not completed: " + GetDescription();
}

void TKOCommand::PrepareRequest() {
    client_->Reset();
    if (terminated_)
        return;
    if (needSession_) {
        const std::string sessionId = service_ ? service_->GetSessionId() : std::string();
        if (sessionId.empty())
            throw std::runtime_error("Need Session for " + commandName_);
        // A reply may echo it; a reused result keeps it once.
        auto& secrets = result_->Secrets;
        if (std::find(secrets.begin(), secrets.end(), sessionId) == secrets.end())
            secrets.push_back(sessionId);
        client_->AddCookie(service_->CookieName(), sessionId);
    }
    if (basicAuth_ && service_)
        client_->SetBasicAuth(service_->User(), service_->Password());
}

void TKOCommand::HandleSuccess() {
    result_->Status = crsSucceeded;
    ParseResponse();
    if (service_)
        service_->OnSuccess(result_, reportSuccess_);
}

void TKOCommand::HandleFailure() {
    auto& r = *result_;
    const bool transferFailed = r.Status == crsNone || r.Status == crsTimedOut;
    if (r.Status == crsNone) {
        try {
            ParseResponse();
        } catch (const std::exception&) {
            // Only looked at: a reply that does not parse, or is an error reply, shows in the
            // result's flags below.
        }
    }
    // A transfer that failed but still brought a valid, non-error reply counts as a success, an
    // HTTP error status with such a body included: it is applied like any other reply.
    if (transferFailed && r.Status == crsNone && r.XmlParsed && !r.ServerError) {
        r.Status = crsSucceeded;
        r.StatusLine = client_->StatusLine();
        try {
            HandleSuccess();
            return;
        } catch (...) {
            caughtException_ = std::current_exception();
            r.ErrorText = ExceptionMessage(caughtException_);
        }
    }
    r.Status = crsFailed;
    if (!service_) {
        retry_ = false;
        return;
    }
    // The service's state signals of a failure that ends the cycle go out after the caller's
    // callback: a failed handler that stops the service (a refused session) would abort this
    // request and drop the result its caller waits for.
    std::vector<std::function<void()>> held;
    service_->HoldSignals(&held);
    try {
        retry_ = service_->ClassifyFailure(result_, r.StatusLine, classifyFailure_, caughtException_);
    } catch (...) {
        service_->HoldSignals(nullptr);
        HoldUntilComplete(std::move(held));
        throw;
    }
    service_->HoldSignals(nullptr);
    if (retry_)
        SendSignals(std::move(held));
    else
        HoldUntilComplete(std::move(held));
}

void TKOCommand::HoldUntilComplete(std::vector<std::function<void()>> held) {
    std::lock_guard g(heldLock_);
    for (auto& signal : held)
        heldSignals_.push_back(std::move(signal));
}

void TKOCommand::SendSignals(std::vector<std::function<void()>> held) {
    for (auto& signal : held)
        PostToMainThread(std::move(signal));
}

void TKOCommand::CallOnMainThread(const std::function<void()>& work) {
    if (IsMainThread()) {
        work();
        return;
    }
    struct State {
        std::mutex Lock;
        std::condition_variable Done;
        bool Finished = false;
        bool Running = false;
        bool Abandoned = false;
        std::exception_ptr Error;
    };
    auto state = std::make_shared<State>();
    const std::function<void()>* job = &work;
    PostToMainThread([this, state, job] {
        {
            std::lock_guard g(state->Lock);
            if (state->Abandoned)
                return;
            state->Running = true;
        }
        onMainThreadNow_ = true;
        try {
            (*job)();
        } catch (...) {
            state->Error = std::current_exception();
        }
        onMainThreadNow_ = false;
        std::lock_guard g(state->Lock);
        state->Finished = true;
        state->Done.notify_all();
    });
    std::unique_lock g(state->Lock);
    while (!state->Finished) {
        if (terminated_ && !state->Running) {
            state->Abandoned = true;
            return;
        }
        state->Done.wait_for(g, std::chrono::milliseconds(50));
    }
    if (state->Error)
        std::rethrow_exception(state->Error);
}

void TKOCommand::Execute() {
    if (terminated_ || !idle_)
        return;
    idle_ = false;
    BeginCycle();
    if (ShouldSkip())
        return;
    // What the caller added stays; what BuildParams adds is rebuilt for every attempt.
    const std::vector<std::string> callerParameters = parameters_;
    try {
        do {
            RunAttempt(callerParameters);
        } while (retry_ && !terminated_);
    } catch (const std::exception& e) {
        LogFailure("TKOCommand.Execute of " + commandName_, e); // the cycle still completes below
    }
    Complete();
}

// The result's cycle fields, and the request id this cycle is sent with.
void TKOCommand::BeginCycle() {
    auto& r = *result_;
    r.OriginKind = originKind_;
    r.Started = Now();
    r.CommandName = commandName_;
    r.HttpStatus = -1;
    if (useRequestId_) {
        if (auto info = CurrentUserInfo()) {
            const TRequestID id = info->NextRequestId();
            requestId_ = id.Text;
            requestNumber_ = id.Number;
        }
        r.RequestNumber = requestNumber_;
    }
}

// One attempt: the request goes out once; its reply or its failure is handled on the main
// thread, which may ask for another attempt (retry_).
void TKOCommand::RunAttempt(const std::vector<std::string>& callerParameters) {
    ResetAttempt();
    try {
        SendRequest(callerParameters);
    } catch (...) {
        // Whatever ended the attempt is the failure the service classifies.
        caughtException_ = std::current_exception();
    }
    if (caughtException_ && !terminated_)
        RecordFailure();
    // Once aborted, the statistics service may be on its way out.
    if (statistics_ && !terminated_)
        statistics_->RecordAttempt(service_, *result_);
}

void TKOCommand::ResetAttempt() {
    auto& r = *result_;
    r.Service = service_;
    const int factor = service_ ? service_->TimeoutFactor() : 1;
    client_->SetTimeout(factor * timeoutSeconds_);
    r.TimeoutUsed = client_->Timeout();
    retry_ = false;
    r.Status = crsNone;
    r.XmlParsed = false;
    r.ServerError = false;
    r.TransportError = 0;
    r.HttpStatus = -1;
    r.Socket = client_->SocketHandle();
    r.Sent = Now();
    caughtException_ = nullptr;
}

// URL and query, the transfer, and the reply handed to HandleSuccess on the main thread.
void TKOCommand::SendRequest(const std::vector<std::string>& callerParameters) {
    auto& r = *result_;
    prepared_ = {}; // nothing from an earlier request that the main thread never took
    if (prepareError_)
        std::rethrow_exception(prepareError_);
    ResolveUrl();
    r.Url = url_;
    if (!terminated_) {
        parameters_ = callerParameters;
        BuildParams();
    }
    const std::string query = BuildQuery();
    r.UrlAndQuery = MaskUrl(url_ + query);
    r.Sent = Now();
    if (terminated_)
        return;
    if (proxy_)
        proxy_->ApplyTo(url_, *client_);
    if (method_ == 0) {
        client_->Get(url_ + query);
    } else {
        client_->SetPostData(GetPostData());
        client_->Post(url_);
    }
    TakeTransferredData();
    r.TransportError = 0;
    r.ErrorText = client_->StatusLine();
    PrepareReply();
    CallOnMainThread([this] { HandleSuccess(); });
}

void TKOCommand::PrepareReply() {
    auto& r = *result_;
    r.PreparedLogText.reset();
    prepared_ = {};
    try {
        LoadReply();
    } catch (...) {
        prepared_.Error = std::current_exception();
    }
    prepared_.Done = true;
    if (r.XmlParsed && DetailedLogging())
        r.PreparedLogText = std::make_shared<const std::string>(r.Masked(r.DocumentText()));
}

void TKOCommand::TakeTransferredData() {
    auto& r = *result_;
    r.Received = Now();
    r.Socket = client_->SocketHandle();
    r.Reply = client_->TakeTransferredData(); // the last reply's room goes with it
    r.StatusLine = client_->StatusLine();
}

// What the failed attempt brought, then HandleFailure on the main thread.
void TKOCommand::RecordFailure() {
    auto& r = *result_;
    prepared_ = {};
    TakeTransferredData();
    r.ErrorText = ExceptionMessage(caughtException_);
    if (const int code = TransportCodeOf(caughtException_)) {
        r.TransportError = code;
        r.TimeoutUsed = timeoutSeconds_;
        if (code == TransportCode::Timeout)
            r.Status = crsTimedOut;
    }
    CallOnMainThread([this] { HandleFailure(); });
}

void TKOCommand::Complete() {
    result_->Finished = Now();
    // idle_ before the callback: a Send made from the callback, or just after it, starts the next
    // cycle instead of being dropped.
    idle_ = true;
    if (!terminated_ && callback_) {
        try {
            CallOnMainThread([this] { callback_(result_); });
        } catch (const std::exception& e) {
            LogFailure("the callback of " + commandName_, e);
        }
    }
    std::vector<std::function<void()>> held;
    {
        std::lock_guard g(heldLock_);
        held.swap(heldSignals_);
    }
    SendSignals(std::move(held));
}

void TKOCommand::Abort() {
    terminated_ = true;
    client_->Interrupt();
}

void TKOCommand::Send() {
    mode_ = 1;
    PrepareRequest();
    auto self = shared_from_this();
    std::shared_ptr<TRunningRequests> running = service_ ? service_->RunningRequests() : nullptr;
    if (running)
        running->Add(self);
    try {
        std::thread([self, running] {
            self->Execute();
            if (running)
                running->Remove(self.get());
            self->MarkEnded();
        }).detach();
    } catch (const std::system_error&) {
        if (running)
            running->Remove(this);
        throw;
    }
}

void TKOCommand::MarkEnded() {
    std::lock_guard g(endLock_);
    ended_ = true;
    endedSignal_.notify_all();
}

bool TKOCommand::WaitForEnd(int ms) {
    // Aborted from inside this request's own main-thread work (a failure handler stopping the
    // service): the thread waits for that work, so waiting here would only stall. Terminated is
    // already set when the thread resumes, so it touches nothing outside the request.
    if (onMainThreadNow_ && IsMainThread())
        return false;
    std::unique_lock g(endLock_);
    return endedSignal_.wait_for(g, std::chrono::milliseconds(ms), [this] { return ended_; });
}

TKOCommandResultPtr TKOCommand::Run() {
    mode_ = 0;
    PrepareRequest();
    Execute();
    return result_;
}

void TKOCommand::Start(uint8_t mode) {
    if (mode == 0)
        Run();
    else
        Send();
}

// ---- keep-alive ----

TKeepAliveCommand::TKeepAliveCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                                     IRequestStatistics* statistics, std::string commandName,
                                     TService* service)
    : TKOCommand(std::move(proxy), timeoutSeconds, statistics, std::move(commandName), service) {
    // The base constructor made a one-shot client; this one keeps its connection.
    client_->SetKeepAlive(true);
}

TKeepAliveCommand::~TKeepAliveCommand() = default;

void TKeepAliveCommand::CreateHttpClient() {
    TKOCommand::CreateHttpClient();
    client_->SetKeepAlive(true);
}

void TKeepAliveCommand::HandleFailure() {
    TKOCommand::HandleFailure();
    try {
        PrepareRequest();
        prepareError_ = nullptr;
    } catch (...) {
        prepareError_ = std::current_exception();
    }
}

TKOCommandResultPtr TKeepAliveCommand::Run() {
    throw std::runtime_error("Can not 'Run' KeepAlive command. Use the 'Send' procedure.");
}

void TKeepAliveCommand::Send() {
    mode_ = 1;
    std::lock_guard g(wakeLock_);
    if (terminated_)
        return;
    if (!started_) {
        started_ = true;
        pending_ = true;
        auto self = std::static_pointer_cast<TKeepAliveCommand>(shared_from_this());
        std::thread([self] { self->ThreadBody(); }).detach();
        return;
    }
    if (idle_)
        pending_ = true;
    wake_.notify_all();
}

void TKeepAliveCommand::ThreadBody() {
    try {
        PrepareRequest();
    } catch (...) {
        prepareError_ = std::current_exception();
    }
    while (!terminated_) {
        {
            std::unique_lock g(wakeLock_);
            wake_.wait(g, [this] { return pending_ || terminated_; });
            pending_ = false;
        }
        if (terminated_)
            break;
        Execute();
    }
    MarkEnded();
}

void TKeepAliveCommand::Abort() {
    TKOCommand::Abort();
    bool started;
    {
        std::lock_guard g(wakeLock_);
        wake_.notify_all();
        started = started_;
    }
    if (!started)
        MarkEnded();
}

// ---- running one-shot requests ----

void TRunningRequests::Add(const std::shared_ptr<TKOCommand>& request) {
    std::lock_guard g(lock_);
    running_.push_back(request);
}

void TRunningRequests::Remove(const TKOCommand* request) {
    std::lock_guard g(lock_);
    std::erase_if(running_, [request](const auto& r) { return r.get() == request; });
}

size_t TRunningRequests::Count() {
    std::lock_guard g(lock_);
    return running_.size();
}

void TRunningRequests::AbortAndJoin(int ms) {
    std::vector<std::shared_ptr<TKOCommand>> running;
    {
        std::lock_guard g(lock_);
        running = running_;
    }
    // Abort all first: a thread waiting for the main thread gives up once terminated, so the
    // waits below cannot hold each other up.
    for (const auto& request : running)
        request->Abort();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (const auto& request : running) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (!request->WaitForEnd(static_cast<int>(std::max<int64_t>(left.count(), 0))))
            WriteLog("Request " + request->GetCommandName() + " still running after its service stopped",
                     LogName::ClientInternalError, LogLevel::Warn, Now());
    }
}

} // namespace korvane
