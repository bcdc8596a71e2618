// The keyframe file's trailer both ways: a table with the default settings
// is the file it always was, byte for byte; anything else goes into a
// trailer that Quillo reads back whole, that a reader of the blocks alone
// passes over, and that is refused whole when it is malformed, while other
// text after the last block is still no concern of the reader.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "keyframe.h"
#include "keyframe_file.h"

namespace {

using M = InterpolationMode;

// Three keyframes whose values all differ.
void threeKeyframes(Keyframe* table) {
    for (int i = 0; i < 3; i++) {
        table[i].setID(i);
        table[i].setTime(0.5f * i);
        for (int d = 0; d < NUM_DOFS; d++) *table[i].getDOFPtr(d) = i * 10.0f + d * 0.25f;
    }
}

// The file as it was written before it had a trailer: count, then blocks.
std::string blocksAlone(const Keyframe* table, int maxValid) {
    std::string text = std::to_string(maxValid) + "\n\n";
    char line[64];
    for (int i = 0; i <= maxValid; i++) {
        text += std::to_string(table[i].getID()) + "\n";
        snprintf(line, sizeof line, "%f\n", table[i].getTime());
        text += line;
        for (int d = 0; d < NUM_DOFS; d++) {
            snprintf(line, sizeof line, "%f\n", table[i].getDOF(d));
            text += line;
        }
        text += "\n";
    }
    return text;
}

LoadResult readText(const std::string& text, Keyframe* table, int* maxValid, AnimationSettings* settings) {
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    EXPECT_NE(file, nullptr);
    if (!file) return {LoadResult::OpenFailed, 0, 0};
    const LoadResult result = readKeyframes(file, table, maxValid, settings);
    fclose(file);
    return result;
}

// A reader that knows only the documented blocks: the count, then for each
// keyframe its ID, its time and NUM_DOFS values, and nothing after them.
std::vector<std::vector<double>> plainRead(const std::string& text) {
    std::istringstream in(text);
    int last = -1;
    in >> last;
    std::vector<std::vector<double>> blocks(last + 1, std::vector<double>(2 + NUM_DOFS));
    for (auto& block : blocks)
        for (double& value : block) in >> value;
    EXPECT_TRUE(in) << "the plain reader ran out of numbers";
    return blocks;
}

bool sameView(const ViewSettings& a, const ViewSettings& b) {
    return a.renderStyle == b.renderStyle && a.showFigure == b.showFigure && a.camera == b.camera;
}

// An orbited, panned and zoomed camera whose numbers have no short decimal form.
CameraPlacement awkwardCamera() {
    CameraPlacement camera;
    camera.x = 0.1 + 0.2;
    camera.y = -1e-300;
    camera.z = -7.5 - 1.0 / 3;
    camera.yaw = 123.456789012345678;
    camera.tilt = -20.5;
    return camera;
}

TEST(KeyframeTrailer, DefaultsAreTodaysBytesAndAnythingElseComesBack) {
    const struct {
        const char* what;
        std::vector<M> modes;
        bool loop;
        int style, figure, onion;
        bool orbited;
        bool trailer;
    } cases[] = {
        {"all defaults", {}, false, 0, 0, 0, false, false},
        {"onion skin, which no file keeps", {}, false, 0, 0, 1, false, false},
        {"a mode", {M::Smooth, M::Linear, M::Smooth}, false, 0, 0, 0, false, true},
        {"the last keyframe's mode", {M::Smooth, M::Smooth, M::Constant}, false, 0, 0, 0, false, true},
        {"every mode", {M::SmoothNoOvershoot, M::Ease, M::Constant}, false, 0, 0, 0, false, true},
        {"loop", {}, true, 0, 0, 0, false, true},
        {"a style", {}, false, RENDER_SOLID_OUTLINED, 0, 0, false, true},
        {"the figure", {}, false, 0, 1, 0, false, true},
        {"the camera", {}, false, 0, 0, 0, true, true},
        {"all of it", {M::Linear, M::Ease, M::Smooth}, true, RENDER_SOLID, 1, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Keyframe table[MAX_KEYFRAMES];
        threeKeyframes(table);
        for (size_t i = 0; i < c.modes.size(); i++) table[i].setMode(c.modes[i]);
        table[5].setMode(M::Linear);  // beyond the last keyframe: not in the file
        AnimationSettings settings;
        settings.loop = c.loop;
        settings.view.renderStyle = c.style;
        settings.view.showFigure = c.figure;
        settings.view.onionSkin = c.onion;
        if (c.orbited) settings.view.camera = awkwardCamera();

        const std::string text = formatKeyframes(table, 2, settings);
        const std::string plain = blocksAlone(table, 2);
        if (!c.trailer) {
            EXPECT_EQ(text, plain);
        } else {
            ASSERT_EQ(text.compare(0, plain.size(), plain), 0) << "the blocks are not as before";
            EXPECT_EQ(text.compare(plain.size(), 14, "interpolation\n"), 0) << text.substr(plain.size());
        }

        // Quillo's reader: every value, every mode and every setting back.
        Keyframe loaded[MAX_KEYFRAMES];
        for (Keyframe& slot : loaded) slot.setMode(M::Ease);  // a load must set every mode it reads
        int maxValid = -1;
        AnimationSettings read;
        ASSERT_EQ(readText(text, loaded, &maxValid, &read).kind, LoadResult::Loaded) << text;
        ASSERT_EQ(maxValid, 2);
        for (int i = 0; i <= 2; i++) EXPECT_TRUE(sameBits(loaded[i].values(), table[i].values())) << "keyframe " << i;
        EXPECT_EQ(loaded[3].getMode(), M::Ease) << "a slot beyond the file changed";
        EXPECT_EQ(read.inFile, c.trailer);
        EXPECT_EQ(read.loop, c.loop);
        ViewSettings expected = settings.view;
        EXPECT_TRUE(sameView(read.view, expected));
        EXPECT_EQ(read.view.onionSkin, 0);
        EXPECT_EQ(formatKeyframes(loaded, maxValid, read), text) << "saving what was loaded changes the file";

        // A reader of the blocks alone: the same poses.
        const auto blocks = plainRead(text);
        ASSERT_EQ(blocks.size(), 3u);
        for (int i = 0; i <= 2; i++) {
            EXPECT_EQ(blocks[i][0], table[i].getID());
            EXPECT_NEAR(blocks[i][1], table[i].getTime(), 1e-6);
            for (int d = 0; d < NUM_DOFS; d++) EXPECT_NEAR(blocks[i][2 + d], table[i].getDOF(d), 1e-6);
        }
    }
}

// What a file of one keyframe (29 lines) followed by `after` does.
TEST(KeyframeTrailer, AMalformedTrailerIsRefusedWholeAndOtherTrailingTextIgnored) {
    Keyframe one[MAX_KEYFRAMES];
    one[0].setTime(0.0f);
    const std::string file = formatKeyframes(one, 0);  // lines 1-29
    const struct {
        const char* what;
        const char* after;
        int badLine;  // 0: loads
        M mode;       // keyframe 0's, when it loads
    } cases[] = {
        {"nothing", "", 0, M::Smooth},
        {"a trailer", "interpolation\nloop 0\nlinear\n", 0, M::Linear},
        {"a trailer laid out loosely", "  interpolation \r\n loop\t1 constant style solid\n\n", 0, M::Constant},
        {"the view in another order", "interpolation\nloop 0\nease\ncamera 1 2 -3 4 5\nfigure 0\nstyle wireframe\n", 0,
         M::Ease},
        {"some notes", "notes: the walk, second take\n", 0, M::Smooth},
        {"a number", "12\n13\n", 0, M::Smooth},
        {"the word in a sentence", "interpolation was smooth here\n", 0, M::Smooth},
        {"the word run on", "interpolations\nloop 0\nlinear\n", 0, M::Smooth},
        {"only the first line", "interpolation\n", 30, M::Smooth},
        {"no loop flag", "interpolation\nlinear\n", 31, M::Smooth},
        {"a loop flag of 2", "interpolation\nloop 2\nlinear\n", 31, M::Smooth},
        {"a mode missing", "interpolation\nloop 1\n", 31, M::Smooth},
        {"an unknown mode", "interpolation\nloop 1\nbouncy\n", 32, M::Smooth},
        {"a mode too many", "interpolation\nloop 1\nlinear\nlinear\n", 33, M::Smooth},
        {"an unknown style", "interpolation\nloop 0\nsmooth\nstyle glossy\n", 33, M::Smooth},
        {"a style twice", "interpolation\nloop 0\nsmooth\nstyle solid\nstyle solid\n", 34, M::Smooth},
        {"a figure of 2", "interpolation\nloop 0\nsmooth\nfigure 2\n", 33, M::Smooth},
        {"a camera of four numbers", "interpolation\nloop 0\nsmooth\ncamera 0 0 -7.5 30\n", 33, M::Smooth},
        {"a camera at infinity", "interpolation\nloop 0\nsmooth\ncamera 0 0 inf 0 0\n", 33, M::Smooth},
        {"notes after the trailer", "interpolation\nloop 0\nsmooth\nfigure 1\nthanks\n", 34, M::Smooth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Keyframe table[MAX_KEYFRAMES];
        for (int i = 0; i < MAX_KEYFRAMES; i++) {
            table[i].setTime(9.0f);
            table[i].setMode(M::Ease);
        }
        int maxValid = 7;
        AnimationSettings settings;
        settings.loop = true;
        settings.view.showFigure = 1;
        const LoadResult result = readText(file + c.after, table, &maxValid, &settings);
        if (c.badLine == 0) {
            ASSERT_EQ(result.kind, LoadResult::Loaded);
            EXPECT_EQ(maxValid, 0);
            EXPECT_EQ(table[0].getMode(), c.mode);
            EXPECT_EQ(table[0].getTime(), 0.0f);
            continue;
        }
        EXPECT_EQ(result.kind, LoadResult::Invalid);
        EXPECT_EQ(result.line, c.badLine);
        // Nothing loaded: the table, the count and the settings as they were.
        EXPECT_EQ(maxValid, 7);
        EXPECT_EQ(table[0].getTime(), 9.0f);
        EXPECT_EQ(table[0].getMode(), M::Ease);
        EXPECT_TRUE(settings.loop);
        EXPECT_EQ(settings.view.showFigure, 1);
    }
}

// A file without a trailer is all Smooth, whatever the slots held before,
// with no loop and the start view, and says it held none of them.
TEST(KeyframeTrailer, AFileWithoutOneLoadsAsItAlwaysDid) {
    Keyframe saved[MAX_KEYFRAMES];
    threeKeyframes(saved);
    Keyframe table[MAX_KEYFRAMES];
    for (Keyframe& slot : table) slot.setMode(M::Constant);
    int maxValid = 0;
    AnimationSettings settings;
    ASSERT_EQ(readText(blocksAlone(saved, 2), table, &maxValid, &settings).kind, LoadResult::Loaded);
    for (int i = 0; i <= 2; i++) EXPECT_EQ(table[i].getMode(), M::Smooth) << i;
    EXPECT_EQ(table[3].getMode(), M::Constant);
    EXPECT_FALSE(settings.inFile);
    EXPECT_FALSE(settings.loop);
    EXPECT_TRUE(sameView(settings.view, ViewSettings()));
}

}  // namespace
