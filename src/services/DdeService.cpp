#include "services/DdeService.h"

#include "core/MainThread.h"
#include "services/DdeSources.h"
#include "services/DdeThread.h"

#include <memory>

namespace korvane {

namespace {

struct TDdeService {
    std::unique_ptr<TDdeThread> Thread;
    // Shared with the thread's requests for sources, which may still wait on the main thread when
    // the service goes.
    std::shared_ptr<TDdeSources> Sources;
};

TDdeService& Service() {
    static TDdeService service;
    return service;
}

} // namespace

void CreateDdeThread(const std::string& folder) {
    if (Service().Thread)
        return;
    auto sources = std::make_shared<std::weak_ptr<TDdeSources>>();
    Service().Thread = std::make_unique<TDdeThread>(folder, [sources](const std::string& topic,
                                                                      const std::string& item) {
        PostToMainThread([weak = *sources, topic, item] {
            if (const auto live = weak.lock())
                live->Start(topic, item);
        });
    });
    Service().Sources = std::make_shared<TDdeSources>(*Service().Thread);
    *sources = Service().Sources;
    Service().Thread->start();
}

void FreeDdeThread() {
    Service().Thread.reset(); // stopped first: nothing asks for sources any more
    Service().Sources.reset();
}

TDdeThread* DdeThread() {
    return Service().Thread.get();
}

TDdeSources* DdeSources() {
    return Service().Sources.get();
}

} // namespace korvane
