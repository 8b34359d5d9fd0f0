/*
 * Runs the demo trading server over HTTP and, if configured, HTTPS. The constructor merges every
 * end point table into one map keyed by method name. Bind then installs a single catch-all GET and
 * POST handler on each server and binds its port, and Serve blocks listening until Stop; Bind must
 * come before Serve. Each request goes through Handle: it is logged, may take the next scenario
 * fault for its method, and is then answered by that fault, served as a file under /files/, or
 * dispatched to its end point after an access check. The dispatched reply may afterwards be
 * zipped, given a bad CRC or cut short. state_.Lock guards the scenario's faults and file settings
 * shared between handler threads.
 */
#include "DemoServer.h"

#include "ZipWriter.h"

#include "core/NumberText.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace korvane::demo {

namespace {

// Closes the connection a request came on without answering it. The HTTP library does not hand
// out its sockets, so the one whose two ends match the request's ports is looked up.
void CloseConnection(const httplib::Request& req) {
    // Returns the port in host order for IPv4 or IPv6 addresses, and -1 for any other family,
    // which never matches a request's port.
    auto port = [](const sockaddr_storage& address) {
        if (address.ss_family == AF_INET)
            return int(ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port));
        if (address.ss_family == AF_INET6)
            return int(ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port));
        return -1;
    };
    // With an error code, a directory that cannot be read ends the loop instead of throwing, and
    // nothing is closed.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        // Entries whose names are not numbers are skipped.
        if (!TryParseInt(entry.path().filename().string(), fd))
            continue;
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Descriptors that are not connected sockets fail one of these calls and are skipped.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        if (port(local) == req.local_port && port(peer) == req.remote_port) {
            // shutdown ends the connection in both directions but leaves the descriptor open, so
            // its owner still closes it.
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// Merges the six tables in the order listed; duplicates are caught by the constructor, not here.
EndPointTable AllEndPoints() {
    EndPointTable all;
    for (auto table :
         {DocumentEndPoints(), TraderEndPoints(), MessagingEndPoints(), ChartEndPoints(), TradeEndPoints(),
          HelpDeskEndPoints()})
        all.insert(all.end(), table.begin(), table.end());
    return all;
}

} // namespace

DemoServer::DemoServer(Scenario scenario, ServerOptions options)
    : options_(std::move(options)), state_(std::move(scenario), options_.Host) {
    for (auto& point : AllEndPoints())
        if (!endPoints_.emplace(point.Method, point).second)
            throw std::logic_error("End point " + point.Method + " is listed twice");
    if (!options_.LogFile.empty())
        log_.open(options_.LogFile, std::ios::app);
}

DemoServer::~DemoServer() {
    Stop();
}

