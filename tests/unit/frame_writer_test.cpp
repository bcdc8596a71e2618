#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "file_digest.h"
#include "frame_writer.h"
#include "netpbm.h"
#include "png_file.h"
#include "scratch_files.h"

namespace {

struct Picture {
    const char* name;
    bool grey;
    int width, height;
};

// A different pattern for every frame, so a buffer written twice or out of
// turn shows.
void fill(unsigned char* pixels, size_t bytes, int frame) {
    for (size_t i = 0; i < bytes; i++) pixels[i] = static_cast<unsigned char>(i * 7 + frame * 31);
}

size_t bytesOf(const Picture& p) { return static_cast<size_t>(p.width) * p.height * (p.grey ? 1 : 4); }

// More frames than buffers, odd sizes, grey and colour, buffers that must
// grow and ones that are larger than needed.
const Picture pictures[] = {
    {"a.ppm", false, 3, 2},     {"b.pgm", true, 33, 7},     {"c.ppm", false, 641, 480},
    {"d.ppm", false, 641, 480}, {"e.ppm", false, 641, 480}, {"f.ppm", false, 0, 5},
};

TEST(FrameWriter, WritesEveryFileAsTheWritersWouldInTheMainThread) {
    // One thread or several, with fewer buffers than threads or more. A
    // buffer is given out again once a thread has packed its pixels, while
    // the file is still being written: rounds of frames, each its own
    // pattern, show one given out too early.
    const struct { int buffers, threads; } setups[] = {{2, 1}, {4, 2}, {1, 2}, {3, 3}};
    const int count = sizeof pictures / sizeof pictures[0], rounds = 8;
    for (const auto& setup : setups) {
        SCOPED_TRACE(std::to_string(setup.buffers) + " buffers, " + std::to_string(setup.threads) + " threads");
        scratch::Directory dir;
        FrameWriter writer(setup.buffers, setup.threads);
        for (int k = 0; k < count * rounds; k++) {
            const Picture& p = pictures[k % count];
            fill(writer.nextBuffer(bytesOf(p)), bytesOf(p), k);
            writer.write(dir.file(std::to_string(k / count) + p.name), p.grey, p.width, p.height);
        }
        writer.finish();
        EXPECT_EQ(writer.failures(), 0);

        scratch::Directory expected;
        for (int k = 0; k < count * rounds; k++) {
            const Picture& p = pictures[k % count];
            std::vector<unsigned char> pixels(bytesOf(p) + 1);
            fill(pixels.data(), bytesOf(p), k);
            const std::string name = std::to_string(k / count) + p.name;
            const std::string path = expected.file(name);
            ASSERT_TRUE(p.grey ? writePGM(path.c_str(), pixels.data(), p.width, p.height, true)
                               : writePPM(path.c_str(), pixels.data(), p.width, p.height, true));
            EXPECT_TRUE(scratch::readFile(dir.file(name)) == scratch::readFile(path)) << name;
        }
    }
}

// With two threads a later frame may be done first; the warnings still come
// in the order the frames were handed over, and the reason kept is the
// first frame's.
TEST(FrameWriter, CountsFailuresAndKeepsTheFirstReason) {
    for (int threads : {1, 2}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        scratch::Directory dir;
        testing::internal::CaptureStdout();
        FrameWriter writer(2 * threads, threads);
        const char* names[] = {"good0.ppm", "missing/bad1.ppm", "good2.ppm", "", "good4.ppm"};
        for (const char* name : names) {
            writer.nextBuffer(4 * 2 * 2)[0] = 1;
            writer.write(*name ? dir.file(name) : dir.path(), false, 2, 2);
        }
        writer.finish();
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(writer.failures(), 2);
        EXPECT_EQ(writer.firstFailure(), ENOENT) << strerror(writer.firstFailure());
        EXPECT_EQ(out, "WARNING: Can't open output file " + dir.file("missing/bad1.ppm") + "\n" +
                           "WARNING: Can't open output file " + dir.path() + "\n");
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"good0.ppm", "good2.ppm", "good4.ppm"}));
    }
}

// PNG frames on six threads, as a render on many cores writes them: each
// file is the one writePNG gives, and with digests kept the list of files
// written follows the hand-over, leaving out the ones that failed.
TEST(FrameWriter, ListsTheSizeAndSha256OfEachPngWrittenInTheOrderHandedOver) {
    scratch::Directory dir, expected;
    const int threads = 6, count = 40, width = 97, height = 61;
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    FrameWriter writer(threads + 2, threads, stderr);
    writer.keepDigests();
    testing::internal::CaptureStderr();
    std::vector<std::string> wanted;
    for (int k = 0; k < count; k++) {
        const std::string name = k == 17 ? "missing/frame.png" : "frame" + std::to_string(k) + ".png";
        fill(writer.nextBuffer(bytes), bytes, k);
        writer.write(dir.file(name), FrameFormat::Png, width, height);
        if (k != 17) wanted.push_back(name);
    }
    writer.finish();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(writer.failures(), 1);

    const std::vector<WrittenFile>& written = writer.writtenFiles();
    ASSERT_EQ(written.size(), wanted.size());
    std::vector<unsigned char> pixels(bytes);
    for (size_t i = 0; i < written.size(); i++) {
        SCOPED_TRACE(wanted[i]);
        EXPECT_EQ(written[i].name, dir.file(wanted[i]));
        const int k = i < 17 ? static_cast<int>(i) : static_cast<int>(i) + 1;
        fill(pixels.data(), bytes, k);
        ASSERT_TRUE(writePNG(expected.file(wanted[i]).c_str(), pixels.data(), width, height));
        const std::string file = scratch::readFile(dir.file(wanted[i]));
        EXPECT_TRUE(file == scratch::readFile(expected.file(wanted[i])));
        FileDigest digest;
        digest.add(file.data(), file.size());
        EXPECT_EQ(written[i].size, static_cast<long long>(file.size()));
        EXPECT_EQ(written[i].sha256, digest.sha256());
    }
}

TEST(FrameWriter, PngFramesGetAWriterForEachCoreBeyondTheMainThreadUpToSix) {
    const struct {
        FrameFormat format;
        int cores, threads;
    } cases[] = {
        {FrameFormat::Ppm, 1, 2}, {FrameFormat::Ppm, 15, 2}, {FrameFormat::Png, 1, 2},  {FrameFormat::Png, 3, 2},
        {FrameFormat::Png, 4, 3}, {FrameFormat::Png, 7, 6},  {FrameFormat::Png, 64, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renderWriterThreads(c.format, c.cores), c.threads)
            << frameFormatName(c.format) << " on " << c.cores << " cores";
    EXPECT_EQ(renderFramesAhead(640 * 480 * 4, 6), 8);
    EXPECT_EQ(renderFramesAhead(640 * 480 * 4, 2), 4);
    EXPECT_EQ(renderFramesAhead(size_t(8192) * 8192 * 4, 6), 2);
}

TEST(FrameWriter, FinishingWithNothingHandedOverReportsNoFailure) {
    FrameWriter writer(3);
    writer.finish();
    writer.finish();
    EXPECT_EQ(writer.failures(), 0);
    EXPECT_EQ(writer.firstFailure(), 0);
}

}  // namespace
