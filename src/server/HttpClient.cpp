/*
 * Sends HTTP requests through one libcurl easy handle per THttpClient and follows redirects
 * itself. Perform runs each hop through PerformOne, which resets the handle, reapplies every
 * option, sends, and reads the status and redirect target. Perform checks that target against the
 * first URL's host and scheme before the next hop. The static callbacks receive the client as user
 * data and fill its body, status and counters or stop the transfer. ThrowTransferError turns
 * libcurl failures into ETransportError codes, and a trusted CA file is shared by every client
 * under a mutex.
 */
#include "server/HttpClient.h"

#include "core/NumberText.h"
#include "server/CurlApi.h"
#include "server/ServerErrors.h"

#include <cctype>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace korvane {

namespace {

// Checked in Perform: a sixth redirect target throws, so at most five are followed.
constexpr int MaxRedirects = 5;
// Hard cap on a reply body whatever the request asked for.
constexpr size_t SafetyCap = 256u * 1024u * 1024u;

std::mutex& CaLock() {
    static std::mutex m;
    return m;
}
std::string& CaFile() {
    static std::string f;
    return f;
}

struct UrlParts {
    std::string Scheme, Host;
};

UrlParts SplitUrl(const std::string& url) {
    UrlParts parts;
    CURLU* h = Curl().Url();
    if (Curl().UrlSet(h, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* p = nullptr;
        if (Curl().UrlGet(h, CURLUPART_SCHEME, &p, 0) == CURLUE_OK) {
            parts.Scheme = p;
            Curl().Free(p);
        }
        if (Curl().UrlGet(h, CURLUPART_HOST, &p, 0) == CURLUE_OK) {
            parts.Host = p;
            Curl().Free(p);
        }
    }
    Curl().UrlCleanup(h);
    for (auto& c : parts.Scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : parts.Host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return parts;
}

bool HasCrLf(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

} // namespace

struct HttpClientCallbacks {
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<THttpClient*>(user);
        const size_t n = size * count;
        // A maxData_ of zero means only the safety cap applies. Example: maxData_ 1000, 900 bytes
        // so far and a 200-byte chunk give 1100 > 1000, so the chunk is refused.
        const size_t cap = self->maxData_ ? std::min(self->maxData_, SafetyCap) : SafetyCap;
        if (self->bodySize_ + n > cap) {
            self->tooLarge_ = true;
            // Returning fewer bytes than offered makes libcurl fail with CURLE_WRITE_ERROR, which
            // this flag turns into "Reply too large".
            return 0;
        }
        self->bodySize_ += n;
        if (self->OnBody)
            return self->OnBody(data, n) ? n : 0;
        self->body_.append(data, n);
        return n;
    }
    static size_t Header(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<THttpClient*>(user);
        const size_t n = size * count;
        std::string line(data, n);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.rfind("HTTP/", 0) == 0) {
            // Each status line replaces the previous one, so after interim replies the last status
            // seen is kept.
            self->statusLine_ = line;
            // "HTTP/1.1 200 OK": the code is the second word.
            const auto space = line.find(' ');
            const auto code = std::string_view(line).substr(space + 1, 3);
            if (space != std::string::npos && TryParseInt(code, self->status_) && self->OnStatus)
                self->OnStatus(self->status_);
        } else if (const auto colon = line.find(':'); colon != std::string::npos && self->OnHeader) {
            const auto value = line.find_first_not_of(" \t", colon + 1);
            // Leading spaces and tabs are removed from the value; nothing after the colon gives an
            // empty value.
            self->OnHeader(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
        }
        return n;
    }
    static int Progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
        auto* self = static_cast<THttpClient*>(user);
        if (received != self->received_) {
            self->received_ = received;
            if (self->OnReceived)
                self->OnReceived(received);
        }
        // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK.
        return self->interrupted_ ? 1 : 0;
    }
    // Called right before a request goes out. libcurl sends again on a fresh connection when a
    // reused one dies without a reply; the server may have acted on the first, so the second is
    // refused and the dead connection fails the attempt.
    static int PreRequest(void* user, char*, char*, int, int) {
        auto* self = static_cast<THttpClient*>(user);
        // StartTransfer zeroes requestsSent_, so each hop allows exactly one send.
        if (self->requestsSent_++ > 0) {
            self->connectionDied_ = true;
            return CURL_PREREQFUNC_ABORT;
        }
        return CURL_PREREQFUNC_OK;
    }
    static int SockOpt(void* user, curl_socket_t fd, curlsocktype) {
        static_cast<THttpClient*>(user)->socket_ = std::to_string(fd);
        return CURL_SOCKOPT_OK;
    }
};

void SetTrustedCaFile(const std::string& path) {
    // Read at the start of every hop, so a change applies from the next request of any client.
    std::lock_guard g(CaLock());
    CaFile() = path;
}

std::string TrustedCaFile() {
    std::lock_guard g(CaLock());
    return CaFile();
}

THttpClient::THttpClient() {
    curl_ = Curl().EasyInit();
    if (!curl_)
        throw std::runtime_error("Cannot create HTTP client");
}

THttpClient::~THttpClient() {
    Curl().EasyCleanup(static_cast<CURL*>(curl_));
}

void THttpClient::Reset() {
    // Clears per-session settings only; keepAlive_, userAgent_, timeoutSeconds_ and the handle are
    // kept.
    cookies_.clear();
    headers_.clear();
    basicAuth_ = false;
    authUser_.clear();
    authPassword_.clear();
    proxy_ = {};
    postData_.clear();
}

void THttpClient::AddCookie(const std::string& name, const std::string& value) {
    // A cookie that could break out of its header is refused rather than sent.
    if (HasCrLf(name) || HasCrLf(value) || value.find(';') != std::string::npos)
        throw std::runtime_error("Invalid cookie value");
    // A ';' is refused as well because ApplyCredentials joins cookies with "; ".
    cookies_.emplace_back(name, value);
}

void THttpClient::SetBasicAuth(const std::string& user, const std::string& password) {
    basicAuth_ = true;
    authUser_ = user;
    authPassword_ = password;
}

void THttpClient::AddHeader(const std::string& line) {
    if (HasCrLf(line))
        throw std::runtime_error("Invalid header line");
    headers_.push_back(line);
}

void THttpClient::Head(const std::string& url) {
    // headOnly_ is cleared on both the normal and the exception path, so later requests fetch
    // bodies again.
    headOnly_ = true;
    try {
        Perform(url, false);
    } catch (...) {
        headOnly_ = false;
        throw;
    }
    headOnly_ = false;
}

void THttpClient::Perform(const std::string& url, bool post) {
    // Reset first, so a request that fails before any reply leaves status -1 and no status line.
    status_ = -1;
    statusLine_.clear();
    std::string current = url;
    // The origin comes from the first URL only; every redirect is compared with it, not with the
    // previous hop.
    const UrlParts origin = SplitUrl(url);
    for (int hop = 0;; ++hop) {
        std::string location;
        PerformOne(current, post, location);
        if (location.empty())
            break;
        if (hop >= MaxRedirects)
            throw std::runtime_error("Too many redirects");
        const UrlParts next = SplitUrl(location);
        if (next.Host != origin.Host)
            throw std::runtime_error("Redirect to another host refused");
        if (origin.Scheme == "https" && next.Scheme != "https")
            throw std::runtime_error("Redirect from HTTPS to HTTP refused");
        if (location.find('?') == std::string::npos && current.find('?') != std::string::npos)
            location += current.substr(current.find('?'));
        if (OnRedirect)
            OnRedirect(current, location);
        // 301, 302 and 303 turn a POST into a GET, as browsers do, unless asked to post again.
        if (post && (status_ == 303 || (!repostOnRedirect_ && (status_ == 301 || status_ == 302))))
            post = false;
        current = location;
    }
    // Also reached by a 3xx reply with no redirect target, which throws with that status line.
    if (status_ >= 300)
        throw ETransportError(TransportCode::HttpStatus, statusLine_.empty() ? "HTTP error" : statusLine_);
}

void THttpClient::PerformOne(const std::string& url, bool post, std::string& location) {
    StartTransfer();
    ApplyTransferOptions(url);
    ApplyCredentials();
    ApplyProxy();
    std::unique_ptr<curl_slist, decltype(TCurlApi::SlistFreeAll)> headers(nullptr, Curl().SlistFreeAll);
    // Each append returns the new list head, which the guard takes over; the guard frees the list
    // after EasyPerform, which reads it without copying.
    for (const auto& line : headers_)
        headers.reset(Curl().SlistAppend(headers.release(), line.c_str()));
    CURL* c = static_cast<CURL*>(curl_);
    if (headers)
        Curl().EasySetopt(c, CURLOPT_HTTPHEADER, headers.get());
    ApplyBody(post);

    const CURLcode rc = Curl().EasyPerform(c);
    if (rc != CURLE_OK)
        ThrowTransferError(rc);
    TakeReply(location);
}

void THttpClient::StartTransfer() {
    // EasyReset drops every option of the previous hop, so each hop starts from libcurl's
    // defaults.
    Curl().EasyReset(static_cast<CURL*>(curl_));
    body_.clear();
    bodySize_ = 0;
    received_ = 0;
    tooLarge_ = false;
    requestsSent_ = 0;
    connectionDied_ = false;
}

// Where to, how long, what is verified, and the callbacks that collect the reply.
void THttpClient::ApplyTransferOptions(const std::string& url) {
    CURL* c = static_cast<CURL*>(curl_);
    Curl().EasySetopt(c, CURLOPT_URL, url.c_str());
    Curl().EasySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().EasySetopt(c, CURLOPT_NOSIGNAL, 1L);
    // Redirects are left to Perform so each target is checked before it is followed.
    Curl().EasySetopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().EasySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().EasySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const std::string ca = TrustedCaFile(); !ca.empty())
        Curl().EasySetopt(c, CURLOPT_CAINFO, ca.c_str());
    Curl().EasySetopt(c, CURLOPT_FORBID_REUSE, keepAlive_ ? 0L : 1L);
    if (!userAgent_.empty())
        Curl().EasySetopt(c, CURLOPT_USERAGENT, userAgent_.c_str());
    // One limit bounds both the whole transfer and the connect phase; zero or less keeps libcurl's
    // defaults.
    if (timeoutSeconds_ > 0) {
        Curl().EasySetopt(c, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds_));
        Curl().EasySetopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds_));
    }
    Curl().EasySetopt(c, CURLOPT_WRITEFUNCTION, &HttpClientCallbacks::Write);
    Curl().EasySetopt(c, CURLOPT_WRITEDATA, this);
    Curl().EasySetopt(c, CURLOPT_HEADERFUNCTION, &HttpClientCallbacks::Header);
    Curl().EasySetopt(c, CURLOPT_HEADERDATA, this);
    Curl().EasySetopt(c, CURLOPT_NOPROGRESS, 0L);
    Curl().EasySetopt(c, CURLOPT_XFERINFOFUNCTION, &HttpClientCallbacks::Progress);
    Curl().EasySetopt(c, CURLOPT_XFERINFODATA, this);
    Curl().EasySetopt(c, CURLOPT_PREREQFUNCTION, &HttpClientCallbacks::PreRequest);
    Curl().EasySetopt(c, CURLOPT_PREREQDATA, this);
    Curl().EasySetopt(c, CURLOPT_SOCKOPTFUNCTION, &HttpClientCallbacks::SockOpt);
    Curl().EasySetopt(c, CURLOPT_SOCKOPTDATA, this);
}