void DemoServer::Bind() {
    // Both servers get the same settings and route every path, GET or POST, to Handle.
    auto install = [this](httplib::Server& server) {
        server.set_keep_alive_max_count(100);
        // Without it every request after the first on a kept-alive connection waits for the
        // delayed acknowledgement of the previous reply.
        server.set_tcp_nodelay(true);
        server.Get(R"(/.*)",
                   [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        server.Post(R"(/.*)",
                    [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    };
    auto bind = [this](httplib::Server& server, int port) {
        // Port 0 asks for any free port, and bind_to_any_port returns the chosen port or -1. A
        // given port returns itself on success or -1. Either failure becomes 0, which the callers
        // treat as failure.
        const int bound = port == 0 ? server.bind_to_any_port(options_.Host)
                                    : (server.bind_to_port(options_.Host, port) ? port : -1);
        return bound > 0 ? bound : 0;
    };
    http_ = std::make_unique<httplib::Server>();
    install(*http_);
    state_.HttpPort = bind(*http_, options_.Port);
    if (state_.HttpPort == 0)
        throw std::runtime_error("Cannot bind HTTP port");
    // HTTPS is set up only when HttpsPort is 0 or more, and 0 again means any free port.
    if (options_.HttpsPort >= 0) {
        auto secure =
            std::make_unique<httplib::SSLServer>(options_.CertFile.c_str(), options_.KeyFile.c_str());
        if (!secure->is_valid())
            throw std::runtime_error("Cannot load certificate " + options_.CertFile + " or key " +
                                     options_.KeyFile);
        https_ = std::move(secure);
        install(*https_);
        state_.HttpsPort = bind(*https_, options_.HttpsPort);
        if (state_.HttpsPort == 0)
            throw std::runtime_error("Cannot bind HTTPS port");
    }
}

// Blocks until both servers stop. HTTPS listens on its own thread while HTTP listens on the
// calling thread, and the HTTPS thread is joined once HTTP returns.
void DemoServer::Serve() {
    std::thread secure;
    if (https_)
        secure = std::thread([this] { https_->listen_after_bind(); });
    http_->listen_after_bind();
    if (secure.joinable())
        secure.join();
}

void DemoServer::Stop() {
    // stopping_ is set first, so a stall in Sleep ends within one 20 ms step.
    stopping_ = true;
    if (http_)
        http_->stop();
    if (https_)
        https_->stop();
}

void DemoServer::Sleep(double seconds) const {
    // Seconds are truncated to whole milliseconds: 2 seconds gives 2000 ms, and 0.0004 gives 0 and
    // returns at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    while (!stopping_ && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void DemoServer::LogRequest(const httplib::Request& req) {
    // The line is built before the lock is taken, so the lock only covers the write. Each line is
    // flushed as soon as it is written.
    std::string line = req.method + "\t" + req.target + "\tcookie=" + req.get_header_value("Cookie") +
                       "\tagent=" + req.get_header_value("User-Agent") + "\tauth=" + BasicUser(req) + "\n";
    std::lock_guard g(logLock_);
    if (log_.is_open()) {
        log_ << line;
        log_.flush();
    } else {
        std::cout << line << std::flush;
    }
}

// Only the first fault for the method that fires is returned. Every fault for the method that is
// examined counts the request in Seen, even when it does not fire.
bool DemoServer::TakeFault(const std::string& method, Fault& fault) {
    std::lock_guard g(state_.Lock);
    for (auto& f : state_.Data.Faults) {
        if (f.EndPoint != method)
            continue;
        // The first Skip requests pass untouched, and a fault whose Times has reached 0 is used
        // up. For example, with Skip 1 and Times 1, the first request passes, the second gets the
        // fault, and the third passes.
        if (f.Seen++ < f.Skip || f.Times == 0)
            continue;
        // A negative Times is never decremented, so such a fault fires on every request after the
        // skipped ones.
        if (f.Times > 0)
            --f.Times;
        // A copy is returned, so the caller can use it after the lock is released.
        fault = f;
        return true;
    }
    return false;
}

// Returns true when the fault has answered the request itself. For the remaining kinds ("stall",
// "badcrc", "truncated" and any other) it returns false, and Handle goes on to build the normal
// reply.
bool DemoServer::AnswerWithFault(const Fault& fault, const httplib::Request& req, httplib::Response& res) {
    if (fault.Kind == "http") {
        res.status = fault.Status;
        // The default page is HTML that is no XML, as servers' error pages usually are.
        res.set_content(fault.Body.empty() ? "<html><body>Fault<br></body></html>" : fault.Body,
                        fault.Body.rfind("<", 0) == 0 ? "text/xml" : "text/html");
        return true;
    }
    if (fault.Kind == "redirect") {
        res.status = 302;
        res.set_header("Location", fault.Location);
        return true;
    }
    if (fault.Kind == "error") {
        res.set_content(ErrorReply(fault.Code, fault.Message).Body, "text/xml");
        return true;
    }
    if (fault.Kind == "garbled") {
        // The body is deliberately not XML, so a client's parser fails on it.
        res.set_content("<<<\x01 this is no XML &&&", "text/xml");
        return true;
    }
    if (fault.Kind == "close") {
        // No response is written, so the client sees the connection drop with no reply.
        CloseConnection(req);
        return true;
    }
    if (fault.Kind == "stall")
        Sleep(fault.Seconds);
    return false;
}

void DemoServer::Handle(const httplib::Request& req, httplib::Response& res) {
    LogRequest(req);
    // The method is the last path segment, so "/x/doDeleteOrder" and "/doDeleteOrder" reach the
    // same end point.
    const std::string method = req.path.substr(req.path.rfind('/') + 1);

    Fault fault;
    const bool faulty = TakeFault(method, fault);
    // Faults are taken before file serving, so a scenario can also make a file request fail.
    if (faulty && AnswerWithFault(fault, req, res))
        return;

    // Only the exact path "/files/<name>" serves a file; other paths ending in the same name are
    // dispatched as methods.
    if (req.path == "/files/" + method) {
        ServeFile(method, res);
        return;
    }
    const Reply reply = Dispatch(method, req);
    const bool badCrc = faulty && fault.Kind == "badcrc";
    std::string body = reply.Body;
    // A bad CRC forces zipping even when the client did not ask for it with zip=Z.
    if (reply.Zippable && (badCrc || req.get_param_value("zip") == "Z"))
        body = ZipSingleEntry(method + ".xml", body, state_.Data.ZipDescriptor, badCrc);
    if (faulty && fault.Kind == "truncated")
        body = body.substr(0, body.size() / 2);
    res.status = reply.Status;
    // A body starting with "PK" is sent as a zip, whatever type the end point gave.
    res.set_content(body, body.rfind("PK", 0) == 0 ? "application/zip" : reply.ContentType);
}

void DemoServer::ServeFile(const std::string& name, httplib::Response& res) {
    std::string folder;
    bool withLength = true;
    {
        // The settings are copied under the lock, so the file is read without holding it.
        std::lock_guard g(state_.Lock);
        folder = state_.Data.FilesFolder;
        withLength = state_.Data.FilesLength;
    }
    // Only plain names of the folder itself.
    std::ifstream in;
    // The name is taken after the last "/" of the path, so it holds no "/". Names starting with
    // "." (such as "..") or holding "\" are refused and answered with 404.
    if (!folder.empty() && !name.empty() && name[0] != '.' && name.find('\\') == std::string::npos)
        in.open(folder + "/" + name, std::ios::binary);
    if (!in) {
        res.status = 404;
        res.set_content("Not found", "text/plain");
        return;
    }
    auto body =
        std::make_shared<std::string>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With FilesLength set, the reply carries a Content-Length. Without it, the reply is chunked.
    if (withLength) {
        res.set_content(*body, "application/octet-stream");
        return;
    }
    res.set_chunked_content_provider("application/octet-stream",
                                     [body](size_t offset, httplib::DataSink& sink) {
                                         // Small chunks, so that a client sees the transfer move.
                                         const size_t size = std::min<size_t>(body->size() - offset, 4096);
                                         if (size > 0)
                                             sink.write(body->data() + offset, size);
                                         if (offset + size >= body->size())
                                             sink.done();
                                         return true;
                                     });
}

bool DemoServer::Allowed(Access needs, const httplib::Request& req) const {
    switch (needs) {
    case Access::Open:
        return true;
    case Access::Session:
        return state_.HasSession(req);
    case Access::BasicAuth:
        return state_.BasicAuthOk(req);
    case Access::Mailbox:
        return state_.HasMailbox(req);
    case Access::BasicAuthAndMailbox:
        return state_.BasicAuthOk(req) && state_.HasMailbox(req);
    }
    // Any value not listed in the switch is refused.
    return false;
}

Reply DemoServer::Dispatch(const std::string& method, const httplib::Request& req) {
    const auto point = endPoints_.find(method);
    // An unknown method is only admitted as such within a session.
    if (point == endPoints_.end())
        return state_.HasSession(req) ? ErrorReply(404, "Unknown method " + method, 404)
                                      : UnauthorizedReply();
    if (!Allowed(point->second.Needs, req))
        return UnauthorizedReply();
    // The end point gets the shared state and takes its lock itself where it needs it.
    return point->second.Answer(state_, req);
}

} // namespace korvane::demo
