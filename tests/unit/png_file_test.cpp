#include <gtest/gtest.h>
#include <spng.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "file_digest.h"
#include "netpbm.h"
#include "png_file.h"
#include "scratch_files.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Picture {
    const char* name;
    int width, height;
    Bytes bgra;  // bottom row first: blue, green, red, unused
};

// Rows and columns that differ everywhere, so that a row out of place, a
// channel swapped or the unused byte let through shows.
Picture patterned(const char* name, int width, int height) {
    Picture picture = {name, width, height, {}};
    for (int i = 0; i < width * height * 4; i++) picture.bgra.push_back((i * 37 + i / (4 * width) * 11) % 256);
    return picture;
}

// A frame as the scene draws one: a flat background with a block of another
// colour, the kind of picture that compresses to a few hundredth.
Picture flat(const char* name, int width, int height) {
    Picture picture = {name, width, height, Bytes(static_cast<size_t>(width) * height * 4)};
    for (int r = 0; r < height; r++)
        for (int c = 0; c < width; c++) {
            unsigned char* p = &picture.bgra[(static_cast<size_t>(r) * width + c) * 4];
            const bool block = r > height / 3 && r < height / 2 && c > width / 4 && c < width / 2;
            p[0] = block ? 255 : 230, p[1] = block ? 255 : 180, p[2] = block ? 255 : 179, p[3] = 255;
        }
    return picture;
}

// The raw PPM's pixels for the same picture: red, green, blue, top row first.
Bytes ppmPixels(const Picture& picture, const scratch::Directory& dir) {
    const std::string path = dir.file("reference.ppm");
    EXPECT_TRUE(writePPM(path.c_str(), picture.bgra.data(), picture.width, picture.height, true));
    const std::string file = scratch::readFile(path);
    const size_t pixels = static_cast<size_t>(picture.width) * picture.height * 3;
    return Bytes(file.end() - static_cast<long>(pixels), file.end());
}

struct Decoded {
    int width = 0, height = 0, bitDepth = 0, colourType = 0;
    Bytes rgb;
};

// The file decoded by libspng as any reader would: its header, and its
// pixels as stored (8-bit RGB: red, green, blue, top row first).
Decoded decode(const std::string& path) {
    const std::string file = scratch::readFile(path);
    Decoded decoded;
    spng_ctx* png = spng_ctx_new(0);
    spng_set_png_buffer(png, file.data(), file.size());
    spng_ihdr header;
    size_t size = 0;
    if (spng_get_ihdr(png, &header) == 0 && spng_decoded_image_size(png, SPNG_FMT_PNG, &size) == 0) {
        decoded.width = static_cast<int>(header.width);
        decoded.height = static_cast<int>(header.height);
        decoded.bitDepth = header.bit_depth;
        decoded.colourType = header.color_type;
        decoded.rgb.resize(size);
        if (spng_decode_image(png, decoded.rgb.data(), size, SPNG_FMT_PNG, 0) != 0) decoded.rgb.clear();
    }
    spng_ctx_free(png);
    return decoded;
}

TEST(PngFile, DecodesToExactlyTheRawPpmsPixels) {
    const Picture pictures[] = {
        patterned("1x1", 1, 1),
        patterned("3x2", 3, 2),
        patterned("odd width 13x5", 13, 5),
        patterned("large 701x521", 701, 521),
        flat("a flat frame 640x480", 640, 480),
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        scratch::Directory dir;
        const std::string path = dir.file("frame000.png");
        ASSERT_TRUE(writePNG(path.c_str(), picture.bgra.data(), picture.width, picture.height));
        const Decoded decoded = decode(path);
        EXPECT_EQ(decoded.width, picture.width);
        EXPECT_EQ(decoded.height, picture.height);
        EXPECT_EQ(decoded.bitDepth, 8);
        EXPECT_EQ(decoded.colourType, SPNG_COLOR_TYPE_TRUECOLOR);
        EXPECT_TRUE(decoded.rgb == ppmPixels(picture, dir)) << "the decoded pixels differ from the PPM's";
    }
}

