#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace korvane {

// A holder that a data container or window owns on behalf of the server requests it starts:
// a text, a number, a reference (the XML node of a reply) under its own lock, a second lock,
// three owner callbacks and two flags. The owner registers the callbacks; the request layer
// that fills the container calls OnData on success and OnError on failure, on the main
// thread. The reference may be set and taken from any thread.
class TStringContainer {
public:
    using Callback = std::function<void(TStringContainer& sender)>;

    TStringContainer() = default;
    TStringContainer(const TStringContainer&) = delete;
    TStringContainer& operator=(const TStringContainer&) = delete;

    std::string Text;
    int32_t Number = 0;
    Callback OnError;
    Callback OnData;
    Callback OnExtra;
    bool FirstFlag = false;
    bool SecondFlag = false;
    std::mutex SecondLock;

    // A copy of the reference (null on a fresh container); the copy holds its own count.
    void GetInterface(std::shared_ptr<void>& out) const;
    void SetInterface(std::shared_ptr<void> reference);

private:
    mutable std::mutex referenceLock_;
    std::shared_ptr<void> reference_;
};

} // namespace korvane
