// Simulated trading server for tests and the run command: serves the wire protocol on loopback
// from a scenario file and prints the bound ports ("http-port N", "https-port N") on start.
#include "DemoServer.h"

#include "core/NumberText.h"
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <pthread.h>
#include <thread>

using namespace korvane::demo;
using korvane::TryParseInt;

namespace {

void Usage() {
    std::cerr << "usage: korvane-demo-server [--port N] [--https-port N --cert FILE --key FILE]\n"
                 "                           [--scenario FILE] [--log FILE]\n"
                 "  port 0 picks a free port; the bound ports are printed on start.\n";
}

} // namespace

int main(int argc, char** argv) {
    ServerOptions options;
    // Default HTTP port when --port is not given.
    options.Port = 18080;
    std::string scenarioPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // A flag that is unknown, lacks a value, or has a non-integer port value falls to the last
        // branch: usage and exit code 2.
        if (arg == "--port" && hasValue && TryParseInt(argv[i + 1], options.Port))
            ++i;
        else if (arg == "--https-port" && hasValue && TryParseInt(argv[i + 1], options.HttpsPort))
            ++i;
        else if (arg == "--cert" && hasValue)
            options.CertFile = argv[++i];
        else if (arg == "--key" && hasValue)
            options.KeyFile = argv[++i];
        else if (arg == "--scenario" && hasValue)
            scenarioPath = argv[++i];
        else if (arg == "--log" && hasValue)
            options.LogFile = argv[++i];
        else {
            Usage();
            return 2;
        }
    }
    try {
        // Without --scenario the built-in default scenario is used.
        Scenario scenario = scenarioPath.empty() ? Scenario::Default() : Scenario::Load(scenarioPath);
        // Signals are taken by one waiting thread; every other thread blocks them.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // The mask is set before any thread starts, so server threads and the waiter inherit the
        // block and only sigwait receives these signals.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        // Writes to a closed socket then fail with an error instead of ending the process.
        std::signal(SIGPIPE, SIG_IGN);

        DemoServer server(std::move(scenario), options);
        // Binding before printing lets port 0 be reported as the port actually bound.
        server.Bind();
        std::cout << "http-port " << server.HttpPort() << std::endl;
        if (server.HttpsPort() > 0)
            std::cout << "https-port " << server.HttpsPort() << std::endl;
        std::cout << "korvane-demo-server listening on 127.0.0.1" << std::endl;
        // Sleeps until SIGINT or SIGTERM and then calls Stop, which makes Serve return.
        std::thread waiter([&] {
            int sig = 0;
            sigwait(&signals, &sig);
            server.Stop();
        });
        server.Serve();
        // Serve can also return while the waiter still waits; SIGTERM sent to that thread is in
        // its waited set, so sigwait returns and join does not hang.
        if (waiter.joinable()) {
            pthread_kill(waiter.native_handle(), SIGTERM);
            waiter.join();
        }
        return 0;
    } catch (const std::exception& e) {
        // Scenario loading, binding and serving errors end here with exit code 1.
        std::cerr << "korvane-demo-server: " << e.what() << std::endl;
        return 1;
    }
}