TEST(PngFile, AFlatFrameTakesAFewHundredthOfThePpmsBytes) {
    const Picture picture = flat("640x480", 640, 480);
    scratch::Directory dir;
    ASSERT_TRUE(writePNG(dir.file("frame.png").c_str(), picture.bgra.data(), 640, 480));
    struct stat st;
    ASSERT_EQ(stat(dir.file("frame.png").c_str(), &st), 0);
    EXPECT_LT(st.st_size, 640 * 480 * 3 / 100);
}

// The digest is of the bytes in the file, whichever way it was replaced.
TEST(PngFile, TheDigestIsThatOfTheFilesBytes) {
    const Picture picture = patterned("31x17", 31, 17);
    scratch::Directory dir;
    const std::string path = dir.file("frame.png");
    scratch::writeFile(path, "an older, longer file that the new one replaces");
    FileDigest digest;
    digest.add("left from before", 16);  // the writer starts the digest afresh
    ASSERT_TRUE(writePNG(path.c_str(), picture.bgra.data(), picture.width, picture.height, nullptr, {}, &digest));
    const std::string bytes = scratch::readFile(path);
    FileDigest expected;
    expected.add(bytes.data(), bytes.size());
    EXPECT_EQ(digest.size(), static_cast<long long>(bytes.size()));
    EXPECT_EQ(digest.sha256(), expected.sha256());
}

// As the PPM writer fails, so does this one: the same warnings and errno,
// the buffer given back once, and what stood at the name left as it was.
TEST(PngFile, FailuresLeaveWhatStoodThereAndSayWhy) {
    const Picture picture = patterned("8x8", 8, 8);
    scratch::Directory dir;
    scratch::writeFile(dir.file("kept.png"), "kept");
    ASSERT_EQ(mkfifo(dir.file("fifo.png").c_str(), 0644), 0);
    const struct {
        const char* what;
        std::string path;
        int width, height;
        const char* warning;
        int error;
    } cases[] = {
        {"a missing directory", dir.file("missing/frame.png"), 8, 8, "WARNING: Can't open output file %s\n", ENOENT},
        {"a directory at the name", dir.path(), 8, 8, "WARNING: Can't open output file %s\n", EISDIR},
        {"a FIFO at the name", dir.file("fifo.png"), 8, 8, "WARNING: Can't open output file %s\n", 0},
        {"no rows", dir.file("kept.png"), 8, 0, "WARNING: Can't write output file %s\n", EINVAL},
        {"no columns", dir.file("kept.png"), 0, 8, "WARNING: Can't write output file %s\n", EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string warning;
        int calls = 0;
        errno = 12345;
        EXPECT_FALSE(writePNG(
            c.path.c_str(), picture.bgra.data(), c.width, c.height, &warning, [&] { calls++; }, nullptr));
        EXPECT_EQ(errno, c.error);
        char expected[4096];
        snprintf(expected, sizeof expected, c.warning, c.path.c_str());
        EXPECT_EQ(warning, expected);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(scratch::readFile(dir.file("kept.png")), "kept");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"fifo.png", "kept.png"}));
}

// A link at the name is replaced by the frame, never written through.
TEST(PngFile, ALinkAtTheNameIsReplacedNotFollowed) {
    const Picture picture = patterned("4x4", 4, 4);
    scratch::Directory dir;
    scratch::writeFile(dir.file("target"), "target");
    ASSERT_EQ(symlink("target", dir.file("frame.png").c_str()), 0);
    ASSERT_TRUE(writePNG(dir.file("frame.png").c_str(), picture.bgra.data(), 4, 4));
    EXPECT_EQ(scratch::readLink(dir.file("frame.png")), "");
    EXPECT_EQ(scratch::readFile(dir.file("target")), "target");
    EXPECT_EQ(decode(dir.file("frame.png")).width, 4);
}

}  // namespace
