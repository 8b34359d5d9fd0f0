#include "server/KOCommand.h"

#include "core/DetailedLog.h"
#include "core/MainThread.h"
#include "server/ProxyServer.h"
#include "server/RegistryUserInfo.h"
#include "server/RequestStatistics.h"
#include "server/ServerErrors.h"
#include "server/Service.h"
#include "server/ZipReader.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace korvane {

namespace {

std::atomic<int32_t> RequestCounter{100};

std::mutex& DisplayLock() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& Display() {
    static std::function<void(const std::string&)> d;
    return d;
}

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

void SetServerErrorDisplay(std::function<void(const std::string& message)> display) {
    std::lock_guard g(DisplayLock());
    Display() = std::move(display);
}

TKOCommand::TKOCommand(std::shared_ptr<TProxyServer> proxy, int timeoutSeconds,
                       IRequestStatistics* statistics, std::string commandName, TService* service)
    : TimeoutSeconds(timeoutSeconds), RequestNumber(NextRequestNumber()), Proxy(std::move(proxy)),
      CommandResult(std::make_shared<TKOCommandResult>()), OwnerService(service),
      CommandName(std::move(commandName)), Statistics(statistics) {
    CreateHttpClient();
    CommandResult->CommandName = CommandName;
    CommandResult->Sent = CommandResult->Received = Now();
}

TKOCommand::~TKOCommand() = default;

void TKOCommand::CreateHttpClient() {
    Client = std::make_unique<THttpClient>();
    Client->SetKeepAlive(false);
    Client->SetUserAgent("Korvane_" + std::to_string(RequestBuildNumber));
    // The result outlives the client callbacks: both belong to this request.
    TKOCommandResult* result = CommandResult.get();
    Client->OnStatus = [result](int status) { result->HttpStatus = status; };
}

void TKOCommand::ResolveUrl() {
    if (!OwnerService || OwnerService->IsUrlFixed())
        return;
    Url = PlainBinding ? OwnerService->PlainUrlFor(CommandName) : OwnerService->UrlFor(CommandName);
}

void TKOCommand::OnServerError() {
    throw TServerErrorException("Server error recieved");
}

void TKOCommand::BuildParams() {
    if (Zipped)
        AddParam("zip", "Z");
    if (UseRequestId && !RequestId.empty())
        AddParam("_reqid", RequestId);
}

void TKOCommand::AddParam(const std::string& name, const std::string& value) {
    Parameters.push_back(EncodeQueryText(name) + "=" + EncodeQueryText(value));
}

std::string TKOCommand::BuildQuery() const {
    if (Parameters.empty())
        return {};
    std::string query = "?";
    for (size_t i = 0; i < Parameters.size(); ++i)
        query += (i ? "&" : "") + Parameters[i];
    return query;
}

void TKOCommand::ParseResponse() {
    LoadReply();
    CheckErrorReply();
}

void TKOCommand::LoadReply() {
    auto& r = *CommandResult;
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
    auto& r = *CommandResult;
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
    if (ShowServerError) {
        if (r.ServerErrorMessage.empty() || r.ServerErrorMessage.find("java.lang") != std::string::npos)
            ComposeFailureMessage();
        std::function<void(const std::string&)> display;
        {
            std::lock_guard g(DisplayLock());
            display = Display();
        }
        if (display)
            display(r.ServerErrorMessage);
    }
    OnServerError();
}

void TKOCommand::ComposeFailureMessage() {
    CommandResult->ServerErrorMessage = "The following request was not completed: " + GetDescription();
}

void TKOCommand::PrepareRequest() {
    Client->Reset();
    if (TerminateFlag)
        return;
    if (NeedSession) {
        const std::string sessionId = OwnerService ? OwnerService->GetSessionId() : std::string();
        if (sessionId.empty())
            throw std::runtime_error("Need Session for " + CommandName);
        Client->AddCookie(OwnerService->CookieName(), sessionId);
    }
    if (BasicAuth && OwnerService)
        Client->SetBasicAuth(OwnerService->User(), OwnerService->Password());
}

void TKOCommand::HandleSuccess() {
    CommandResult->Status = crsSucceeded;
    ParseResponse();
    if (OwnerService)
        OwnerService->OnSuccess(CommandResult, ReportSuccess);
}

void TKOCommand::HandleFailure() {
    auto& r = *CommandResult;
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
        r.StatusLine = Client->StatusLine();
        try {
            HandleSuccess();
            return;
        } catch (...) {
            CaughtException = std::current_exception();
            r.ErrorText = ExceptionMessage(CaughtException);
        }
    }
    r.Status = crsFailed;
    Retry = OwnerService ? OwnerService->ClassifyFailure(CommandResult, r.StatusLine, ClassifyFailureFlag,
                                                         CaughtException)
                         : false;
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
        OnMainThreadNow = true;
        try {
            (*job)();
        } catch (...) {
            state->Error = std::current_exception();
        }
        OnMainThreadNow = false;
        std::lock_guard g(state->Lock);
        state->Finished = true;
        state->Done.notify_all();
    });
    std::unique_lock g(state->Lock);
    while (!state->Finished) {
        if (TerminateFlag && !state->Running) {
            state->Abandoned = true;
            return;
        }
        state->Done.wait_for(g, std::chrono::milliseconds(50));
    }
    if (state->Error)
        std::rethrow_exception(state->Error);
}