void THttpClient::ApplyCredentials() {
    CURL* c = static_cast<CURL*>(curl_);
    std::string cookieText; // libcurl keeps its own copy
    for (const auto& [name, value] : cookies_)
        cookieText += (cookieText.empty() ? "" : "; ") + name + "=" + value;
    if (!cookieText.empty())
        Curl().EasySetopt(c, CURLOPT_COOKIE, cookieText.c_str());
    if (basicAuth_) {
        Curl().EasySetopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        Curl().EasySetopt(c, CURLOPT_USERNAME, authUser_.c_str());
        Curl().EasySetopt(c, CURLOPT_PASSWORD, authPassword_.c_str());
    }
}

void THttpClient::ApplyProxy() {
    if (proxy_.Host.empty() || proxy_.Port <= 0)
        return;
    CURL* c = static_cast<CURL*>(curl_);
    const std::string proxyUrl = (proxy_.Mode == ProxyMode::Always ? "https://" : "http://") + proxy_.Host;
    Curl().EasySetopt(c, CURLOPT_PROXY, proxyUrl.c_str());
    Curl().EasySetopt(c, CURLOPT_PROXYPORT, static_cast<long>(proxy_.Port));
    if (!proxy_.User.empty()) {
        Curl().EasySetopt(c, CURLOPT_PROXYUSERNAME, proxy_.User.c_str());
        Curl().EasySetopt(c, CURLOPT_PROXYPASSWORD, proxy_.Password.c_str());
    }
    // Tunnel mode sends the request through a CONNECT tunnel to the proxy.
    if (proxy_.Mode == ProxyMode::Tunnel)
        Curl().EasySetopt(c, CURLOPT_HTTPPROXYTUNNEL, 1L);
}

