// The activity-log days, the upload form and reply, and uploads to the simulated help desk.
#include "services/ActivityLogUpload.h"

#include "core/ZipArchive.h"
#include "support/DemoServerFixture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvane;
using namespace korvane::test;

// Only regular files named "activity" plus eight digits plus ".log" count. The .zip file, the
// seven-digit name, the unrelated file and the directory are all skipped. Days come back sorted,
// with the date written with dashes.
TEST(ActivityLogUpload, DaysAreTheLogFilesByName) {
    const std::string dir = MakeTempDir();
    for (const char* name : {"activity20070906.log", "activity20070905.log", "activity20070905.log.zip",
                             "activity2007090.log", "notes.txt"})
        WriteFile(dir + name, "x");
    std::filesystem::create_directory(dir + "activity20070907.log");
    const auto days = ListLogDays(dir);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].Date, "2007-09-05");
    EXPECT_EQ(days[1].Date, "2007-09-06");
    EXPECT_EQ(days[1].Path, dir + "activity20070906.log");
    // A directory that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ListLogDays(dir + "missing/").empty());
}

// A ticket id is digits only and must fit in a signed 64-bit integer: the largest value passes and
// one above it fails. Leading zeros are allowed, but a sign or a space is not.
TEST(ActivityLogUpload, TicketIdsAreNaturalNumbers) {
    for (const char* good : {"1", "0042", "9223372036854775807"})
        EXPECT_TRUE(IsTicketId(good)) << good;
    for (const char* bad : {"", "12a", "-5", " 1", "9223372036854775808", "99999999999999999999"})
        EXPECT_FALSE(IsTicketId(bad)) << bad;
}

TEST(ActivityLogUpload, FormFieldsInOrder) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The fixed fields always come in this order with the given user name. A ticket id, when
    // given, is appended as the last field.
    EXPECT_EQ(UploadFormFields("demo", ""), (Fields{{"action", "create"}, {"_action", "submit"}, {"_mode", "view"},
                                                   {"_state", "normal"}, {"username", "demo"}, {"emailAddress", ""}}));
    EXPECT_EQ(UploadFormFields("demo", "17").back(), (std::pair<std::string, std::string>{"ticketId", "17"}));
    // The quote in the file name and the CR LF in the field value are dropped from the body. The
    // file part comes first, and the closing boundary ends with two dashes.
    const std::string body = MultipartBody("B", "a\".zip", "PK", {{"username", "x\r\ny"}});
    EXPECT_EQ(body, "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.zip\"\r\n"
                    "Content-Type: application/octet-stream\r\n\r\nPK\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"username\"\r\n\r\nxy\r\n--B--\r\n");
}

// Status code 0 gives an empty error. Any other code gives the message text. A root other than
// result is reported by its name. Whitespace around the XML is accepted.
TEST(ActivityLogUpload, Replies) {
    const struct {
        const char* Body;
        const char* Error;
    } cases[] = {
        {" <result><status code='0'/></result>\n", ""},
        {"<result><status code='3'/><messages><message>Busy</message></messages></result>", "Busy"},
        {"<ok/>", "Wrong DocumentElement node name: ok"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UploadReplyError(c.Body), c.Error) << c.Body;
    // XML that does not parse gives text that starts with "Bad response." and CR LF, followed by
    // further detail.
    EXPECT_EQ(UploadReplyError("<result").rfind("Bad response.\r\n", 0), 0u);
}

TEST(ActivityLogUpload, PacksTheLogAndLeavesNothingBeside) {
    const std::string dir = MakeTempDir();
    const std::string log = dir + "activity20070906.log";
    // The log holds a zero byte, so its length is given explicitly, and the round trip must keep
    // it.
    WriteFile(log, std::string("enciphered\0bytes", 16));
    const TUploadFile file = PackLogFile(log);
    EXPECT_EQ(file.Name, "activity20070906.log.zip");
    TZipArchiveReader reader;
    ASSERT_TRUE(reader.OpenMemory(file.Bytes));
    EXPECT_EQ(reader.MemberNames(), std::vector<std::string>{"activity20070906.log"});
    std::string data;
    ASSERT_TRUE(reader.ExtractMember("activity20070906.log", data));
    EXPECT_EQ(data, std::string("enciphered\0bytes", 16));
    // Only the log remains in the directory, so packing leaves no zip file on disk.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST(ActivityLogUpload, ToTheSimulatedHelpDesk) {
    TDemoServer server;
    const std::string dir = MakeTempDir();
    WriteFile(dir + "activity20070906.log", "log bytes");
    // A named user with a ticket is accepted. The upload goes out as a POST with the client's
    // agent string.
    const TUploadOutcome ok = UploadActivityLog(server.BaseUrl() + "/helpdesk/doUploadActivityLog",
                                                dir + "activity20070906.log", "demo", "17", nullptr);
    EXPECT_TRUE(ok.Ok) << ok.Failure;
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Method, "POST");
    EXPECT_EQ(requests.back().Agent, "Korvane_2007090600");

    // With no user name the help desk refuses. The failure text starts with the refusal message
    // and then the HTTP status line of the reply.
    const TUploadOutcome refused = UploadActivityLog(server.BaseUrl() + "/helpdesk/doUploadActivityLog",
                                                     dir + "activity20070906.log", "", "", nullptr);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.Failure.rfind("Submission failed! \r\nNo user name.\r\nHTTP/1.1 200", 0), 0u) << refused.Failure;
}