void TKOCommand::Execute() {
    if (TerminateFlag || !Idle)
        return;
    Idle = false;
    auto& r = *CommandResult;
    r.OriginKind = OriginKind;
    r.Started = Now();
    r.CommandName = CommandName;
    r.HttpStatus = -1;
    if (UseRequestId) {
        if (auto info = CurrentUserInfo()) {
            const TRequestID id = info->NextRequestId();
            RequestId = id.Text;
            RequestNumber = id.Number;
        }
        r.RequestNumber = RequestNumber;
    }
    if (ShouldSkip())
        return;
    // What the caller added stays; what BuildParams adds is rebuilt for every attempt.
    const std::vector<std::string> callerParameters = Parameters;
    try {
        do {
            r.Service = OwnerService;
            const int factor = OwnerService ? OwnerService->TimeoutFactor() : 1;
            Client->SetTimeout(factor * TimeoutSeconds);
            r.TimeoutUsed = Client->Timeout();
            Retry = false;
            r.Status = crsNone;
            r.XmlParsed = false;
            r.ServerError = false;
            r.TransportError = 0;
            r.HttpStatus = -1;
            r.Socket = Client->SocketHandle();
            r.Sent = Now();
            CaughtException = nullptr;
            try {
                if (PrepareError)
                    std::rethrow_exception(PrepareError);
                ResolveUrl();
                r.Url = Url;
                if (!TerminateFlag) {
                    Parameters = callerParameters;
                    BuildParams();
                }
                const std::string query = BuildQuery();
                r.UrlAndQuery = MaskUrl(Url + query);
                r.Sent = Now();
                if (!TerminateFlag) {
                    if (Proxy)
                        Proxy->ApplyTo(Url, *Client);
                    if (Method == 0) {
                        Client->Get(Url + query);
                    } else {
                        Client->SetPostData(GetPostData());
                        Client->Post(Url);
                    }
                    r.Received = Now();
                    r.Socket = Client->SocketHandle();
                    r.TransportError = 0;
                    r.ErrorText = Client->StatusLine();
                    r.Reply = Client->TransferredData();
                    r.StatusLine = Client->StatusLine();
                    CallOnMainThread([this] { HandleSuccess(); });
                }
            } catch (...) {
                CaughtException = std::current_exception();
            }
            if (CaughtException && !TerminateFlag) {
                r.Received = Now();
                r.Socket = Client->SocketHandle();
                r.Reply = Client->TransferredData();
                r.StatusLine = Client->StatusLine();
                r.ErrorText = ExceptionMessage(CaughtException);
                if (const int code = TransportCodeOf(CaughtException)) {
                    r.TransportError = code;
                    r.TimeoutUsed = TimeoutSeconds;
                    if (code == TransportCode::Timeout)
                        r.Status = crsTimedOut;
                }
                CallOnMainThread([this] { HandleFailure(); });
            }
            // Once aborted, the statistics service may be on its way out.
            if (Statistics && !TerminateFlag)
                Statistics->RecordAttempt(OwnerService, r);
        } while (Retry && !TerminateFlag);
    } catch (const std::exception& e) {
        LogFailure("TKOCommand.Execute of " + CommandName, e); // the cycle still completes below
    }
    Complete();
}

