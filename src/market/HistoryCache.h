#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace korvane {

class TDataHolder;

// The history cache: one file per instrument and interval in the history cache folder, shared by
// both sides, holding the history elements of the last load as the server sent them, without
// the candle still forming. It lets the next load ask only for the missing tail. Main thread.

// HistoryCacheFolder() + id + "_" + code + ".xml".
std::string HistoryCacheFileName(int32_t instrumentId, int32_t intervalCode);

// The file's text for the holder: the root's start tag, one line per kept item (the newest
// "CndlPodval" items with a source element, the last item left out), the end tag.
std::string HolderCacheText(const TDataHolder& holder);

// Writes the holder's cache file atomically; a failure is logged and otherwise ignored.
void SaveHolderCache(const TDataHolder& holder);

// The cache file as a document; nullptr when it is missing or no readable XML.
std::unique_ptr<pugi::xml_document> LoadHistoryCache(const std::string& fileName);

// The "CndlPodval" option (history length); its default before the options exist.
int HistoryLength();

} // namespace korvane
