#include "market/HistoryCache.h"

#include "core/DetailedLog.h"
#include "core/GlobalVar.h"
#include "core/XMLFile.h"
#include "market/DataHolder.h"
#include "platform/FileStamp.h"
#include "settings/ProgramOptions.h"

#include <algorithm>
#include <sstream>

namespace korvane {

namespace {

constexpr int DefaultHistoryLength = 1024;

} // namespace

std::string HistoryCacheFileName(int32_t instrumentId, int32_t intervalCode) {
    return HistoryCacheFolder() + std::to_string(instrumentId) + "_" + std::to_string(intervalCode) + ".xml";
}

int HistoryLength() {
    TProgramOptions* options = ProgramOptions();
    return options ? options->GetIntDef("CndlPodval", DefaultHistoryLength) : DefaultHistoryLength;
}

std::string HolderCacheText(const TDataHolder& holder) {
    const std::string id = std::to_string(holder.InstrumentId());
    std::ostringstream out;
    if (holder.IsTicks())
        out << "<TicksList symbol=\"" << id << "\">\n";
    else
        out << "<Candles interval=\"" << holder.IntervalCode() << "\" symbol=\"" << id << "\">\n";
    // The last item is still forming: it is never written.
    const int first = std::max(0, holder.Count() - HistoryLength());
    for (int i = first; i < holder.Count() - 1; ++i)
        if (const pugi::xml_node source = holder.SourceOf(i)) {
            source.print(out, "", pugi::format_raw);
            out << '\n';
        }
    out << (holder.IsTicks() ? "</TicksList >\n" : "</Candles>\n");
    return out.str();
}

void SaveHolderCache(const TDataHolder& holder) {
    const std::string fileName = holder.GetCacheFileName();
    // A cache that cannot be written only makes the next load longer.
    if (!WriteFileAtomic(fileName, HolderCacheText(holder)))
        WriteLog("SaveHolderCache: cannot write " + fileName, LogName::ClientInternalError, LogLevel::Error,
                 Now());
}

std::unique_ptr<pugi::xml_document> LoadHistoryCache(const std::string& fileName) {
    auto doc = std::make_unique<pugi::xml_document>();
    std::string error;
    if (!LoadXMLFile(fileName, *doc, &error) || !doc->document_element())
        return nullptr;
    return doc;
}

} // namespace korvane
