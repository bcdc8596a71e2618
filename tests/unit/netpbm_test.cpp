#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "netpbm.h"
#include "scratch_files.h"

namespace {

using namespace std::string_literals;
using Bytes = std::vector<unsigned char>;

struct Image {
    bool colour;
    bool raw;
    int width;
    int height;
    Bytes pixels;  // bottom row first; four bytes a pixel for colour: blue, green, red, unused

    bool write(const std::string& path) const {
        const unsigned char* data = pixels.empty() ? nullptr : pixels.data();
        return colour ? writePPM(path.c_str(), data, width, height, raw)
                      : writePGM(path.c_str(), data, width, height, raw);
    }

    // The samples a reader should find, top row first: red, green, blue.
    std::vector<int> samplesTopFirst() const {
        std::vector<int> samples;
        for (int r = height - 1; r >= 0; r--)
            for (int c = 0; c < width; c++) {
                if (!colour) {
                    samples.push_back(pixels[r * width + c]);
                    continue;
                }
                const unsigned char* bgra = &pixels[(r * width + c) * 4];
                samples.insert(samples.end(), {bgra[2], bgra[1], bgra[0]});
            }
        return samples;
    }
};

// Larger than the blocks the writer collects, with rows that do not line up
// with them, and samples of one, two and three digits.
Image patterned(bool colour, bool raw) {
    Image image = {colour, raw, 701, 521, {}};
    const int perPixel = colour ? 4 : 1;
    for (int r = 0; r < image.height; r++)
        for (int c = 0; c < image.width; c++)
            for (int k = 0; k < perPixel; k++) image.pixels.push_back((r * 31 + c * 7 + k * 101) % 256);
    return image;
}

// The file an image should give, put together sample by sample with the
// formats the Netpbm forms name ("%d " for plain samples, one byte for raw).
std::string referenceFile(const Image& image) {
    char text[64];
    snprintf(text, sizeof text, "P%d\n%d %d\n%d\n", image.colour ? (image.raw ? 6 : 3) : (image.raw ? 5 : 2),
             image.width, image.height, 255);
    std::string file = text;
    const std::vector<int> samples = image.samplesTopFirst();
    const size_t perRow = static_cast<size_t>(image.width) * (image.colour ? 3 : 1);
    for (size_t s = 0; s < samples.size(); s++) {
        if (image.raw) {
            file += static_cast<char>(samples[s]);
        } else {
            snprintf(text, sizeof text, "%d ", samples[s]);
            file += text;
            if ((s + 1) % perRow == 0) file += '\n';
        }
    }
    return file;
}

struct WriterCase {
    const char* name;
    Image image;
    std::string expected;  // the whole file; empty: as referenceFile() gives it
    size_t expectedSize;   // 0: no separate check of the size
};

std::vector<WriterCase> writerCases() {
    return {
        {"colour raw, height 0", {true, true, 2, 0, {}}, "P6\n2 0\n255\n"s, 0},
        {"grey plain, height 0", {false, false, 3, 0, {}}, "P2\n3 0\n255\n"s, 0},
        {"colour raw, width 0", {true, true, 0, 2, {}}, "P6\n0 2\n255\n"s, 0},
        {"grey raw, width 0", {false, true, 0, 2, {}}, "P5\n0 2\n255\n"s, 0},
        {"colour plain, width 0", {true, false, 0, 2, {}}, "P3\n0 2\n255\n\n\n"s, 0},
        {"grey plain, width 0", {false, false, 0, 3, {}}, "P2\n0 3\n255\n\n\n\n"s, 0},
        {"colour raw 2x1", {true, true, 2, 1, {0, 0, 255, 7, 255, 0, 0, 7}}, "P6\n2 1\n255\n\xff\0\0\0\0\xff"s, 0},
        {"colour plain 2x1", {true, false, 2, 1, {0, 0, 255, 7, 255, 0, 0, 7}}, "P3\n2 1\n255\n255 0 0 0 0 255 \n"s, 0},
        {"colour raw, green", {true, true, 1, 1, {0, 200, 0, 0}}, "P6\n1 1\n255\n\0\xc8\0"s, 0},
        {"grey raw 1x2", {false, true, 1, 2, {10, 20}}, "P5\n1 2\n255\n\x14\x0a"s, 0},
        {"grey plain 1x2", {false, false, 1, 2, {10, 20}}, "P2\n1 2\n255\n20 \n10 \n"s, 0},
        {"grey raw, zero sample", {false, true, 3, 1, {0, 9, 0}}, "P5\n3 1\n255\n\0\x09\0"s, 0},
        {"colour raw, large", patterned(true, true), "", 15 + 701 * 521 * 3},
        {"colour plain, large", patterned(true, false), "", 0},
        {"grey raw, large", patterned(false, true), "", 15 + 701 * 521},
        {"grey plain, large", patterned(false, false), "", 0},
    };
}

TEST(Netpbm, WritersProduceTheExactBytes) {
    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.name);
        scratch::Directory dir;
        const std::string path = dir.file("image.pnm");
        EXPECT_TRUE(c.image.write(path));
        const std::string bytes = scratch::readFile(path);
        if (!c.expected.empty()) {
            EXPECT_EQ(bytes, c.expected);
        } else {
            const std::string expected = referenceFile(c.image);
            const auto difference = std::mismatch(bytes.begin(), bytes.end(), expected.begin(), expected.end());
            EXPECT_TRUE(bytes == expected) << "first difference at byte " << (difference.first - bytes.begin())
                                           << " of " << bytes.size() << " (expected " << expected.size() << ")";
        }
        if (c.expectedSize) {
            EXPECT_EQ(bytes.size(), c.expectedSize);
        }
    }
}

