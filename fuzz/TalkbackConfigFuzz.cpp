// The error-report configuration file: any bytes give settings or the defaults; none crashes.
#include "fuzz/FuzzSupport.h"
#include "server/ProxyServer.h"
#include "server/TalkBackService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    static TTalkBackService* service = [] {
        fuzz::Home();
        return new TTalkBackService(std::make_shared<TProxyServer>());
    }();
    service->LoadConfiguration(fuzz::WriteInput("talkback-client-configuration.xml", data, size));
    return 0;
}
