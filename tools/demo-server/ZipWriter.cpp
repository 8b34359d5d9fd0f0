/*
 * Builds a whole one-entry ZIP archive in memory. The data is raw-deflated with zlib and its
 * CRC-32 is taken over the uncompressed bytes. Then come, in order, the local file header, the
 * compressed bytes, an optional data descriptor, one central directory record and the
 * end-of-central-directory record. Put16 and Put32 write every multi-byte field little-endian, and
 * the flags chosen for the local header are repeated in the central record.
 */
#include "ZipWriter.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace korvane::demo {

namespace {

// Low byte first, so 0x0201 is written as the bytes 0x01 then 0x02.
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Negative window bits make zlib emit raw deflate with no zlib header or trailer, which is the
// stream ZIP method 8 expects.
std::string DeflateRaw(const std::string& data) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // Sizing the buffer to deflateBound lets the single Z_FINISH call finish the stream; the
    // buffer is then trimmed to total_out.
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

} // namespace

std::string ZipSingleEntry(const std::string& name, const std::string& data, bool descriptor, bool badCrc) {
    const std::string packed = DeflateRaw(data);
    uint32_t crc = static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    // XOR with a nonzero constant always changes the value, so the stored checksum never matches
    // the data; the altered value goes into the descriptor or header and into the central record
    // alike.
    if (badCrc)
        crc ^= 0xA5A5A5A5u;
    std::string out;
    Put32(out, 0x04034B50);
    Put16(out, 20);                      // version needed
    Put16(out, descriptor ? 0x0008 : 0); // flags: sizes in the data descriptor
    Put16(out, 8);                       // deflate
    Put16(out, 0);                       // time
    Put16(out, 0x21);                    // date 1980-01-01
    // With a descriptor, checksum and sizes are zero here and are written after the data instead.
    Put32(out, descriptor ? 0 : crc);
    Put32(out, descriptor ? 0 : static_cast<uint32_t>(packed.size()));
    Put32(out, descriptor ? 0 : static_cast<uint32_t>(data.size()));
    Put16(out, static_cast<uint16_t>(name.size()));
    Put16(out, 0);
    out += name;
    out += packed;
    if (descriptor) {
        Put32(out, 0x08074B50);
        Put32(out, crc);
        Put32(out, static_cast<uint32_t>(packed.size()));
        Put32(out, static_cast<uint32_t>(data.size()));
    }
    // Central directory, so that ordinary ZIP tools read the reply too.
    const uint32_t centralStart = static_cast<uint32_t>(out.size());
    // The central record repeats method, flags, checksum and sizes; its final field, the local
    // header offset, is 0 because the only entry starts at byte 0.
    Put32(out, 0x02014B50);
    Put16(out, 20);
    Put16(out, 20);
    Put16(out, descriptor ? 0x0008 : 0);
    Put16(out, 8);
    Put16(out, 0);
    Put16(out, 0x21);
    Put32(out, crc);
    Put32(out, static_cast<uint32_t>(packed.size()));
    Put32(out, static_cast<uint32_t>(data.size()));
    Put16(out, static_cast<uint16_t>(name.size()));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    out += name;
    const uint32_t centralSize = static_cast<uint32_t>(out.size()) - centralStart;
    // End record: both disk numbers 0, one entry on this disk and one in total, then the
    // directory's size and start offset, and no comment.
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, centralSize);
    Put32(out, centralStart);
    Put16(out, 0);
    return out;
}

} // namespace korvane::demo
