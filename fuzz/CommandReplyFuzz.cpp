// Replies of the server requests: plain or zipped XML, an "error" reply or garbage, read by each
// request's own reply step. The first byte picks the request; a reply either reads or raises.
#include "fuzz/FuzzSupport.h"
#include "server/ChartCommands.h"
#include "server/MessagingService.h"
#include "server/Services.h"
#include "server/SessionCommands.h"

#include <exception>
#include <memory>

namespace {

using namespace korvane;

std::shared_ptr<TKOCommand> Make(uint8_t pick, const std::shared_ptr<TProxyServer>& proxy,
                                 TService* service) {
    const std::string url = "http://127.0.0.1:1/x";
    switch (pick % 10) {
    case 0:
        return std::make_shared<TGetVersionCommand>(proxy, 10, service, url);
    case 1:
        return std::make_shared<TGetInterfaceCommand>(proxy, 10, service, url);
    case 2:
        return std::make_shared<TLoginCommand>(proxy, 10, nullptr, service);
    case 3:
        return std::make_shared<TLoginToReportCommand>(proxy, 10, nullptr, service);
    case 4:
        return std::make_shared<TGetTraderVersionCommand>(proxy, 10, service, url);
    case 5:
        return std::make_shared<TActivateMailBoxCommand>(proxy, nullptr, service);
    case 6:
        return std::make_shared<TGetMessagesCommand>(proxy, nullptr, service);
    case 7:
        return std::make_shared<TGetHistoryCommand>(proxy, 10, nullptr, service);
    case 8:
        return std::make_shared<TGetClosedPositionsCommand>(proxy, 10, nullptr, service);
    default:
        return std::make_shared<TGetDataCommand>(proxy, 10, nullptr, service);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Home();
    if (size == 0)
        return 0;
    static const auto proxy = std::make_shared<TProxyServer>();
    static TUtilsService service(proxy);
    const auto command = Make(data[0], proxy, &service);
    command->Result()->Reply = fuzz::Text(data + 1, size - 1);
    command->Result()->Status = crsSucceeded;
    try {
        command->ParseResponse();
    } catch (const std::exception&) {
        // A reply that does not read is reported by exception.
    }
    return 0;
}
