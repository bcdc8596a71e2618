#include "png_file.h"

#include <spng.h>
#include <zlib.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <vector>

#include "image_file.h"
#include "netpbm.h"

namespace {

const int PNG_LEVEL = 3;
const int PNG_MEM_LEVEL = 4;

// Where the encoder's bytes gather before they go to the file in one write:
// a frame's PNG is tens of kilobytes. Kept per thread from one frame to the
// next, as netpbm.cpp keeps its blocks, so that no frame pays page faults.
std::vector<unsigned char>& encoded() {
    static thread_local std::vector<unsigned char> kept;
    return kept;
}

std::vector<unsigned char>& rgbRow(size_t bytes) {
    static thread_local std::vector<unsigned char> kept;
    if (kept.size() < bytes) kept.resize(bytes);
    return kept;
}

int gather(spng_ctx*, void* user, void* bytes, size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(user);
    const auto* from = static_cast<const unsigned char*>(bytes);
    out->insert(out->end(), from, from + length);
    return 0;
}

struct FreeContext {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

}  // namespace

bool encodePNG(const unsigned char* bgra, int width, int height, std::vector<unsigned char>& out) {
    std::unique_ptr<spng_ctx, FreeContext> context(spng_ctx_new(SPNG_CTX_ENCODER));
    spng_ctx* png = context.get();
    if (!png) return false;
    spng_ihdr header = {};
    header.width = static_cast<uint32_t>(width);
    header.height = static_cast<uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    if (spng_set_png_stream(png, gather, &out) || spng_set_ihdr(png, &header) ||
        spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, PNG_LEVEL) ||
        spng_set_option(png, SPNG_IMG_MEM_LEVEL, PNG_MEM_LEVEL) ||
        spng_set_option(png, SPNG_IMG_COMPRESSION_STRATEGY, Z_DEFAULT_STRATEGY) ||
        spng_set_option(png, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE) ||
        spng_encode_image(png, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE))
        return false;
    const size_t columns = static_cast<size_t>(width);
    std::vector<unsigned char>& row = rgbRow(3 * columns);
    // The buffer holds the bottom row first; the file wants the top row first.
    for (int r = height - 1; r >= 0; r--) {
        bgraToRgb(bgra + static_cast<size_t>(r) * columns * 4, columns, row.data());
        const int status = spng_encode_row(png, row.data(), 3 * columns);
        if (status != 0 && !(status == SPNG_EOI && r == 0)) return false;
    }
    return true;
}

bool writePNG(const char* filename, const unsigned char* bgra, int width, int height, std::string* warning,
              const std::function<void()>& pixelsRead, FileDigest* digest) {
    ImageFile file(filename, warning, digest);
    if (!file.isOpen()) {
        if (pixelsRead) pixelsRead();
        return file.refuse();
    }
    std::vector<unsigned char>& out = encoded();
    out.clear();
    // A PNG has at least one row and one column.
    const bool drawable = width > 0 && height > 0;
    const bool encodedWhole = drawable && encodePNG(bgra, width, height, out);
    if (pixelsRead) pixelsRead();
    if (!encodedWhole) return file.abandon(drawable ? ENOMEM : EINVAL);
    file.write(out.data(), out.size());
    return file.commit();
}