// The caller may reuse the buffer from the moment the writer says it has read
// it: the file still comes out as the pixels were, and the writer says so
// once, before the file is in place, and also when the file cannot be made.
TEST(Netpbm, TheBufferMayTakeTheNextPictureOnceItsPixelsAreRead) {
    for (const bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "grey");
        const Image image = patterned(colour, true);  // several blocks
        scratch::Directory dir;
        const std::string path = dir.file("image.pnm");
        Bytes buffer = image.pixels;
        int calls = 0;
        bool inPlaceAlready = false;
        const auto pixelsRead = [&] {
            calls++;
            inPlaceAlready = access(path.c_str(), F_OK) == 0;
            std::fill(buffer.begin(), buffer.end(), 0xA5);
        };
        EXPECT_TRUE(colour
                        ? writePPM(path.c_str(), buffer.data(), image.width, image.height, true, nullptr, pixelsRead)
                        : writePGM(path.c_str(), buffer.data(), image.width, image.height, true, nullptr, pixelsRead));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(inPlaceAlready);
        EXPECT_TRUE(scratch::readFile(path) == referenceFile(image));

        std::string warning;
        calls = 0;
        EXPECT_FALSE(writePPM(dir.file("missing/image.ppm").c_str(), buffer.data(), image.width, image.height, true,
                              &warning, pixelsRead));
        EXPECT_EQ(calls, 1);
    }
}

// Colour rows are packed four pixels at a time and the last two to five one
// by one; every width over a few steps, odd and even, must come out whole,
// whatever the alignment of either buffer, with nothing written outside the
// row.
TEST(Netpbm, TheColourPackTurnsEveryWidthAndTailIntoRedGreenBlue) {
    for (int width = 0; width <= 21; width++) {
        for (int offset : {0, 1, 3}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", offset " + std::to_string(offset));
            Bytes bgra(offset + width * 4);
            for (size_t i = 0; i < bgra.size(); i++) bgra[i] = (i * 37 + width) % 256;
            const size_t guard = 16;
            Bytes packed(guard + offset + width * 3 + guard, 0xEE);
            unsigned char* out = packed.data() + guard + offset;
            bgraToRgb(bgra.data() + offset, width, out);
            for (int c = 0; c < width; c++) {
                const unsigned char* pixel = &bgra[offset + c * 4];
                EXPECT_EQ(out[c * 3 + 0], pixel[2]) << "red of pixel " << c;
                EXPECT_EQ(out[c * 3 + 1], pixel[1]) << "green of pixel " << c;
                EXPECT_EQ(out[c * 3 + 2], pixel[0]) << "blue of pixel " << c;
            }
            EXPECT_EQ(std::count(packed.begin(), packed.begin() + guard + offset, 0xEE), (long)(guard + offset))
                << "bytes written before the row";
            EXPECT_EQ(std::count(packed.end() - guard, packed.end(), 0xEE), (long)guard)
                << "bytes written past the row";
        }
    }
}

// The same through the writer, each width in a file of its own.
TEST(Netpbm, ColourRowsOfEveryNarrowWidthAreWrittenExactly) {
    for (int width = 1; width <= 13; width++) {
        SCOPED_TRACE("width " + std::to_string(width));
        Image image = {true, true, width, 3, {}};
        for (int i = 0; i < width * 3 * 4; i++) image.pixels.push_back((i * 37 + width) % 256);
        scratch::Directory dir;
        ASSERT_TRUE(image.write(dir.file("image.ppm")));
        EXPECT_TRUE(scratch::readFile(dir.file("image.ppm")) == referenceFile(image));
    }
}

