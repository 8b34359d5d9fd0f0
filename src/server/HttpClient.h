#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// How a request reaches a proxy; the numbers are the ones the proxy settings store.
enum class ProxyMode : uint8_t {
    Automatic = 0, // plain HTTP to the proxy
    Always = 1,    // TLS to the proxy
    Never = 2,     // plain HTTP to the proxy
    Tunnel = 3,    // CONNECT through the proxy
};

// Proxy settings as a request applies them to its client.
struct THttpProxySettings {
    std::string Host;
    int Port = 0;
    std::string User;
    std::string Password;
    ProxyMode Mode = ProxyMode::Automatic;
};

// The HTTP(S) client of one request thread, over its own libcurl easy handle. Server
// certificates are always verified (chain, validity, host name). Redirects: at most five, to the
// same host only, never from HTTPS to HTTP. Owned by its request and used by one thread at a
// time; Interrupt may be called from any thread. A request goes out at most once per Get or Post:
// a kept-alive connection that the server closes without a reply fails the transfer.
// Failures throw ETransportError (time-out 301, HTTP error status 151, socket and TLS codes) or
// std::runtime_error for anything else.
class THttpClient {
public:
    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Forgets cookies, headers, authentication, proxy and post data (not the configuration).
    void Reset();

    void SetKeepAlive(bool on) { keepAlive_ = on; }
    void SetUserAgent(const std::string& agent) { userAgent_ = agent; }
    void SetTimeout(int seconds) { timeoutSeconds_ = seconds; }
    int Timeout() const { return timeoutSeconds_; }
    // 0: no limit of our own beyond the built-in safety cap.
    void SetMaxTransferredData(size_t bytes) { maxData_ = bytes; }
    void SetProxy(const THttpProxySettings& proxy) { proxy_ = proxy; }
    void AddCookie(const std::string& name, const std::string& value);
    void SetBasicAuth(const std::string& user, const std::string& password);
    void AddHeader(const std::string& line);
    void SetPostData(const std::string& body) { postData_ = body; }
    // On: a POST redirected by 301 or 302 is posted again, body and all, at the new address
    // (form uploads); off (the default): it becomes a GET, as browsers do.
    void SetRepostOnRedirect(bool on) { repostOnRedirect_ = on; }

    void Get(const std::string& url) { Perform(url, false); }
    void Post(const std::string& url) { Perform(url, true); }
    // Asks for the reply's headers only.
    void Head(const std::string& url);

    // Ends a transfer in progress (and any later one) with ETransportError 604.
    void Interrupt() { interrupted_ = true; }

    int HttpStatus() const { return status_; }
    const std::string& StatusLine() const { return statusLine_; }
    const std::string& TransferredData() const { return body_; }
    // The reply body, moved out: a poll's megabytes are not kept (nor their room) until the next.
    std::string TakeTransferredData() { return std::exchange(body_, {}); }
    const std::string& SocketHandle() const { return socket_; }

    // Called for every status line the server sends (redirects included).
    std::function<void(int status)> OnStatus;
    // Called before a redirect is followed; may change the URL that will be asked.
    std::function<void(const std::string& from, std::string& to)> OnRedirect;
    // Called for every header line the server sends, with the name and value as sent.
    std::function<void(const std::string& name, const std::string& value)> OnHeader;
    // Called while a reply body arrives, with the bytes received so far.
    std::function<void(int64_t received)> OnReceived;
    // Set: the reply body goes here instead of TransferredData (the size limits still hold);
    // false fails the transfer.
    std::function<bool(const char* data, size_t size)> OnBody;

private:
    void Perform(const std::string& url, bool post);
    // One transfer without following redirects; `location` gets a redirect's target.
    void PerformOne(const std::string& url, bool post, std::string& location);
    void StartTransfer();
    void ApplyTransferOptions(const std::string& url);
    void ApplyCredentials();
    void ApplyProxy();
    void ApplyBody(bool post);
    // Throws the failure a libcurl result stands for.
    [[noreturn]] void ThrowTransferError(int curlCode) const;
    void TakeReply(std::string& location);

    void* curl_ = nullptr;
    bool keepAlive_ = false;
    std::string userAgent_;
    int timeoutSeconds_ = 30;
    size_t maxData_ = 0;
    THttpProxySettings proxy_;
    std::vector<std::pair<std::string, std::string>> cookies_;
    std::vector<std::string> headers_;
    std::string authUser_, authPassword_;
    bool basicAuth_ = false;
    std::string postData_;
    bool repostOnRedirect_ = false;
    std::atomic<bool> interrupted_{false};
    int status_ = -1;
    std::string statusLine_;
    std::string body_;
    std::string socket_;
    bool tooLarge_ = false;
    int requestsSent_ = 0; // in the current transfer
    bool connectionDied_ = false;
    bool headOnly_ = false;
    int64_t received_ = 0;
    size_t bodySize_ = 0; // of the current transfer, wherever it went

    friend struct HttpClientCallbacks;
};

// Process-wide extra trust: a PEM file of CA certificates used instead of the system store
// (the simulated server's throw-away CA). Empty: the system store. Thread-safe.
void SetTrustedCaFile(const std::string& path);
std::string TrustedCaFile();

} // namespace korvane
