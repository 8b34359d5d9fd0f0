#pragma once
#include <stdexcept>
#include <string>

namespace korvane {

// Failures of server requests. The service's classification tells them apart by class:
// transport failures carry the client's error code, the others count as application errors.

// A transfer that did not complete: connection, TLS, time-out (301) or HTTP error status (151).
class ETransportError : public std::runtime_error {
public:
    ETransportError(int code, const std::string& message) : std::runtime_error(message), Code(code) {}
    int Code;
};

// A reply that is no usable XML ("Bad XML response").
class TXMLErrorException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reply whose root element is "error".
class TServerErrorException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No end point for a server method: "URL for X not found!".
class TURLNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Other client failures (a refused redirect, an oversized reply, anything unexpected) are
// plain std::runtime_error and so count as application errors.
// Transport error codes of our HTTP client, on the scale the service's classification uses.
namespace TransportCode {
constexpr int HttpStatus = 151;     // the server answered with an HTTP error status
constexpr int Timeout = 301;        // the client's time-out
constexpr int Firewall = 118;       // the proxy refused or could not be reached
constexpr int Certificate = 270;    // the server certificate was not trusted
constexpr int Tls = 271;            // any other TLS failure
constexpr int HostNotFound = 11001; // name lookup failed
constexpr int Refused = 10061;      // connection refused
constexpr int Reset = 10054;        // connection reset or closed while talking
constexpr int Interrupted = 604;    // the transfer was interrupted by Abort (never counted)
} // namespace TransportCode

} // namespace korvane