// Runs Netpbm's own converter on a file and returns the plain form it prints.
bool plainFormByNetpbm(const std::string& path, std::string* plain) {
    FILE* pipe = popen(("pnmtopnm -plain '" + path + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return false;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) plain->append(chunk, n);
    return pclose(pipe) == 0;
}

bool netpbmInstalled() { return system("command -v pnmtopnm >/dev/null 2>&1") == 0; }

TEST(Netpbm, AnIndependentReaderSeesTheSamePixels) {
    if (!netpbmInstalled()) GTEST_SKIP() << "pnmtopnm (Debian package netpbm) is not installed";
    for (const WriterCase& c : writerCases()) {
        // Netpbm refuses images without pixels.
        if (c.image.width == 0 || c.image.height == 0) continue;
        SCOPED_TRACE(c.name);
        scratch::Directory dir;
        const std::string path = dir.file("image.pnm");
        ASSERT_TRUE(c.image.write(path));

        std::string plain;
        ASSERT_TRUE(plainFormByNetpbm(path, &plain));
        std::istringstream in(plain);
        std::string magic;
        int width = 0, height = 0, maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        EXPECT_EQ(magic, c.image.colour ? "P3" : "P2");
        EXPECT_EQ(width, c.image.width);
        EXPECT_EQ(height, c.image.height);
        EXPECT_EQ(maxValue, 255);
        std::vector<int> samples;
        for (int v; in >> v;) samples.push_back(v);
        EXPECT_EQ(samples, c.image.samplesTopFirst());
    }
}

struct FailureCase {
    const char* name;
    std::string (*path)(const scratch::Directory&);
    rlim_t maxFileBytes;  // 0: no limit
    Image image;
    const char* warning;
    int reason;  // errno after the writer returned
};

TEST(Netpbm, FailuresWarnOnStandardOutputAndLeaveNoFile) {
    const FailureCase cases[] = {
        {"directory missing",
         [](const scratch::Directory& d) { return d.file("missing/frame.ppm"); },
         0,
         {true, true, 2, 1, Bytes(8, 1)},
         "WARNING: Can't open output file %s\n",
         ENOENT},
        {"name of a directory",
         [](const scratch::Directory& d) { return d.path(); },
         0,
         {false, false, 2, 1, Bytes(2, 1)},
         "WARNING: Can't open output file %s\n",
         EISDIR},
        {"raw colour past the size limit", [](const scratch::Directory& d) { return d.file("frame.ppm"); }, 1000,
         patterned(true, true), "WARNING: Can't write output file %s\n", EFBIG},
        {"plain grey past the size limit", [](const scratch::Directory& d) { return d.file("frame.pgm"); }, 1000,
         patterned(false, false), "WARNING: Can't write output file %s\n", EFBIG},
        {"small file past the size limit at its close",
         [](const scratch::Directory& d) { return d.file("frame.ppm"); },
         20,
         {true, true, 4, 4, Bytes(64, 9)},
         "WARNING: Can't write output file %s\n",
         EFBIG},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        scratch::Directory dir;
        const std::string path = c.path(dir);
        const scratch::ChildResult child = scratch::runInChild(c.maxFileBytes, [&] {
            if (c.image.write(path)) return 1;
            return errno == c.reason ? 0 : 2;
        });
        EXPECT_NE(child.exitCode, 1) << "the writer reported success";
        EXPECT_NE(child.exitCode, 2) << "errno is not " << strerror(c.reason);
        char expected[512];
        snprintf(expected, sizeof expected, c.warning, path.c_str());
        EXPECT_EQ(child.output, expected);
        if (path != dir.path()) {
            EXPECT_NE(access(path.c_str(), F_OK), 0) << "a short file was left";
        }
        EXPECT_TRUE(dir.entries().empty());
    }
}

// Something that is no file to replace stands at the name: there is no errno
// to tell, so errno is 0, and the thing stays.
TEST(Netpbm, AFifoAtTheNameIsLeftAloneWithNoErrno) {
    scratch::Directory dir;
    const std::string path = dir.file("frame000.ppm");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    const Image small = {true, true, 2, 1, Bytes(8, 1)};
    testing::internal::CaptureStdout();
    errno = EINVAL;
    EXPECT_FALSE(small.write(path));
    EXPECT_EQ(errno, 0) << strerror(errno);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: Can't open output file " + path + "\n");
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A frame's name may hold a link planted there or a complete frame of an
// earlier render: the link is replaced, never written through, and a frame
// that fails leaves the earlier one whole.
TEST(Netpbm, AnImageReplacesALinkAtItsNameAndAFailedOneLeavesTheEarlierFile) {
    const Image small = {true, true, 2, 1, {255, 0, 0, 7, 0, 0, 255, 7}};
    scratch::Directory dir;
    const std::string path = dir.file("frame000.ppm"), victim = dir.file("victim.txt");
    scratch::writeFile(victim, "not an image");
    ASSERT_EQ(symlink("victim.txt", path.c_str()), 0);

    ASSERT_TRUE(small.write(path));
    EXPECT_EQ(scratch::readLink(path), "") << "the link is still there";
    EXPECT_EQ(scratch::readFile(path), referenceFile(small));
    EXPECT_EQ(scratch::readFile(victim), "not an image");

    const scratch::ChildResult child =
        scratch::runInChild(1000, [&] { return patterned(true, true).write(path) ? 1 : 0; });
    EXPECT_EQ(child.exitCode, 0) << "the writer reported success";
    EXPECT_EQ(child.output, "WARNING: Can't write output file " + path + "\n");
    EXPECT_EQ(scratch::readFile(path), referenceFile(small));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"frame000.ppm", "victim.txt"}));
}

}  // namespace
