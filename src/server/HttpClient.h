#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace korvane {

// Proxy settings as a request applies them to its client. Mode: 0 automatic, 1 always (TLS to the
// proxy), 2 never, 3 tunnel (CONNECT).
struct THttpProxySettings {
    std::string Host;
    int Port = 0;
    std::string User;
    std::string Password;
    int Mode = 0;
};

// The HTTP(S) client of one request thread, over its own libcurl easy handle. Server
// certificates are always verified (chain, validity, host name). Redirects: at most five, to the
// same host only, never from HTTPS to HTTP. Owned by its request and used by one thread at a
// time; Interrupt may be called from any thread. A request goes out at most once per Get or Post:
// a kept-alive connection that the server closes without a reply fails the transfer. Failures throw
// ETransportError (time-out 301, HTTP error status 151, socket and TLS codes) or std::runtime_error for
// anything else.
class THttpClient {
public:
    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Forgets cookies, headers, authentication, proxy and post data (not the configuration).
    void Reset();

    void SetKeepAlive(bool on) { KeepAlive = on; }
    void SetUserAgent(const std::string& agent) { UserAgent = agent; }
    void SetTimeout(int seconds) { TimeoutSeconds = seconds; }
    int Timeout() const { return TimeoutSeconds; }
    // 0: no limit of our own beyond the built-in safety cap.
    void SetMaxTransferredData(size_t bytes) { MaxData = bytes; }
    void SetProxy(const THttpProxySettings& proxy) { Proxy = proxy; }
    void AddCookie(const std::string& name, const std::string& value);
    void SetBasicAuth(const std::string& user, const std::string& password);
    void AddHeader(const std::string& line);
    void SetPostData(const std::string& body) { PostData = body; }

    void Get(const std::string& url) { Perform(url, false); }
    void Post(const std::string& url) { Perform(url, true); }

    // Ends a transfer in progress (and any later one) with ETransportError 604.
    void Interrupt() { Interrupted = true; }

    int HttpStatus() const { return Status; }
    const std::string& StatusLine() const { return LastStatusLine; }
    const std::string& TransferredData() const { return Body; }
    const std::string& SocketHandle() const { return Socket; }

    // Called for every status line the server sends (redirects included).
    std::function<void(int status)> OnStatus;
    // Called before a redirect is followed; may change the URL that will be asked.
    std::function<void(const std::string& from, std::string& to)> OnRedirect;

private:
    void Perform(const std::string& url, bool post);
    void PerformOne(const std::string& url, bool post, std::string& location);

    void* Curl = nullptr;
    bool KeepAlive = false;
    std::string UserAgent;
    int TimeoutSeconds = 30;
    size_t MaxData = 0;
    THttpProxySettings Proxy;
    std::vector<std::pair<std::string, std::string>> Cookies;
    std::vector<std::string> Headers;
    std::string AuthUser, AuthPassword;
    bool BasicAuth = false;
    std::string PostData;
    std::atomic<bool> Interrupted{false};
    int Status = -1;
    std::string LastStatusLine;
    std::string Body;
    std::string Socket;
    bool TooLarge = false;
    int RequestsSent = 0; // in the current transfer
    bool ConnectionDied = false;

    friend struct HttpClientCallbacks;
};

// Process-wide extra trust: a PEM file of CA certificates used instead of the system store
// (the simulated server's throw-away CA). Empty: the system store. Thread-safe.
void SetTrustedCaFile(const std::string& path);
std::string TrustedCaFile();

} // namespace korvane
