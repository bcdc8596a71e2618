#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scratch_files.h"
#include "video_encoder.h"

namespace {

bool haveFfmpeg() { return system("command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null") == 0; }

// "frames,width,height,rate" of the video's first stream, as ffprobe counts
// them by decoding.
std::string probe(const std::string& path) {
    // The single quotes keep the shell from acting on the path, and the file: prefix keeps ffprobe
    // from reading a protocol into it. The path itself must hold no single quote, which would end
    // the quoting.
    const std::string command =
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=nb_read_frames,width,height,r_frame_rate,pix_fmt,codec_name -of csv=p=0 'file:" +
        path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (pipe) pclose(pipe);
    return out;
}

void encode(VideoEncoder& video, int frames, int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int k = 0; k < frames; k++) {
        // Bytes wrap at 256, and the shift of 40 per frame makes neighbouring frames differ: byte
        // 0 is 0, 40, 80 and so on up to 240 in the seventh.
        for (size_t i = 0; i < rgba.size(); i++) rgba[i] = static_cast<unsigned char>(i + 40 * k);
        std::string error;
        // A fatal assertion returns from this helper only; the calling test carries on.
        ASSERT_TRUE(video.write(rgba.data(), error)) << error;
    }
}

TEST(VideoEncoder, EncodesEveryFrameUnderANameTakenLiterally) {
    if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg or ffprobe is not on PATH (scripts/bootstrap installs them)";
    scratch::Directory dir;
    // A shell, or ffmpeg's own protocol parsing, would make something else of this.
    const std::string name = dir.file("a b;$(touch x)|pipe:1 -y.mp4");
    VideoEncoder video;
    std::string error;
    // Both sides are odd, so each is padded by one pixel, 33x17 to 34x18, because yuv420p halves
    // the colour planes in both directions.
    ASSERT_TRUE(video.start(name, 33, 17, error)) << error;
    EXPECT_TRUE(video.padded());
    EXPECT_EQ(video.encodedWidth(), 34);
    EXPECT_EQ(video.encodedHeight(), 18);
    encode(video, 7, 33, 17);
    ASSERT_TRUE(video.finish(error)) << error;

    // ffprobe prints fields in its own order, not the order requested, with the decoded frame
    // count last.
    EXPECT_EQ(probe(name), "h264,34,18,yuv420p,24/1,7\n");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a b;$(touch x)|pipe:1 -y.mp4"});
}

// Every frame of the video as ffmpeg decodes it, RGB rows top first.
std::vector<unsigned char> decodedFrames(const std::string& path) {
    FILE* pipe = popen(("ffmpeg -v error -i 'file:" + path + "' -f rawvideo -pix_fmt rgb24 -").c_str(), "r");
    std::vector<unsigned char> out;
    unsigned char buffer[4096];
    for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.insert(out.end(), buffer, buffer + n);
    if (pipe) pclose(pipe);
    return out;
}

// The pictures are handed to the encoder's thread faster than it can write
// them: each must reach the video as it was when it was sent, in its place,
// none overwritten by a later one read back into the same room.
TEST(VideoEncoder, KeepsEachPictureSentInItsPlace) {
    if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH (scripts/bootstrap installs it)";
    scratch::Directory dir;
    const int width = 64, height = 48, frames = 24;
    VideoEncoder video;
    std::string error;
    ASSERT_TRUE(video.start(dir.file("grey.mp4"), width, height, error)) << error;
    for (int k = 0; k < frames; k++) {
        unsigned char* room = video.nextPicture();
        memset(room, 10 * k, static_cast<size_t>(width) * height * 4);
        ASSERT_TRUE(video.send(error)) << error;
    }
    ASSERT_TRUE(video.finish(error)) << error;

    const std::vector<unsigned char> rgb = decodedFrames(dir.file("grey.mp4"));
    const size_t frameBytes = static_cast<size_t>(width) * height * 3;
    ASSERT_EQ(rgb.size(), frames * frameBytes);
    for (int k = 0; k < frames; k++) {
        double sum = 0;
        for (size_t i = 0; i < frameBytes; i++) sum += rgb[k * frameBytes + i];
        EXPECT_NEAR(sum / frameBytes, 10 * k, 3) << "frame " << k;
    }
}

