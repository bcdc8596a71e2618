#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_stream.h"
#include "netpbm.h"
#include "scratch_files.h"

namespace {

// A picture as read back (blue, green, red, unused): pixel (c, r), r counted
// from the bottom, is red 10 r + c, green 100 + c, blue 200 - r, with a
// fourth byte that must not show.
std::vector<unsigned char> readBack(int width, int height) {
    std::vector<unsigned char> bgra;
    for (int r = 0; r < height; r++)
        for (int c = 0; c < width; c++)
            bgra.insert(bgra.end(),
                        {(unsigned char)(200 - r), (unsigned char)(100 + c), (unsigned char)(10 * r + c), 7});
    return bgra;
}

// The stream of `-o -` must be the frame files one after another.
TEST(FrameStream, AFrameIsTheBytesOfItsFrameFile) {
    scratch::Directory dir;
    const std::vector<unsigned char> bgra = readBack(5, 3);
    ASSERT_TRUE(writePPM(dir.file("frame000.ppm").c_str(), bgra.data(), 5, 3, true));

    std::vector<unsigned char> rgb(5 * 3 * 3);
    rgbTopRowFirst(bgra.data(), 5, 3, 5, 3, rgb.data());
    EXPECT_EQ(rawPpmHeader(5, 3) + std::string(rgb.begin(), rgb.end()), scratch::readFile(dir.file("frame000.ppm")));
}

// yuv420p wants even sizes: the extra column and row repeat the last ones,
// so the picture's edge does not turn into a line of another colour.
TEST(FrameStream, PaddingRepeatsTheLastColumnAndRow) {
    const std::vector<unsigned char> bgra = readBack(3, 3);
    std::vector<unsigned char> rgb(4 * 4 * 3, 0xEE);
    rgbTopRowFirst(bgra.data(), 3, 3, 4, 4, rgb.data());
    auto pixel = [&](int c, int rTop) {
        const unsigned char* p = &rgb[(rTop * 4 + c) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{20, 100, 198}));  // top row: the last row read back
    EXPECT_EQ(pixel(2, 2), (std::vector<int>{2, 102, 200}));
    EXPECT_EQ(pixel(3, 0), pixel(2, 0));
    EXPECT_EQ(pixel(3, 2), pixel(2, 2));
    for (int c = 0; c < 4; c++) EXPECT_EQ(pixel(c, 3), pixel(c, 2)) << c;
}

}  // namespace
