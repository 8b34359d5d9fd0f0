// What a client of the quote server sends over its local socket: split into lines and parsed.
#include "fuzz/FuzzSupport.h"
#include "platform/DdeProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    TDdeLineBuffer buffer;
    // Two reads, split in the middle, as the socket may deliver them.
    buffer.Append(reinterpret_cast<const char*>(data), size / 2);
    buffer.Append(reinterpret_cast<const char*>(data) + size / 2, size - size / 2);
    while (const std::optional<std::string> line = buffer.Next()) {
        const std::optional<TDdeMessage> message = ParseDdeLine(*line);
        if (!message)
            continue;
        // A parsed message survives being written again.
        const std::string again = DdeLine(message->Verb, message->Fields);
        const std::optional<TDdeMessage> reparsed = ParseDdeLine(again.substr(0, again.size() - 1));
        if (!reparsed || reparsed->Verb != message->Verb || reparsed->Fields.size() != message->Fields.size())
            __builtin_trap();
    }
    return 0;
}
