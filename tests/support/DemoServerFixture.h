#pragma once
// Starts the simulated trading server (the executable named by KORVANE_DEMO_SERVER) on free
// loopback ports for one test, with an optional scenario and HTTPS from a throw-away CA made with
// the openssl tool, and stops it at the end. Every request it received can be read back.
#include "support/TestHome.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace korvane::test {

struct DemoRequest {
    std::string Method;
    std::string Path;  // without the query
    std::string Query; // as received, without "?"
    std::string Cookie;
    std::string Agent;
    std::string AuthUser;
};

class TDemoServer {
public:
    struct Options {
        std::string Scenario; // XML text of a scenario; empty: the built-in one
        bool Https = false;
        bool UntrustedCertificate = false; // the server's certificate comes from a CA nobody trusts
    };

    TDemoServer() : TDemoServer(Options{}) {}
    explicit TDemoServer(const Options& options) {
        const char* exe = std::getenv("KORVANE_DEMO_SERVER");
        if (!exe || !*exe)
            throw std::runtime_error("KORVANE_DEMO_SERVER is not set");
        Dir = MakeTempDir();
        LogFile = Dir + "requests.log";
        std::vector<std::string> args = {exe, "--port", "0", "--log", LogFile};
        if (!options.Scenario.empty()) {
            WriteFile(Dir + "scenario.xml", options.Scenario);
            args.insert(args.end(), {"--scenario", Dir + "scenario.xml"});
        }
        if (options.Https) {
            MakeCertificates(options.UntrustedCertificate);
            args.insert(args.end(),
                        {"--https-port", "0", "--cert", Dir + "server.pem", "--key", Dir + "server.key"});
        }
        Launch(args);
    }

    ~TDemoServer() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 200 && waitpid(Pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (waitpid(Pid, &status, WNOHANG) == 0) {
                kill(Pid, SIGKILL);
                waitpid(Pid, &status, 0);
            }
        }
    }

    TDemoServer(const TDemoServer&) = delete;
    TDemoServer& operator=(const TDemoServer&) = delete;

    // The server's process, for a test whose own child process started it.
    pid_t ProcessId() const { return Pid; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(HttpPort); }
    std::string SecureBaseUrl() const { return "https://127.0.0.1:" + std::to_string(HttpsPort); }
    std::string InterfaceUrl() const { return BaseUrl() + "/vazudez/interface"; }
    std::string VersionUrl() const { return BaseUrl() + "/vazudez/version"; }
    // PEM of the CA that signed the server's certificate (the trusted one unless untrusted).
    std::string CaFile() const { return Dir + "ca.pem"; }

    std::vector<DemoRequest> Requests() const {
        std::vector<DemoRequest> out;
        std::istringstream in(ReadFile(LogFile));
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::istringstream cols(line);
            for (std::string col; std::getline(cols, col, '\t');)
                f.push_back(col);
            if (f.size() < 5)
                continue;
            DemoRequest r;
            r.Method = f[0];
            const auto q = f[1].find('?');
            r.Path = f[1].substr(0, q);
            r.Query = q == std::string::npos ? "" : f[1].substr(q + 1);
            r.Cookie = f[2].substr(7);
            r.Agent = f[3].substr(6);
            r.AuthUser = f[4].substr(5);
            out.push_back(r);
        }
        return out;
    }

    // The requests whose path ends with "/" + method.
    std::vector<DemoRequest> RequestsFor(const std::string& method) const {
        std::vector<DemoRequest> out;
        for (auto& r : Requests())
            if (r.Path.size() >= method.size() + 1 &&
                r.Path.compare(r.Path.size() - method.size() - 1, std::string::npos, "/" + method) == 0)
                out.push_back(r);
        return out;
    }

    int HttpPort = 0;
    int HttpsPort = 0;

private:
    static void Run(const std::string& command) {
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("failed: " + command);
    }

    void MakeCertificates(bool untrusted) {
        const std::string d = Dir;
        const std::string newKey = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        auto makeCa = [&](const std::string& name) {
            Run("openssl req -x509 " + newKey + " -keyout " + d + name + ".key -out " + d + name +
                ".pem -days 2 -subj '/CN=Korvane test CA " + name +
                "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
        };
        makeCa("ca");
        const std::string signer = untrusted ? "rogue" : "ca";
        if (untrusted)
            makeCa("rogue");
        WriteFile(d + "ext.cnf", "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
        Run("openssl req " + newKey + " -keyout " + d + "server.key -out " + d +
            "server.csr -subj '/CN=127.0.0.1'");
        Run("openssl x509 -req -in " + d + "server.csr -CA " + d + signer + ".pem -CAkey " + d + signer +
            ".key -CAcreateserial -out " + d + "server.pem -days 2 -extfile " + d + "ext.cnf");
    }

    void Launch(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        Pid = fork();
        if (Pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (text.find("listening") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buf[256];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            text.append(buf, static_cast<size_t>(n));
        }
        close(fds[0]);
        std::istringstream in(text);
        for (std::string key; in >> key;) {
            if (key == "http-port")
                in >> HttpPort;
            else if (key == "https-port")
                in >> HttpsPort;
        }
        if (HttpPort <= 0)
            throw std::runtime_error("the simulated server did not start: " + text);
    }

    std::string Dir;
    std::string LogFile;
    pid_t Pid = -1;
};

} // namespace korvane::test