void TKOCommand::Complete() {
    CommandResult->Finished = Now();
    // Idle before the callback: a Send made from the callback, or just after it, starts the next
    // cycle instead of being dropped.
    Idle = true;
    if (!TerminateFlag && Callback) {
        try {
            CallOnMainThread([this] { Callback(CommandResult); });
        } catch (const std::exception& e) {
            LogFailure("the callback of " + CommandName, e);
        }
    }
}

void TKOCommand::Abort() {
    TerminateFlag = true;
    Client->Interrupt();
}

void TKOCommand::Send() {
    Mode = 1;
    PrepareRequest();
    auto self = shared_from_this();
    std::thread([self] { self->Execute(); }).detach();
}

TKOCommandResultPtr TKOCommand::Run() {
    Mode = 0;
    PrepareRequest();
    Execute();
    return CommandResult;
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
    Client->SetKeepAlive(true);
}

TKeepAliveCommand::~TKeepAliveCommand() = default;

void TKeepAliveCommand::CreateHttpClient() {
    TKOCommand::CreateHttpClient();
    Client->SetKeepAlive(true);
}

void TKeepAliveCommand::HandleFailure() {
    TKOCommand::HandleFailure();
    try {
        PrepareRequest();
        PrepareError = nullptr;
    } catch (...) {
        PrepareError = std::current_exception();
    }
}

TKOCommandResultPtr TKeepAliveCommand::Run() {
    throw std::runtime_error("Can not 'Run' KeepAlive command. Use the 'Send' procedure.");
}

void TKeepAliveCommand::Send() {
    Mode = 1;
    std::lock_guard g(WakeLock);
    if (TerminateFlag)
        return;
    if (!Started) {
        Started = true;
        Pending = true;
        auto self = std::static_pointer_cast<TKeepAliveCommand>(shared_from_this());
        std::thread([self] { self->ThreadBody(); }).detach();
        return;
    }
    if (Idle)
        Pending = true;
    Wake.notify_all();
}

void TKeepAliveCommand::ThreadBody() {
    try {
        PrepareRequest();
    } catch (...) {
        PrepareError = std::current_exception();
    }
    while (!TerminateFlag) {
        {
            std::unique_lock g(WakeLock);
            Wake.wait(g, [this] { return Pending || TerminateFlag; });
            Pending = false;
        }
        if (TerminateFlag)
            break;
        Execute();
    }
    std::lock_guard g(WakeLock);
    Ended = true;
    EndedSignal.notify_all();
}

void TKeepAliveCommand::Abort() {
    TKOCommand::Abort();
    std::lock_guard g(WakeLock);
    Wake.notify_all();
    if (!Started) {
        Ended = true;
        EndedSignal.notify_all();
    }
}

bool TKeepAliveCommand::WaitForEnd(int ms) {
    // Aborted from inside this request's own main-thread work (a failure handler stopping the
    // service): the thread waits for that work, so waiting here would only stall. Terminated is
    // already set when the thread resumes, so it touches nothing outside the request.
    if (OnMainThreadNow && IsMainThread())
        return false;
    std::unique_lock g(WakeLock);
    return EndedSignal.wait_for(g, std::chrono::milliseconds(ms), [this] { return Ended; });
}

} // namespace korvane
