/*
 * Checks the manifest of a render: its text from a list of written files, its writing to disk, and
 * the check made beforehand. The scratch directory's entries are compared after the writes, so a
 * stray file fails the test too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "frame_manifest.h"
#include "scratch_files.h"

namespace {

const std::vector<WrittenFile> FILES = {
    {"frame007.png", 48213, "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"},
    {"frame008.png", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
};

TEST(FrameManifest, OneLineAFrameNameSizeAndSha256) {
    EXPECT_EQ(manifestText(FILES),
              "frame007.png 48213 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08\n"
              "frame008.png 0 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n");
    // No files give an empty text, without a header line.
    EXPECT_EQ(manifestText({}), "");
}

TEST(FrameManifest, IsWrittenWholeOverAnOlderOne) {
    scratch::Directory dir;
    const std::string path = dir.file("manifest.txt");
    scratch::writeFile(path, "an older manifest, longer than the new one, of another render\n");
    std::string error;
    // A manifest already in place does not make the check refuse.
    ASSERT_TRUE(mayWriteManifest(path, error)) << error;
    ASSERT_TRUE(writeManifest(path, FILES, error)) << error;
    EXPECT_EQ(scratch::readFile(path), manifestText(FILES));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"manifest.txt"});
}

// Found before the render, so that hours of frames do not end in a manifest
// that cannot be written.
TEST(FrameManifest, APlaceThatTakesNoFileIsRefusedWithTheReason) {
    scratch::Directory dir;
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {dir.file("missing/manifest.txt"),
         "cannot write " + dir.file("missing/manifest.txt") + ": No such file or directory"},
        {dir.file("sub"), "cannot write " + dir.file("sub") + ": Is a directory"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(mayWriteManifest(c.path, error));
        EXPECT_EQ(error, c.error);
        // Emptied so that the writer must give the reason itself; the text left by the check would
        // otherwise pass for it.
        error.clear();
        EXPECT_FALSE(writeManifest(c.path, FILES, error));
        EXPECT_EQ(error, c.error);
    }
    // Neither call may create the missing directory or leave a file behind in the refused cases.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"sub"});
}

}  // namespace
