#pragma once
#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvane::demo {

// A fault served instead of (or before) the normal reply of one end point.
// Kinds: "http" (status, optional body; the default is an HTML page that is no XML), "stall" (seconds, then
// the normal reply), "garbled", "truncated", "badcrc" (a zipped reply with a wrong checksum), "error" (root
// "error" with code and message), "redirect" (302 to location), "close" (the connection, kept alive or not,
// is closed without a reply).
struct Fault {
    std::string EndPoint; // server method, "interface" or "version"
    std::string Kind;
    int Status = 500;
    std::string Body;
    double Seconds = 0;
    int Code = 0;
    std::string Message;
    std::string Location;
    int Skip = 0;   // requests that pass before the fault starts
    int Times = -1; // how often it fires; -1 always
    int Seen = 0;
};

// What the simulated server serves: the trader's login, the snapshot parts, closed trades,
// scripted message batches, document options and faults. Read from an XML scenario file
// (root "scenario"); every part the file leaves out keeps the built-in default:
//   <scenario>
//     <user login="demo" password="demo"/>
//     <options interface="true" version="true" zip-form="header|descriptor"
//              acknowledge-mode="disabled" mailbox-cookie="" seed="7"/>
//     <trader-version min="2007090600" current="2007090600" setup-path="http://..."/>
//     <snapshot> exch, users, settings, pairs, accounts, trades, orders (each replaces the
//                default part of its name; the pairs' rates then move with every poll) </snapshot>
//     <closed_trades> trade elements </closed_trades>
//     <batch poll="3"> message elements added to the third message poll </batch>
//     <fault endpoint="getHistory" kind="http" status="500" skip="0" times="2"/>
//     <requote times="1" points="3"/>   (the next market orders are re-quoted that many points away)
//     <quotes still="true"/>   (rates never move and polls carry no quote updates)
//     <files folder="/path" length="true"/>   (GET and HEAD "/files/<name>" serve that folder's
//                files, with "Content-Length" or, with length="false", chunked without it)
//   </scenario>
struct Scenario {
    std::string Login = "demo";
    std::string Password = "demo";
    bool ServeInterface = true; // "/vazudez/interface"; false answers 404
    bool ServeVersion = true;   // "/vazudez/version"
    bool ZipDescriptor = false; // zipped replies carry their sizes in a data descriptor
    std::string AcknowledgeMode = "disabled";
    std::string MailboxCookie; // "session-cookie" of the mailbox activation, when set
    unsigned Seed = 7;
    // The client version document ("/vazudez/trader-version"): "MINVER", "CURVER", "setup-path".
    std::string MinVersion = "2007090600";
    std::string CurrentVersion = "2007090600";
    // Empty: no "setup-path"; one starting with "/" is a path of this server.
    std::string SetupPath = "http://127.0.0.1/setup/KorvaneSetup.exe";
    std::shared_ptr<pugi::xml_document> Snapshot;     // root "snapshot": exch, users, settings, pairs, ...
    std::shared_ptr<pugi::xml_document> ClosedTrades; // root "closed_trades"
    std::map<int, std::shared_ptr<pugi::xml_document>> Batches; // poll number -> root "batch"
    std::vector<Fault> Faults;
    int Requotes = 0;        // market orders still to re-quote
    int RequotePoints = 3;   // how far a re-quote moves the rate, in points
    bool QuotesStill = false; // no rate moves and no poll carries a quote
    std::string FilesFolder; // served under "/files/"; empty: none
    bool FilesLength = true; // false: chunked replies without "Content-Length"

    static Scenario Default();
    // Throws std::runtime_error for an unreadable file.
    static Scenario Load(const std::string& path);
};

} // namespace korvane::demo
