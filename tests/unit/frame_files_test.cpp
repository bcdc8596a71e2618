/*
 * Checks how frame numbers map to file names and back, and how a directory is searched by those
 * names. The name tests call the two conversions directly; the directory tests fill a scratch
 * directory with frames and near misses, then look for the first frame from a number on or remove
 * temporaries. The format is part of the match, so PPM and PNG frames in one directory stay apart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "frame_files.h"
#include "scratch_files.h"

namespace {

// The number is padded with zeros only up to three digits, so 7 is 007 and 1000 stands bare. Any
// other spelling gives -1, and so does a number past the largest int, 2147483647, which must not
// wrap.
TEST(FrameFiles, OnlyTheNamesARenderWritesHaveANumber) {
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"frame000.ppm", 0},
        {"frame007.ppm", 7},
        {"frame999.ppm", 999},
        {"frame1000.ppm", 1000},
        {"frame2147483647.ppm", 2147483647},
        {"frame7.ppm", -1},
        {"frame0007.ppm", -1},
        {"frame01000.ppm", -1},
        {"frame.ppm", -1},
        {"frame-01.ppm", -1},
        {"frame+01.ppm", -1},
        {"frame001.ppm.tmp", -1},
        {"frame001.pgm", -1},
        {"Frame001.ppm", -1},
        {"xframe001.ppm", -1},
        {"frame2147483648.ppm", -1},
        {"frame99999999999.ppm", -1},
        {"keyframes.txt", -1},
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(frameNumberOfFile(c.name), c.number) << c.name;
}

TEST(FrameFiles, APngRenderNamesItsFilesByTheSameNumbers) {
    EXPECT_EQ(frameFileName(7, FrameFormat::Png), "frame007.png");
    EXPECT_EQ(frameFileName(1234, FrameFormat::Png), "frame1234.png");
    EXPECT_EQ(frameFileName(7, FrameFormat::Ppm), "frame007.ppm");
    const struct {
        const char* name;
        FrameFormat format;
        int number;
    } cases[] = {
        {"frame007.png", FrameFormat::Png, 7},  {"frame1000.png", FrameFormat::Png, 1000},
        {"frame007.ppm", FrameFormat::Png, -1}, {"frame007.png", FrameFormat::Ppm, -1},
        {"frame7.png", FrameFormat::Png, -1},   {"frame007.PNG", FrameFormat::Png, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(frameNumberOfFile(c.name, c.format), c.number) << c.name;
}

TEST(FrameFiles, LeftoversAndTemporariesCountOnlyInTheirOwnFormat) {
    scratch::Directory dir;
    for (const char* name :
         {"frame000.ppm", "frame040.ppm", "frame020.png", ".frame005.png.quillo-Ab3dE9", ".frame006.ppm.quillo-Xy7zQ2"})
        scratch::writeFile(dir.file(name), "x");
    EXPECT_EQ(firstFrameFileFrom(dir.path(), 10, FrameFormat::Ppm), "frame040.ppm");
    EXPECT_EQ(firstFrameFileFrom(dir.path(), 10, FrameFormat::Png), "frame020.png");
    EXPECT_EQ(firstFrameFileFrom(dir.path(), 21, FrameFormat::Png), "");

    // A PNG render's cleanup leaves a PPM render's temporaries alone.
    removeStaleFrameTemporaries(dir.path(), 0, 100, FrameFormat::Png);
    // The PNG temporary numbered 5 lies in the range and goes; the finished frame020.png lies in
    // it too but stays.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{".frame006.ppm.quillo-Xy7zQ2", "frame000.ppm", "frame020.png",
                                                       "frame040.ppm"}));
}

TEST(FrameFiles, FindsTheLowestLeftoverAtOrAboveTheFirstNumber) {
    scratch::Directory dir;
    for (const char* name : {"frame000.ppm", "frame001.ppm", "frame099.ppm", "frame1000.ppm", "frame0030.ppm",
                             "frame050.ppm.tmp", "keyframes.txt"})
        scratch::writeFile(dir.file(name), "x");
    // A directory with a frame's name counts as a leftover as well: the search from 100 below
    // finds it.
    ASSERT_EQ(mkdir(dir.file("frame200.ppm").c_str(), 0755), 0);

    const struct {
        int first;
        const char* found;
    } cases[] = {
        {0, "frame000.ppm"},   {2, "frame099.ppm"},    {25, "frame099.ppm"}, {99, "frame099.ppm"},
        {100, "frame200.ppm"}, {201, "frame1000.ppm"}, {1001, ""},           {-5, "frame000.ppm"},
    };
    // From 25 the answer is 099, since frame0030.ppm is no frame name; 1000 comes after 200 by
    // number, though not by spelling.
    for (const auto& c : cases) EXPECT_EQ(firstFrameFileFrom(dir.path(), c.first), c.found) << "from " << c.first;
    EXPECT_EQ(firstFrameFileFrom(dir.file("missing"), 0), "");
}

}  // namespace