void THttpClient::ApplyBody(bool post) {
    CURL* c = static_cast<CURL*>(curl_);
    if (headOnly_)
        Curl().EasySetopt(c, CURLOPT_NOBODY, 1L);
    if (!post)
        return;
    Curl().EasySetopt(c, CURLOPT_POST, 1L);
    // POSTFIELDS points into postData_ without copying, so it must not change until EasyPerform
    // returns; the explicit size lets zero bytes through.
    Curl().EasySetopt(c, CURLOPT_POSTFIELDS, postData_.c_str());
    Curl().EasySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postData_.size()));
}

void THttpClient::ThrowTransferError(int curlCode) const {
    const auto rc = static_cast<CURLcode>(curlCode);
    const std::string text = Curl().EasyStrerror(rc);
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
        throw ETransportError(TransportCode::Timeout, "Timeout");
    case CURLE_COULDNT_RESOLVE_HOST:
        throw ETransportError(TransportCode::HostNotFound, text);
    case CURLE_COULDNT_CONNECT:
        throw ETransportError(TransportCode::Refused, text);
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
        throw ETransportError(TransportCode::Firewall, text);
    case CURLE_PEER_FAILED_VERIFICATION:
        throw ETransportError(TransportCode::Certificate, text);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        throw ETransportError(TransportCode::Tls, text);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        throw ETransportError(TransportCode::Reset, text);
    // PreRequest and Progress both abort this way; connectionDied_ tells them apart.
    case CURLE_ABORTED_BY_CALLBACK:
        if (connectionDied_)
            throw ETransportError(TransportCode::Reset, "Connection closed without a reply");
        throw ETransportError(TransportCode::Interrupted, "Interrupted");
    case CURLE_WRITE_ERROR:
        // Also raised when OnBody refuses data; only tooLarge_ marks the size limit.
        throw std::runtime_error(tooLarge_ ? "Reply too large" : text);
    default:
        throw std::runtime_error(text);
    }
}

void THttpClient::TakeReply(std::string& location) {
    CURL* c = static_cast<CURL*>(curl_);
    long code = 0;
    Curl().EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &code);
    status_ = static_cast<int>(code);
    // libcurl reports a redirect target even with following off; an empty location ends Perform's
    // loop.
    if (code >= 300 && code < 400) {
        char* redirect = nullptr;
        Curl().EasyGetinfo(c, CURLINFO_REDIRECT_URL, &redirect);
        if (redirect)
            location = redirect;
    }
}

} // namespace korvane