TEST(VideoEncoder, LeavesNothingWhenItCannotFinish) {
    if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH (scripts/bootstrap installs it)";
    scratch::Directory dir;
    {
        // Abandoned half way: no video, no temporary.
        VideoEncoder video;
        std::string error;
        ASSERT_TRUE(video.start(dir.file("out.mp4"), 16, 16, error)) << error;
        // No finish follows, so the cleanup has to happen when video is destroyed at the closing
        // brace, before the listing is checked below.
        encode(video, 3, 16, 16);
    }
    {
        // A name whose extension names no container ffmpeg knows.
        VideoEncoder video;
        std::string error;
        // Capturing must begin before start, so that the ffmpeg process inherits the redirected
        // stderr.
        testing::internal::CaptureStderr();  // ffmpeg's own message
        ASSERT_TRUE(video.start(dir.file("out.nosuchformat"), 16, 16, error)) << error;
        std::vector<unsigned char> rgba(16 * 16 * 4);
        bool ok = true;
        // ffmpeg exits in its own time, so the failure may surface in a write or only in finish;
        // either way the error must be the same.
        for (int k = 0; k < 100 && ok; k++) ok = video.write(rgba.data(), error);
        if (ok) ok = video.finish(error);
        const std::string ffmpegSays = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, "ffmpeg failed with exit status 1") << ffmpegSays;
    }
    EXPECT_TRUE(dir.entries().empty());
}

TEST(VideoEncoder, RemovesOnlyTheTemporariesAKillLeftForItsOwnName) {
    if (!haveFfmpeg()) GTEST_SKIP() << "ffmpeg is not on PATH (scripts/bootstrap installs it)";
    scratch::Directory dir;
    const struct {
        const char* name;
        bool goes;
    } names[] = {
        {".out.mp4.quillo-Ab3dE9.mp4", true},    {".out.mp4.quillo-000000.mp4", true},
        {".out.mp4.quillo-Ab3dE.mp4", false},     // five letters
        {".out.mp4.quillo-Ab3d-9.mp4", false},    // not a letter
        {".out.mp4.quillo-Ab3dE9.mkv", false},    // another container, so another name's
        {".out.mp4.quillo-Ab3dE9", false},        // a frame file's pattern, which no video has
        {".other.mp4.quillo-Ab3dE9.mp4", false},  // another video's
        {"out.mp4.quillo-Ab3dE9.mp4", false},     // not hidden
    };
    std::vector<std::string> staying;
    for (const auto& c : names) {
        scratch::writeFile(dir.file(c.name), "left by a kill");
        if (!c.goes) staying.push_back(c.name);
    }
    // Under a temporary's name, only a regular file is one.
    ASSERT_EQ(mkdir(dir.file(".out.mp4.quillo-Dir000.mp4").c_str(), 0755), 0);
    ASSERT_EQ(symlink("out.mp4.quillo-Ab3dE9.mp4", dir.file(".out.mp4.quillo-Link00.mp4").c_str()), 0);
    staying.push_back(".out.mp4.quillo-Dir000.mp4");
    staying.push_back(".out.mp4.quillo-Link00.mp4");
    staying.push_back("out.mp4");

    VideoEncoder video;
    std::string error;
    ASSERT_TRUE(video.start(dir.file("out.mp4"), 16, 16, error)) << error;
    encode(video, 2, 16, 16);
    ASSERT_TRUE(video.finish(error)) << error;

    std::sort(staying.begin(), staying.end());
    EXPECT_EQ(dir.entries(), staying);
}

TEST(VideoEncoder, SaysWhenThereIsNoFfmpeg) {
    scratch::Directory dir;
    // Copied into a string because setenv may invalidate the pointer getenv returns.
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", dir.path().c_str(), 1);
    VideoEncoder video;
    std::string error;
    EXPECT_FALSE(video.start(dir.file("out.mp4"), 16, 16, error));
    // Restored at once, since the environment is shared by every later test in the process.
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(error, "--video needs ffmpeg, and there is none on PATH (Debian: apt install ffmpeg)");
    EXPECT_TRUE(dir.entries().empty());

    ASSERT_EQ(mkdir(dir.file("film.mp4").c_str(), 0755), 0);
    EXPECT_FALSE(video.start(dir.file("film.mp4"), 16, 16, error));
    EXPECT_EQ(error, "cannot write " + dir.file("film.mp4") + ": Is a directory");
}

}  // namespace
