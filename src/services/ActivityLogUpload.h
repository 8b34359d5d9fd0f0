#pragma once
#include <string>
#include <vector>

namespace korvane {

class TProxyServer;

// One day of the activity log: its date ("2007-09-06") and file.
struct TLogDay {
    std::string Date;
    std::string Path;
};

// The days of the log files ("activity" + yyyymmdd + ".log") in a folder, oldest first; none
// when the folder is missing.
std::vector<TLogDay> ListLogDays(const std::string& folder);

// A support ticket number: digits only, within 64 bits; empty is no ticket.
bool IsTicketId(const std::string& text);

// The upload's form fields in the order they are sent; "ticketId" only with a ticket.
std::vector<std::pair<std::string, std::string>> UploadFormFields(const std::string& user,
                                                                  const std::string& ticketId);

// A multipart/form-data body: the file variable "file" first, then the fields.
std::string MultipartBody(const std::string& boundary, const std::string& fileName, const std::string& fileBytes,
                          const std::vector<std::pair<std::string, std::string>>& fields);

// Reads the help desk's reply: empty when it reports success, else the reason.
std::string UploadReplyError(const std::string& body);

// The file sent for a log: a ZIP holding the log under its own name, named like it + ".zip";
// the plain log when packing fails. Nothing is written beside the log.
struct TUploadFile {
    std::string Name;
    std::string Bytes;
};
TUploadFile PackLogFile(const std::string& logPath);

struct TUploadOutcome {
    bool Ok = false;
    std::string Failure; // the text of the failure box
};

// Posts one log to the address (redirects to the same host post again); blocks.
TUploadOutcome UploadActivityLog(const std::string& url, const std::string& logPath, const std::string& user,
                                 const std::string& ticketId, const TProxyServer* proxy);

} // namespace korvane
