#pragma once
#include "core/Semaphores.h"
#include "core/StringContainer.h"
#include "server/CommandResult.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace korvane {

class TTradingSession;

// Whether the snapshot carried exchange data; nothing else of "exch" is kept.
class TExchContainer {
public:
    void OpenFromXML(const pugi::xml_node&) { received_ = true; }
    bool Received() const { return received_; }

private:
    bool received_ = false;
};
TExchContainer& ExchContainer();
void CreateExchContainer();

// The server-messages store: one text holder the message windows share.
class TMessagesContainer {
public:
    TStringContainer& Messages() { return messages_; }

private:
    TStringContainer messages_;
};
TMessagesContainer& MessagesContainer();
void CreateMessagesContainer();

// Turns the login snapshot (root "all") into the contents of the data containers, in a fixed
// order: accounts emptied, exchange data, users, settings, instruments, accounts, dealing and
// reference rates, then every "trades" and "orders" part; then the order links, the open
// positions and the accounts are recalculated. Start runs in the loading thread and returns
// after the snapshot was handled on the main thread; the failure flag then tells whether the
// login may go on, and FailureText says why not. Also writes and reads "Offline.xml".
class TReciverManager {
public:
    TReciverManager();

    // Resets the server clock, asks the session for the snapshot (in this thread) and returns
    // once the main thread has handled it.
    void Start(TTradingSession& session);
    // The snapshot request's result; main thread.
    void OnSnapshot(const TKOCommandResultPtr& result);
    // The instruments and rates of an off-line file's root; never throws.
    void LoadPairs(const pugi::xml_node& root);
    // Writes ProgramFolder + "Offline.xml"; false when it could not be written.
    bool SaveOfflineSnapshot() const;

    bool Failed() const { return failed_.GetValue(); }
    std::string FailureText() const;
    const std::string& LastSysdate() const { return lastSysdate_; }
    int64_t LastMessageId() const { return lastMessageId_; }
    int64_t LastBroadcastId() const { return lastBroadcastId_; }

private:
    void Fail(const std::string& why);
    void Load(const pugi::xml_node& root);
    void Finish();

    std::string lastSysdate_;
    TBoolValSemaphore failed_;
    mutable std::mutex failureLock_;
    std::string failureText_;
    int64_t lastMessageId_ = 0;
    int64_t lastBroadcastId_ = 0;
};

TReciverManager& ReciverManager();
// Start-up: the receiver, with the server clock at the local time.
void CreateReciverManager();

} // namespace korvane
