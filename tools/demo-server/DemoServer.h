#pragma once
#include "EndPoint.h"
#include "ServerState.h"

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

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
// Each request goes to the end point named by the last segment of its path (see EndPoint.h
// for adding one). Handlers run in the HTTP library's worker threads; the state is behind one
// lock.
class DemoServer {
public:
    DemoServer(Scenario scenario, ServerOptions options);
    ~DemoServer();

    // Binds the ports; throws std::runtime_error when one cannot be bound.
    void Bind();
    int HttpPort() const { return state_.HttpPort; }
    int HttpsPort() const { return state_.HttpsPort; }
    // Serves until Stop.
    void Serve();
    void Stop();

private:
    void Handle(const httplib::Request& req, httplib::Response& res);
    // True when a fault answered the request instead of its end point.
    bool AnswerWithFault(const Fault& fault, const httplib::Request& req, httplib::Response& res);
    Reply Dispatch(const std::string& method, const httplib::Request& req);
    bool Allowed(Access needs, const httplib::Request& req) const;
    bool TakeFault(const std::string& method, Fault& fault);
    // "/files/<name>": a file of the scenario's folder, as it is.
    void ServeFile(const std::string& name, httplib::Response& res);
    void LogRequest(const httplib::Request& req);
    void Sleep(double seconds) const;

    ServerOptions options_;
    ServerState state_;
    std::unordered_map<std::string, EndPoint> endPoints_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<httplib::Server> https_;
    std::atomic<bool> stopping_{false};
    std::mutex logLock_;
    std::ofstream log_;
};

} // namespace korvane::demo
