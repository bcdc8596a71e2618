/*
 * Builds the whole file in memory; glbFile works out both chunk sizes first, because the header
 * states the total length ahead of the chunks.
 */
#include "glb_file.h"

#include <cstdint>

namespace {

const uint32_t GLB_MAGIC = 0x46546C67;  // "glTF"
const uint32_t GLB_VERSION = 2;
const uint32_t CHUNK_JSON = 0x4E4F534A;  // "JSON"
const uint32_t CHUNK_BIN = 0x004E4942;   // "BIN\0"

// The format is little-endian whatever the machine.
void putWord(std::string& out, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((word >> shift) & 0xFF);
}

void putChunk(std::string& out, uint32_t type, const std::string& data, char padding) {
    // Rounds up to a multiple of 4: 5 bytes of data give 8, so three padding bytes follow, and the
    // stored length counts them.
    const size_t padded = (data.size() + 3) / 4 * 4;
    putWord(out, static_cast<uint32_t>(padded));
    putWord(out, type);
    out += data;
    out.append(padded - data.size(), padding);
}

}  // namespace

std::string glbFile(const std::string& json, const std::string& binary) {
    const size_t jsonChunk = 8 + (json.size() + 3) / 4 * 4;
    // An empty buffer gets no chunk at all, so not even its 8 bytes of type and length count.
    const size_t binChunk = binary.empty() ? 0 : 8 + (binary.size() + 3) / 4 * 4;
    std::string out;
    out.reserve(12 + jsonChunk + binChunk);
    putWord(out, GLB_MAGIC);
    putWord(out, GLB_VERSION);
    putWord(out, static_cast<uint32_t>(12 + jsonChunk + binChunk));
    putChunk(out, CHUNK_JSON, json, ' ');
    if (!binary.empty()) putChunk(out, CHUNK_BIN, binary, '\0');
    return out;
}
