#include "server/ZipReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace korvane {

namespace {

constexpr uint32_t LocalHeaderSignature = 0x04034B50;
constexpr uint32_t DataDescriptorSignature = 0x08074B50;
constexpr size_t LocalHeaderRest = 26;
// A reply never legitimately inflates beyond this; a larger stated size is refused.
constexpr uint32_t MaxInflatedSize = 512u * 1024u * 1024u;

uint32_t Read32(const std::string& s, size_t pos) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Read16(const std::string& s, size_t pos) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
    return uint16_t(p[0] | p[1] << 8);
}

// Raw deflate data is what follows a zlib header; inflating it raw is the same as putting
// 0x78 0x9C in front and inflating as zlib, minus the trailing checksum zlib would want.
// The output grows by what the data really inflates to, a step at a time, never by the size the
// header claims: a few bytes claiming hundreds of megabytes allocate nothing of the sort.
bool InflateRaw(const char* data, size_t size, uint32_t expected, std::string& out) {
    out.clear();
    if (expected > MaxInflatedSize)
        return false;
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = static_cast<uInt>(size);
    char step[64 * 1024];
    int rc = Z_OK;
    while (rc == Z_OK && out.size() < expected) {
        const auto room = static_cast<uInt>(std::min<size_t>(sizeof step, expected - out.size()));
        zs.next_out = reinterpret_cast<Bytef*>(step);
        zs.avail_out = room;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(step, room - zs.avail_out);
    }
    inflateEnd(&zs);
    return out.size() == expected;
}

} // namespace

uint32_t ZipCrc32(const std::string& text) {
    if (text.empty())
        return 0;
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

void UnzipSingleEntry(const std::string& reply, std::string& out) {
    out.clear();
    if (reply.size() <= 4 || Read32(reply, 0) != LocalHeaderSignature)
        return;
    if (reply.size() < 4 + LocalHeaderRest)
        return;
    uint32_t crc = Read32(reply, 14);
    uint32_t compressedSize = Read32(reply, 18);
    uint32_t uncompressedSize = Read32(reply, 22);
    const uint16_t nameLength = Read16(reply, 26);
    const uint16_t extraLength = Read16(reply, 28);
    const size_t dataStart = 30 + size_t(nameLength) + extraLength;
    if (dataStart > reply.size())
        return;
    const std::string name = reply.substr(30, nameLength);

    if (compressedSize == 0) {
        size_t found = std::string::npos;
        for (size_t offset = 0; offset < 4 && found == std::string::npos; ++offset)
            for (size_t pos = offset; pos + 4 <= reply.size(); pos += 4)
                if (pos >= dataStart && Read32(reply, pos) == DataDescriptorSignature) {
                    found = pos;
                    break;
                }
        if (found == std::string::npos || found + 16 > reply.size())
            return;
        crc = Read32(reply, found + 4);
        compressedSize = Read32(reply, found + 8);
        uncompressedSize = Read32(reply, found + 12);
    }

    std::string inflated;
    const size_t available = reply.size() - dataStart;
    const size_t take = compressedSize <= available ? compressedSize : available;
    if (compressedSize <= available && InflateRaw(reply.data() + dataStart, take, uncompressedSize, inflated))
        out = std::move(inflated);
    if (ZipCrc32(out) != crc)
        throw std::runtime_error("CRC Error in \"" + name + "\".");
}

} // namespace korvane
