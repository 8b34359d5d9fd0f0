#pragma once
#include "Market.h"
#include "Scenario.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace korvane::demo {

struct ServerOptions {
    std::string Host = "127.0.0.1";
    int Port = 0;       // 0: any free port
    int HttpsPort = -1; // -1: no HTTPS; 0: any free port
    std::string CertFile;
    std::string KeyFile;
    std::string LogFile; // every request, one line each; empty: stdout
};

// The simulated trading server: answers the wire protocol over HTTP and HTTPS on loopback from
// a scenario, with moving quotes and faults on demand, and logs every request it receives
// (method, path and query, cookie, user agent, Basic user) one tab-separated line each.
// Handlers run in the HTTP library's worker threads; the state is behind one lock.
class DemoServer {
public:
    DemoServer(Scenario scenario, ServerOptions options);
    ~DemoServer();

    // Binds the ports; throws std::runtime_error when one cannot be bound.
    void Bind();
    int HttpPort() const { return BoundHttp; }
    int HttpsPort() const { return BoundHttps; }
    // Serves until Stop.
    void Serve();
    void Stop();

private:
    struct Reply {
        int Status = 200;
        std::string Body;
        bool Zippable = false;
    };

    void Handle(const httplib::Request& req, httplib::Response& res);
    Reply Dispatch(const std::string& method, const httplib::Request& req);
    bool TakeFault(const std::string& method, Fault& fault);
    void LogRequest(const httplib::Request& req);
    bool HasSession(const httplib::Request& req) const;
    bool HasMailbox(const httplib::Request& req) const;
    bool BasicAuthOk(const httplib::Request& req) const;
    std::string InterfaceDocument() const;
    std::string VersionDocument() const;
    std::string Snapshot();
    std::string Messages();
    void Sleep(double seconds) const;

    Scenario Data;
    ServerOptions Options;
    std::unique_ptr<httplib::Server> Http;
    std::unique_ptr<httplib::Server> Https;
    int BoundHttp = 0;
    int BoundHttps = 0;
    std::atomic<bool> Stopping{false};

    mutable std::mutex Lock;
    Market Quotes;
    std::set<std::string> Sessions;
    std::set<std::string> Mailboxes;
    int64_t LastMessageId = 1000;
    int64_t LastBroadcastId = 0;
    int Polls = 0;
    int NextId = 1;
    std::mutex LogLock;
    std::ofstream Log;
};

// Milliseconds since 1970 now.
int64_t NowMs();

} // namespace korvane::demo
