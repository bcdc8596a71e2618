// The pieces of the motion's export that other programs' readers rely on:
// the GLB container's framing, the glTF's sample times, the BVH's numbers,
// and a file that cannot be written.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "animation_document.h"
#include "bvh_export.h"
#include "glb_file.h"
#include "gltf_export.h"
#include "motion_file.h"
#include "scratch_files.h"

namespace {

// Reads four bytes as a little-endian number by starting at the highest byte and shifting it up,
// so 02 00 00 00 gives 2 on a host of either byte order. The cast keeps a byte of 0x80 or more
// from being sign-extended over the bits already gathered. The caller must have at least four
// bytes from `at`.
uint32_t word(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; i--) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(GlbFile, HeaderAndTwoChunksPaddedToFourBytes) {
    const std::string json = "{\"asset\":1}";  // 11 bytes: one of padding
    const std::string binary("\x01\x02\x03\x04\x05", 5);
    const std::string glb = glbFile(json, binary);
    EXPECT_EQ(glb.substr(0, 4), "glTF");
    EXPECT_EQ(word(glb, 4), 2u);
    EXPECT_EQ(word(glb, 8), glb.size());
    // The file header takes 12 bytes and each chunk has 8 bytes of its own before its data: 12 + 8
    // + 12 + 8 + 8 = 48. The second chunk therefore starts at 32 and its data at 40. Both chunk
    // lengths count the padding, 12 for 11 bytes of JSON and 8 for 5 of binary.
    EXPECT_EQ(glb.size(), 12u + 8 + 12 + 8 + 8);
    EXPECT_EQ(word(glb, 12), 12u);
    EXPECT_EQ(glb.substr(16, 4), "JSON");
    EXPECT_EQ(glb.substr(20, 12), json + " ");
    EXPECT_EQ(word(glb, 32), 8u);
    // The explicit length keeps the closing NUL, which is part of the four-byte chunk type.
    EXPECT_EQ(glb.substr(36, 4), std::string("BIN\0", 4));
    EXPECT_EQ(glb.substr(40), binary + std::string(3, '\0'));
}

class MotionExportOf : public ::testing::Test {
public:
    void lastKeyframeAt(float time) {
        document.keyframes[1].setTime(time);
        document.maxValidKeyframe = 1;
    }
    AnimationDocument document{[] { return 0.0; }};
};

// At 24 frames a second 1.01 lies at frame 24.24, so frames 10-24 give 15 samples and the end at
// 1.01 makes 16.
TEST_F(MotionExportOf, GltfSamplesTheFramesAndEndsAtTheLastKeyframe) {
    const float frame = 1.0f / 24.0f;
    const struct {
        float last;
        long long first, lastFrame;
        size_t samples;
        float firstTime, lastTime;
    } cases[] = {
        {1.0f, 0, 24, 25, 0.0f, 1.0f},    // the last keyframe on a frame
        {1.01f, 0, 24, 26, 0.0f, 1.01f},  // between two frames: one sample more, at its time
        {1.01f, 10, 24, 16, 10 * frame, 1.01f},
        {1.01f, 0, 9, 10, 0.0f, 9 * frame},  // a range short of the end ends at its last frame
        {0.0f, 0, 0, 1, 0.0f, 0.0f},         // the last keyframe at 0: one frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("last keyframe at " + std::to_string(c.last) + ", frames " + std::to_string(c.first) + "-" +
                     std::to_string(c.lastFrame));
        lastKeyframeAt(c.last);
        const std::vector<float> times = gltfSampleTimes(MotionClip{document, c.first, c.lastFrame});
        // Stops here on a wrong count, since front() and back() need a sample to look at.
        ASSERT_EQ(times.size(), c.samples);
        EXPECT_EQ(times.front(), c.firstTime);
        EXPECT_EQ(times.back(), c.lastTime);
        // Strictly rising times also rule out an end that repeats the last frame's time.
        for (size_t i = 1; i < times.size(); i++) EXPECT_LT(times[i - 1], times[i]);
    }
}

TEST(BvhNumber, SixSignificantDigitsWithoutAnExponent) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {45.0, "45"},
        {-40.0, "-40"},
        {0.0, "0"},
        {-0.0, "0"},
        {179.98501586914062, "179.985"},
        {-1.64757, "-1.64757"},
        {1.0f / 24.0f, "0.0416667"},
        {0.0001, "0.0001"},
        {0.0000123456789, "0.0000123457"},
        {-1e-7, "-0.0000001"},
        {0.9999999, "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(bvhNumber(c.value), c.text) << c.value;
}

TEST_F(MotionExportOf, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    scratch::Directory dir;
    ASSERT_EQ(mkdir(dir.file("taken.glb").c_str(), 0755), 0);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {dir.file("missing/a.glb"), "cannot write " + dir.file("missing/a.glb") + ": No such file or directory"},
        {dir.file("taken.glb"), "cannot write " + dir.file("taken.glb") + ": Is a directory"},
    };
    for (const auto& c : cases) {
        const MotionExport exported = exportMotion(document, MotionFormat::Gltf, 0, 0, c.path);
        EXPECT_FALSE(exported.written) << c.path;
        EXPECT_EQ(exported.error, c.error);
    }
    // The listing shows that neither a partial file nor the missing directory was created.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"taken.glb"});
}

}  // namespace
