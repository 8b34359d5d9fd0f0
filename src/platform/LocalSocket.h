#pragma once
#include <memory>
#include <string>

#include <sys/un.h>

class QSocketNotifier;

namespace korvane {

// What the local-socket servers of this user share (the single-instance handshake, the quote
// server). Any thread, except RetireNotifier (the notifier's thread).

// The address of a socket file; false when the path is too long for one.
bool LocalAddress(const std::string& path, sockaddr_un& address);
// The user id of the process at the other end of a connected local socket; -1 when unknown.
long PeerUserId(int fd);
// True for a folder (not a link) of this user that nobody else may enter (mode 0700 or stricter).
bool FolderOfThisUserOnly(const std::string& folder);
// Disables a notifier whose descriptor is about to close; it is deleted once the signal that may
// be running it has returned.
void RetireNotifier(std::unique_ptr<QSocketNotifier> notifier);

} // namespace korvane
