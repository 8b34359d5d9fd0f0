#pragma once
#include "server/CommandResult.h"
#include "server/KOCommand.h"
#include "server/Services.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

// How often and with what the failures of one category are reported.
struct TTalkbackCategorySetting {
    int Frequency = 100; // percent of failures reported; 0 never, 100 always
    bool IncludeResponseBody = true;
    bool IncludeResponseMessage = true;
};

// The error-report service "dev.talkback": when the session hears of a failed request, it
// samples by the failure's category, describes client, request and reply in a small XML
// document and posts it as "doTalkbackSubmission". The settings per category come from
// "talkback-client-configuration.xml" (or its "-DEFAULT" sibling) in the program folder, read
// once at construction. Report runs on the main thread; the post runs in its own request
// thread and only logs how it went.
class TTalkBackService : public TCallBackService {
public:
    static constexpr int Categories = 4; // SOCKET, HTTP, APPLICATION-PROTOCOL, APPLICATION
    static constexpr std::size_t ReplyLimit = 250;

    explicit TTalkBackService(std::shared_ptr<TProxyServer> proxy);
    // Ends the submissions still under way and waits for their threads, which use this service.
    ~TTalkBackService() override;

    void SetEnabled(bool on) { enabled_ = on; }
    bool IsEnabled() const { return enabled_; }
    const TTalkbackCategorySetting& Setting(int category) const { return settings_.at(category); }
    // Reads a configuration file; any failure puts the defaults back for all categories.
    void LoadConfiguration(const std::string& fileName);

    // Takes the failure the next BuildReport describes.
    void Keep(int category, const std::string& login, const TKOCommandResult& result, TService* service);
    void Report(int category, const std::string& login, const TKOCommandResult& result, TService* service);
    // Whether a failure of the category is reported this time; names the category and hands out
    // its include flags either way.
    bool ShouldReport(int category, std::string& name, bool& includeBody, bool& includeMessage) const;
    // The report text without the declaration line; empty when the category is not reported.
    std::string BuildReport();

    // Draws the sample for frequencies between 0 and 100 (1..100 uniformly; tests fix it).
    std::function<int()> Random;

private:
    bool enabled_ = true;
    std::string login_;
    std::shared_ptr<TKOCommandResult> result_;
    int category_ = 0;
    TService* reporting_ = nullptr;
    std::array<TTalkbackCategorySetting, Categories> settings_{};
};

} // namespace korvane
