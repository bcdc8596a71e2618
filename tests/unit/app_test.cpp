// The application's state and button operations, with control windows that
// have no window behind them (the control layer builds window-less windows
// when GLUT is not initialised), so no X server is needed.

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "animator.h"
#include "application.h"
#include "control_display.h"
#include "control_windows.h"
#include "curve_window.h"
#include "editing.h"
#include "frame_files.h"
#include "glui.h"
#include "keyframe_buttons.h"
#include "keyframe_table.h"
#include "playback.h"
#include "pose_commands.h"
#include "scratch_files.h"
#include "transport.h"

namespace {

void startOnce() {
    // The control windows belong to the whole process and outlast each test, while SetUp runs
    // before every test of the fixture. The flag keeps initGlui from building them a second time.
    static bool started = false;
    if (started) return;
    started = true;
    initGlui();
}

GLUI* keyframeControl() { return GLUI_Master.find_glui("Keyframe Control"); }

// The status line, and the summary beside Quit: the window's static texts.
GLUI_StaticText* staticText(int nth) {
    // Counts from 0, and only static texts move the count, because seen++ is not reached for other
    // controls. 0 is the status line and 1 the summary.
    int seen = 0;
    for (const auto& control : keyframeControl()->get_controls()) {
        auto* text = dynamic_cast<GLUI_StaticText*>(control.get());
        if (text && seen++ == nth) return text;
    }
    ADD_FAILURE() << "no static text " << nth;
    return nullptr;
}

// Right and left limbs use the same labels in Joint Control, so nth tells them apart: "knee:" with
// 0 is the right knee, with 1 the left.
GLUI_Spinner* spinner(const char* window, const char* label, int nth = 0) {
    GLUI* glui = GLUI_Master.find_glui(window);
    EXPECT_NE(glui, nullptr) << window;
    // The cast gives null when the label belongs to another kind of control, so the check below
    // also catches a control that has changed its type.
    auto* s = dynamic_cast<GLUI_Spinner*>(glui->find_control(label, nth));
    EXPECT_NE(s, nullptr) << window << " / " << label;
    return s;
}

std::string statusText() { return shownStatus(); }

// Runs each test in a fresh temporary directory with the start-up state.
class App : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the change of directory, so the controls are built while the process is
        // still in the directory it was started from.
        startOnce();
        ASSERT_EQ(getcwd(oldCwd, sizeof oldCwd), oldCwd);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override {
        startAfresh();
        ASSERT_EQ(chdir(oldCwd), 0);
    }

    // The state the program starts with, for a test that runs several cases.
    void startAfresh() {
        // Playback comes first because ending it can leave a step of its own in the history.
        // Emptying the document afterwards removes that step too; the other way round, the next
        // test could start with something to undo.
        stopPlayback();
        // The next test starts, as the program does, with nothing to undo or lose.
        document.startAfresh();
        // The document has been changed behind the controls, so the record and the summary are
        // shown anew; the controls would otherwise still display the last test's values.
        showJointRecord();
        showAnimationSummary();
    }

    scratch::Directory dir;
    char oldCwd[4096];
};

TEST_F(App, StartsWithOneKeyframeAtTimeZeroAndTheControlsShowingIt) {
    for (int i = 0; i < MAX_KEYFRAMES; i++) {
        // Slots beyond the animation carry their own index as well, so that loading an unused slot
        // keeps its number.
        EXPECT_EQ(document.keyframes[i].getID(), i);
        EXPECT_EQ(document.keyframes[i].getTime(), 0.0f);
        for (int d = 0; d < NUM_DOFS; d++) EXPECT_EQ(document.keyframes[i].getDOF(d), 0.0f);
    }
    EXPECT_EQ(document.maxValidKeyframe, 0);
    EXPECT_EQ(document.joint_ui_data.getID(), 0);
    EXPECT_EQ(document.joint_ui_data.getTime(), 0.0f);
    EXPECT_FALSE(playing());
    // No idle callback is set while nothing plays, so the main loop is not kept busy redrawing.
    EXPECT_EQ(GLUI_Master.get_glutIdleFunc(), nullptr);
    // One twenty-fourth of a second as a float, compared exactly because the frame times are
    // multiples of it.
    EXPECT_EQ(DUMP_SEC_PER_FRAME, 0.041666668f);
    EXPECT_EQ(statusText(), "Status: Ready");
    EXPECT_EQ(viewSettings.renderStyle, 0);
}

// Every joint spinner edits its own DOF of the joint record, within its
// limits: clamped, or wrapped for the root rotations.
TEST_F(App, JointSpinnersAreBoundToTheirDofsWithTheirLimits) {
    const struct {
        const char* label;
        // Which of the controls with this label is meant, counted from 0: the right limb comes
        // first, then the left.
        int nth;
        int dof;
        float low, high;
        // True for the root rotations, where a value past one limit comes out at the other; the
        // remaining joints stop at the limit they passed.
        bool wraps;
    } joints[] = {
        {"translate x:", 0, ROOT_TRANSLATE_X, -5, 5, false},
        {"translate y:", 0, ROOT_TRANSLATE_Y, -5, 5, false},
        {"translate z:", 0, ROOT_TRANSLATE_Z, -5, 5, false},
        {"rotate x:", 0, ROOT_ROTATE_X, -180, 180, true},
        {"rotate y:", 0, ROOT_ROTATE_Y, -180, 180, true},
        {"rotate z:", 0, ROOT_ROTATE_Z, -180, 180, true},
        {"head:", 0, HEAD, -180, 180, false},
        {"beak:", 0, BEAK, 0, 1, false},
        {"shoulder pitch:", 0, R_SHOULDER_PITCH, -45, 45, false},
        {"shoulder yaw:", 0, R_SHOULDER_YAW, -45, 45, false},
        {"shoulder roll:", 0, R_SHOULDER_ROLL, -45, 45, false},
        {"elbow:", 0, R_ELBOW, 0, 75, false},
        {"shoulder pitch:", 1, L_SHOULDER_PITCH, -45, 45, false},
        {"shoulder yaw:", 1, L_SHOULDER_YAW, -45, 45, false},
        {"shoulder roll:", 1, L_SHOULDER_ROLL, -45, 45, false},
        {"elbow:", 1, L_ELBOW, 0, 75, false},
        {"hip pitch:", 0, R_HIP_PITCH, -45, 45, false},
        {"hip yaw:", 0, R_HIP_YAW, -45, 45, false},
        {"hip roll:", 0, R_HIP_ROLL, -45, 45, false},
        {"knee:", 0, R_KNEE, 0, 75, false},
        {"hip pitch:", 1, L_HIP_PITCH, -45, 45, false},
        {"hip yaw:", 1, L_HIP_YAW, -45, 45, false},
        {"hip roll:", 1, L_HIP_ROLL, -45, 45, false},
        {"knee:", 1, L_KNEE, 0, 75, false},
    };
    for (const auto& j : joints) {
        SCOPED_TRACE(std::string(j.label) + " #" + std::to_string(j.nth));
        GLUI_Spinner* s = spinner("Joint Control", j.label, j.nth);
        // A quarter of the way and not the middle: the middle of -45 to 45 is 0, the value the
        // joint already has, and would prove nothing. A quarter gives -22.5 there, and 18.75 for 0
        // to 75.
        const float inside = j.low + (j.high - j.low) * 0.25f;
        s->user_set_float(inside);
        // Looks at the whole record and not just the expected joint, so a spinner that is bound to
        // a second joint, or to the wrong one, shows up.
        for (int d = 0; d < NUM_DOFS; d++) EXPECT_EQ(document.joint_ui_data.getDOF(d), d == j.dof ? inside : 0.0f) << d;
        // One past the limit: 76 on a knee stays at 75, while 181 on a root rotation becomes
        // exactly -180, the opposite limit, and not -179.
        s->user_set_float(j.high + 1);
        EXPECT_EQ(document.joint_ui_data.getDOF(j.dof), j.wraps ? j.low : j.high);
        s->user_set_float(j.low - 1);
        EXPECT_EQ(document.joint_ui_data.getDOF(j.dof), j.wraps ? j.high : j.low);
        // Back to 0, since the next round expects each joint but its own to be zero.
        s->user_set_float(0.0f);
    }
}

struct SizeCase {
    // The arguments after the program's name.
    std::vector<const char*> args;
    int width, height;
    bool usage;
    // Set where a size was cut down to 16384, which must be reported in one line of output.
    bool reduced;
};

TEST(WindowSize, ComesFromExactlyTwoArguments) {
    // Any number of arguments but two gives the default size and the usage text. With two, the
    // leading number of each is read and the rest ignored, so "800x600" gives 800 and "abc" gives
    // 0. Zero and negative sizes are passed on without a message, and sizes above 16384 are cut to
    // it.
    const SizeCase cases[] = {
        {{}, 640, 480, true, false},
        {{"800"}, 640, 480, true, false},
        {{"1", "2", "3"}, 640, 480, true, false},
        {{"800", "600"}, 800, 600, false, false},
        {{"800x600", "1"}, 800, 1, false, false},
        {{"  42abc", "-7"}, 42, -7, false, false},
        {{"abc", "0"}, 0, 0, false, false},
        {{"100000", "600"}, 16384, 600, false, true},
        {{"900", "32767"}, 900, 16384, false, true},
    };
    for (const SizeCase& c : cases) {
        // The list is built as main receives it, with the program's name first, so two arguments
        // make a count of three.
        std::vector<char*> argv = {const_cast<char*>("quillo")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        // GoogleTest captures one stream at a time, so each capture is ended, by fetching its
        // text, before the next round begins.
        testing::internal::CaptureStdout();
        readWindowSize((int)argv.size(), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string label = "with " + std::to_string(c.args.size()) + " argument(s)";
        EXPECT_EQ(Win[0], c.width) << label;
        EXPECT_EQ(Win[1], c.height) << label;
        if (c.usage) {
            EXPECT_EQ(out, "Usage: quillo [width] [height]\nUsing 640x480 window by default...\n") << label;
        } else if (c.reduced) {
            // Only the number of lines and the limit are fixed here; the wording of the message
            // may change without breaking the test.
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
            EXPECT_NE(out.find("16384"), std::string::npos) << out;
        } else {
            EXPECT_EQ(out, "") << label;
        }
    }
}

// "Keyframe Control" and "Render Control" beside it must fit a 1024-pixel
// screen, and a long status message must read in full without widening it.
TEST_F(App, KeyframeControlStaysNarrowAndWrapsLongStatusText) {
    int width, height;
    keyframeControl()->measure(width, height);
    // Render Control stands beside it, 23 pixels on: both within a
    // 1024-pixel screen.
    int renderWidth, renderHeight;
    GLUI_Master.find_glui("Render Control")->measure(renderWidth, renderHeight);
    EXPECT_LE(width + 23 + renderWidth, 1024);
    GLUI_StaticText* status = staticText(0);
    // The height of the short text, taken before a long message is set, as the least the wrapped
    // text may have.
    const float oneLine = status->get_rect().h;

    for (const char* message : {"Status: Invalid keyframe file keyframes.txt at line 2147483647",
                                "Status: Failed to write 9999 of 9999 frame file(s)",
                                "Status: Failed to write file keyframes.txt: No space left on device"}) {
        status->set_text(message);
        int w, h;
        // Measuring lays the window out again for the new text. The rectangle read below is the
        // one from that layout, so it must not be read earlier.
        keyframeControl()->measure(w, h);
        EXPECT_EQ(w, width) << message;
        const GLUI_Rect r = status->get_rect();
        EXPECT_LE(r.x + r.w, w) << message;
        // Wrapped text grows downward, so the window has to grow with it: the text's lower edge
        // must still lie inside.
        EXPECT_LE(r.y + r.h, h) << message;
        EXPECT_GE(r.h, oneLine) << message;
    }
    // The windows outlive this test, and starting afresh does not set the status text, so it is
    // put back by hand.
    status->set_text("Status: Ready");
}

// "Interpolation" shows the mode of the keyframe "Keyframe ID:" names,
// however it came to name it, and a click sets that keyframe's; "Loop"
// shows and sets the document's. Undo brings both back into the controls.
TEST_F(App, InterpolationAndLoopShowAndSetTheDocuments) {
    GLUI* keyframes = keyframeControl();
    GLUI_RadioGroup* modes = nullptr;  // the window's one radio group
    // The group is looked up by its type, not by a label, and the first one met is kept.
    for (const auto& control : keyframes->get_controls())
        if (!modes) modes = dynamic_cast<GLUI_RadioGroup*>(control.get());
    auto* loop = dynamic_cast<GLUI_Checkbox*>(keyframes->find_control("Loop"));
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(loop, nullptr);
    for (int i = 0; i < 3; i++) document.keyframes[i].setTime((float)i);
    document.keyframes[2].setMode(InterpolationMode::Ease);
    document.maxValidKeyframe = 2;
    // The three keyframes were set directly. This makes them the state that the undos further down
    // end at, so emptying the history does not take the keyframes away.
    document.followEdits();

    // The buttons stand in the order of the enumeration, so a mode's value is also the index of
    // its button. The record names keyframe 0 at the start, so the click sets that one.
    modes->user_select(static_cast<int>(InterpolationMode::Linear));
    EXPECT_EQ(document.keyframes[0].getMode(), InterpolationMode::Linear);
    EXPECT_EQ(statusText(), "Status: Keyframe 0 to 1: Linear");
    EXPECT_EQ(document.summary(), "Keyframes 0-2, 2.00 s, unsaved");

    // Typing the ID is enough to show that keyframe's mode; nothing has been loaded yet. The two
    // ways that follow are a load and a key of the view.
    spinner("Keyframe Control", "Keyframe ID:")->user_set_int(2);  // typed
    EXPECT_EQ(modes->get_int_val(), static_cast<int>(InterpolationMode::Ease));
    spinner("Keyframe Control", "Keyframe ID:")->user_set_int(1);
    loadKeyframeButton(0);
    EXPECT_EQ(modes->get_int_val(), static_cast<int>(InterpolationMode::Smooth));
    special(GLUT_KEY_HOME, 0, 0);  // the view's keys land on keyframe 0
    EXPECT_EQ(document.joint_ui_data.getID(), 0);
    EXPECT_EQ(modes->get_int_val(), static_cast<int>(InterpolationMode::Linear));

    loop->user_toggle();
    EXPECT_TRUE(document.loop);
    // undoEdit brings the document back and refreshes the controls too, which is why the checkbox
    // can be read straight afterwards.
    undoEdit();
    EXPECT_FALSE(document.loop);
    EXPECT_EQ(loop->get_int_val(), 0);
    // The condition does the work: each test of it undoes one step until none is left. This calls
    // the document directly, so the controls know nothing of it until showJointRecord runs.
    while (document.undo().status != "Status: Nothing to undo") {
    }
    showJointRecord();
    EXPECT_EQ(document.keyframes[0].getMode(), InterpolationMode::Smooth);
    EXPECT_EQ(modes->get_int_val(), static_cast<int>(InterpolationMode::Smooth));
}

TEST_F(App, LoadKeyframeCopiesTheSlotAndShowsIt) {
    // Slot 7 lies beyond the animation's only keyframe, and loading it is allowed all the same.
    spinner("Keyframe Control", "Keyframe ID:")->user_set_int(7);
    loadKeyframeButton(0);
    EXPECT_EQ(document.joint_ui_data.getID(), 7);
    EXPECT_EQ(document.joint_ui_data.getTime(), 0.0f);
    EXPECT_EQ(statusText(), "Status: Keyframe 7 loaded successfully");

    document.keyframes[2].setTime(1.5f);
    *document.keyframes[2].getDOFPtr(ROOT_TRANSLATE_Y) = 2.25f;
    *document.keyframes[2].getDOFPtr(L_KNEE) = 30.0f;
    spinner("Keyframe Control", "Keyframe ID:")->user_set_int(2);
    loadKeyframeButton(0);
    EXPECT_FLOAT_EQ(spinner("Keyframe Control", "Time:")->get_float_val(), 1.5f);
    EXPECT_FLOAT_EQ(spinner("Joint Control", "translate y:")->get_float_val(), 2.25f);
    EXPECT_FLOAT_EQ(spinner("Joint Control", "knee:", 1)->get_float_val(), 30.0f);
    // The right knee must stay at 0 while the left shows 30; this would fail if the two like-named
    // spinners were swapped.
    EXPECT_FLOAT_EQ(spinner("Joint Control", "knee:", 0)->get_float_val(), 0.0f);
}

TEST_F(App, LoadKeyframeBringsStoredValuesWithinTheControlsLimits) {
    // As a keyframe file can leave them: an ID beyond the table and a knee
    // angle beyond its limit.
    document.keyframes[3].setID(40);
    *document.keyframes[3].getDOFPtr(R_KNEE) = 90.0f;
    // The ID is written directly into the record, so sync_live is needed to make the controls take
    // it over before the button is pressed.
    document.joint_ui_data.setID(3);
    keyframeControl()->sync_live();

    loadKeyframeButton(0);

    // The record takes the limits of the controls: 40 becomes 31, the last slot, and a knee of 90
    // becomes 75.
    EXPECT_EQ(document.joint_ui_data.getID(), 31);
    EXPECT_EQ(document.joint_ui_data.getDOF(R_KNEE), 75.0f);
    // The limits are applied to the copy in the joint record. The stored keyframe keeps 40 and 90,
    // so merely looking at it does not alter the animation.
    EXPECT_EQ(document.keyframes[3].getID(), 40);
    EXPECT_EQ(document.keyframes[3].getDOF(R_KNEE), 90.0f);
    // The next Update Keyframe would store into slot 31, so the status says so.
    EXPECT_EQ(statusText(), "Status: Keyframe 3 loaded successfully; it carries ID 31");
}

TEST_F(App, UpdateKeyframeStoresThePoseAndExtendsTheAnimation) {
    // The spinners edit the joint record in place, so its values must stay at the same address.
    // Storing and loading may copy values into the record but not replace its storage; the last
    // line of the test checks this.
    const float* dofAddress = document.joint_ui_data.getDOFPtr(0);
    spinner("Joint Control", "translate x:")->user_set_float(1.25f);
    spinner("Joint Control", "rotate z:")->user_set_float(-90.0f);
    spinner("Keyframe Control", "Time:")->user_set_float(2.5f);
    // From last keyframe 0 straight to slot 5, so slots 1 to 4 become part of the animation
    // without having been set, and the status has to say so.
    spinner("Keyframe Control", "Keyframe ID:")->user_set_int(5);

    updateKeyframeButton(0);
    EXPECT_EQ(statusText(), "Status: Keyframe 5 updated; keyframes 1-4 in between hold no pose of yours");
    EXPECT_EQ(document.maxValidKeyframe, 5);
    EXPECT_EQ(document.keyframes[5].getID(), 5);
    EXPECT_EQ(document.keyframes[5].getTime(), 2.5f);
    EXPECT_EQ(document.keyframes[5].getDOF(ROOT_TRANSLATE_X), 1.25f);
    EXPECT_EQ(document.keyframes[5].getDOF(ROOT_ROTATE_Z), -90.0f);

    // A lower slot never shortens the animation.
    spinner("Keyframe Control", "Keyframe ID:")->user_set_int(2);
    updateKeyframeButton(0);
    EXPECT_EQ(document.maxValidKeyframe, 5);

    // What was stored comes back exactly.
    spinner("Joint Control", "translate x:")->user_set_float(-3.0f);
    spinner("Keyframe Control", "Keyframe ID:")->user_set_int(5);
    loadKeyframeButton(0);
    EXPECT_EQ(document.joint_ui_data.getDOF(ROOT_TRANSLATE_X), 1.25f);
    EXPECT_EQ(document.joint_ui_data.getTime(), 2.5f);
    EXPECT_EQ(document.joint_ui_data.getDOFPtr(0), dofAddress);
}

TEST_F(App, KeyframeFileButtonsReportOnTheStatusLine) {
    // The table is still the starting one, so there is nothing to lose and the button tries the
    // file at once, without asking for a second press.
    loadKeyframesFromFileButton(0);
    EXPECT_EQ(statusText(), "Status: Failed to open file keyframes.txt: No such file or directory");

    document.keyframes[1].setTime(1.0f);
    *document.keyframes[1].getDOFPtr(HEAD) = 12.5f;
    document.maxValidKeyframe = 1;
    saveKeyframesToFileButton(0);
    EXPECT_EQ(statusText(), "Status: Keyframes saved successfully");

    // A table that differs from the file is replaced only on a second press.
    document.keyframes[1].setTime(9.0f);
    // Makes the table differ from the file just saved in its length as well as in a time, so the
    // load has both to restore.
    document.maxValidKeyframe = 0;
    loadKeyframesFromFileButton(0);
    EXPECT_EQ(statusText(), "Status: Unsaved keyframes: press Load Keyframes From File again to replace them");
    // The first press only warns; the changed time is still there until the second press.
    EXPECT_EQ(document.keyframes[1].getTime(), 9.0f);
    loadKeyframesFromFileButton(0);
    EXPECT_EQ(statusText(), "Status: Keyframes loaded successfully");
    EXPECT_EQ(document.maxValidKeyframe, 1);
    EXPECT_EQ(document.keyframes[1].getTime(), 1.0f);
    EXPECT_EQ(document.keyframes[1].getDOF(HEAD), 12.5f);

    std::ofstream("keyframes.txt") << "1\n\n0\n0.0\nbad\n";
    loadKeyframesFromFileButton(0);
    EXPECT_EQ(statusText(), "Status: Invalid keyframe file keyframes.txt at line 5");
    EXPECT_EQ(document.maxValidKeyframe, 1);
}

// A render of keyframes near the float limit can leave such a pose in the
// joint record; stored, it could be neither played nor saved.
TEST_F(App, UpdateAndSaveRefuseValuesThatAreNotFiniteNamingTheKeyframeAndTheValue) {
    // Contents that are easy to recognise: if the refused save had opened the file for writing
    // first, this text would be gone.
    std::ofstream("keyframes.txt") << "old";
    document.joint_ui_data.setID(4);
    *document.joint_ui_data.getDOFPtr(R_KNEE) = std::numeric_limits<float>::quiet_NaN();
    updateKeyframeButton(0);
    EXPECT_EQ(statusText(), "Status: Keyframe 4 not updated: right knee is not a finite number");
    EXPECT_EQ(document.keyframes[4].getDOF(R_KNEE), 0.0f);
    EXPECT_EQ(document.maxValidKeyframe, 0);

    // Slot 2 must belong to the animation for its time to be checked, as slots past the last
    // keyframe are not saved.
    document.maxValidKeyframe = 2;
    document.keyframes[2].setTime(-std::numeric_limits<float>::infinity());
    saveKeyframesToFileButton(0);
    EXPECT_EQ(statusText(), "Status: Keyframes not saved: time of keyframe 2 is not a finite number");
    std::ifstream in("keyframes.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(App, FileFailuresSayWhy) {
    const struct {
        const char* name;
        void (*prepare)();
        // The lambdas above capture nothing and so convert to plain function pointers, as do the
        // button callbacks themselves.
        void (*button)(int);
        const char* status;
    } cases[] = {
        {"load a directory", [] { EXPECT_EQ(mkdir("keyframes.txt", 0755), 0); }, loadKeyframesFromFileButton,
         "Status: Failed to open file keyframes.txt: not a regular file"},
        {"save over a directory", [] { EXPECT_EQ(mkdir("keyframes.txt", 0755), 0); }, saveKeyframesToFileButton,
         "Status: Failed to open file keyframes.txt: Is a directory"},
        {"save into a missing directory", [] { EXPECT_EQ(symlink("missing/keyframes.txt", "keyframes.txt"), 0); },
         saveKeyframesToFileButton, "Status: Failed to open file keyframes.txt: No such file or directory"},
        {"load a file over 16 MiB",
         [] {
             // truncate lengthens the file to 16777217 bytes, one more than 16 MiB, without the
             // test having to write that much.
             std::ofstream("keyframes.txt") << "0\n";
             EXPECT_EQ(truncate("keyframes.txt", 16 * 1024 * 1024 + 1), 0);
         },
         loadKeyframesFromFileButton,
         "Status: Failed to open file keyframes.txt: over 16 MiB, too large for a keyframe file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, be it a directory, a link or a file. A symbolic link
        // is itself removed and not followed.
        std::filesystem::remove_all("keyframes.txt");
        c.prepare();
        c.button(0);
        EXPECT_EQ(statusText(), c.status);
    }
}

TEST_F(App, StartStopTogglesPlaybackAndItsIdleCallback) {
    // There is no main loop in the tests, so starting only sets the state and the idle callback; a
    // test that needs a frame calls animationStep itself.
    animateButton(0);
    EXPECT_TRUE(playing());
    EXPECT_EQ(GLUI_Master.get_glutIdleFunc(), &animate);
    EXPECT_EQ(statusText(), "Status: Animating...");

    // The same callback starts and stops, and the number it is given plays no part: 12345 stops
    // what 0 started.
    animateButton(12345);
    EXPECT_FALSE(playing());
    EXPECT_EQ(GLUI_Master.get_glutIdleFunc(), nullptr);
    EXPECT_EQ(statusText(), "Status: Animation stopped");
}

TEST_F(App, PlaybackStepPutsThePoseIntoTheJointRecordAndOnlyTimeFollows) {
    // Translate x from -2 at 0 s to 2 at 100 s: the step runs close to 0 s.
    *document.keyframes[0].getDOFPtr(ROOT_TRANSLATE_X) = -2.0f;
    document.keyframes[1].setTime(100.0f);
    *document.keyframes[1].getDOFPtr(ROOT_TRANSLATE_X) = 2.0f;
    document.maxValidKeyframe = 1;

    animateButton(0);
    animationStep();
    // The step runs on real time, so t is not known beforehand. It is read back, and the pose is
    // checked against it.
    const float t = document.joint_ui_data.getTime();
    EXPECT_GE(t, 0.0f);
    EXPECT_LT(t, 5.0f);
    // With two keyframes the expected path is a straight line: 4 units in 100 s from -2, so t = 1
    // would give -1.96.
    EXPECT_NEAR(document.joint_ui_data.getDOF(ROOT_TRANSLATE_X), -2.0f + 4.0f * t / 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(spinner("Keyframe Control", "Time:")->get_float_val(), t);
    // The joint record has moved, but its spinner still shows 0: during playback only the time is
    // refreshed at each frame.
    EXPECT_EQ(spinner("Joint Control", "translate x:")->get_float_val(), 0.0f);
    // Stopping brings the joint spinners up to date, so what they show is again what would be
    // stored.
    animateButton(0);
    EXPECT_EQ(document.joint_ui_data.getTime(), t);  // stopping keeps the last time
    // ... and the joint spinners then show the pose Update Keyframe would store.
    EXPECT_EQ(spinner("Joint Control", "translate x:")->get_float_val(),
              document.joint_ui_data.getDOF(ROOT_TRANSLATE_X));
    EXPECT_NE(document.joint_ui_data.getDOF(ROOT_TRANSLATE_X), 0.0f);
}

// Playback moves only the playhead: a table loaded while it runs must show
// on the timeline at once, and the playhead then follows the new clock.
TEST_F(App, KeyframesLoadedDuringPlaybackShowOnTheTimeline) {
    // The file begins with the index of the last keyframe and a blank line. Each keyframe then has
    // its ID, its time, one line per joint value and a closing blank line.
    std::string file = "1\n\n";
    for (const char* time : {"0.0", "50.0"}) {
        file += std::string("0\n") + time + "\n";
        for (int d = 0; d < NUM_DOFS; d++) file += "0\n";
        file += "\n";
    }
    scratch::writeFile("keyframes.txt", file);
    auto* timeline = dynamic_cast<GLUI_Timeline*>(GLUI_Master.find_glui("Keyframe Control")->find_control("Timeline"));
    ASSERT_NE(timeline, nullptr);

    // Playback has to be running before the load, since the test is about a table that changes
    // underneath it.
    animateButton(0);
    loadKeyframesFromFileButton(0);
    ASSERT_EQ(statusText(), "Status: Keyframes loaded successfully");
    // Past the control windows' refresh interval, so the step shows its time.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    animationStep();
    const std::string shown = timeline->shown_text();
    // The playhead's time depends on the real clock, so only the text before it and the text after
    // it are compared.
    EXPECT_EQ(shown.rfind("ticks 0.000,50.000 selected 0 playhead ", 0), 0u) << shown;
    // " end 50.000" is 11 characters long, which is why the last 11 are taken.
    EXPECT_EQ(shown.substr(shown.size() - 11), " end 50.000") << shown;
    EXPECT_GT(document.joint_ui_data.getTime(), 0.0f);
    EXPECT_EQ(timeline->get_playhead(), document.joint_ui_data.getTime());
}

TEST_F(App, UpdateKeyframeSaysWhatTheAnimationNowHolds) {
    // Keyframes 0-2 at 0, 1 and 2 s; each case stores one slot at one time.
    struct {
        const char* name;
        int id;
        float time;
        const char* status;
        int lastKeyframe;
    } cases[] = {
        {"in order", 1, 1.5f, "Status: Keyframe 1 updated; its time moved from 1.000 s to 1.500 s", 2},
        {"next slot", 3, 3.0f, "Status: Keyframe 3 updated successfully", 3},
        {"one slot beyond", 4, 4.0f, "Status: Keyframe 4 updated; keyframe 3 in between holds no pose of yours", 4},
        {"several beyond", 6, 4.0f, "Status: Keyframe 6 updated; keyframes 3-5 in between hold no pose of yours", 6},
        {"before the previous", 2, 0.5f,
         "Status: Keyframe 2 updated; its time moved from 2.000 s to 0.500 s; its time is before keyframe 1's, so "
         "playback jumps",
         2},
        {"after the next", 0, 1.5f,
         "Status: Keyframe 0 updated; its time moved from 0.000 s to 1.500 s; its time is after keyframe 1's, so "
         "playback jumps",
         2},
        {"at the previous one's time", 2, 1.0f,
         "Status: Keyframe 2 updated; its time moved from 2.000 s to 1.000 s; its time equals keyframe 1's, so "
         "playback jumps",
         2},
        {"at the next one's time", 1, 2.0f,
         "Status: Keyframe 1 updated; its time moved from 1.000 s to 2.000 s; its time equals keyframe 2's, so "
         "playback jumps",
         2},
        {"after the last, at its time", 3, 2.0f,
         "Status: Keyframe 3 updated; its time equals keyframe 2's, so playback jumps", 3},
    };
    for (const auto& c : cases) {
        // Earlier cases stored into slots 3, 4 and 6, so the times above slot 2 go back to 0
        // before each case. The poses need no reset, because no case changes a joint.
        for (int i = 0; i < MAX_KEYFRAMES; i++) document.keyframes[i].setTime(i <= 2 ? (float)i : 0.0f);
        document.maxValidKeyframe = 2;
        spinner("Keyframe Control", "Keyframe ID:")->user_set_int(c.id);
        spinner("Keyframe Control", "Time:")->user_set_float(c.time);
        updateKeyframeButton(0);
        EXPECT_EQ(statusText(), c.status) << c.name;
        EXPECT_EQ(document.keyframes[c.id].getTime(), c.time) << c.name;
        EXPECT_EQ(document.maxValidKeyframe, c.lastKeyframe) << c.name;
        // The expected summary is built with animationSummary from the new last keyframe, so this
        // checks that the window was refreshed and not how the text is worded.
        EXPECT_EQ(std::string(staticText(1)->get_text()),
                  animationSummary(c.lastKeyframe, document.keyframes[c.lastKeyframe].getTime()) + ", unsaved")
            << c.name;
    }
}

// The slots above a shorter file's last keyframe keep what they held, the
// longer file's keyframes: an update beyond them takes those into the
// animation, and the status line says so, with their times.
TEST_F(App, UpdateBeyondALoadedFileNamesThePosesLeftFromBeforeTheLoad) {
    const auto load = [](int count) {
        std::string file = std::to_string(count - 1) + "\n\n";
        for (int k = 0; k < count; k++) {
            // Keyframe k stands at k seconds, so the times in the status line tell which slots
            // they came from. The head of 10 makes these poses differ from an unused slot.
            file += std::to_string(k) + "\n" + std::to_string(k) + ".0\n";
            for (int d = 0; d < NUM_DOFS; d++) file += d == HEAD ? "10\n" : "0\n";
            file += "\n";
        }
        scratch::writeFile("keyframes.txt", file);
        loadKeyframesFromFileButton(0);
        // The button asks first if the table has unsaved changes. Pressing again only in that case
        // keeps the helper usable from either state.
        if (statusText().rfind("Status: Unsaved keyframes", 0) == 0) loadKeyframesFromFileButton(0);
        ASSERT_EQ(statusText(), "Status: Keyframes loaded successfully");
    };
    const struct {
        // The sizes of the first and the second file, and the slot updated after both. With 5, 1
        // and 4, the second file replaces slot 0 only, so updating slot 4 takes in slots 1 to 3
        // with the first file's times. In the last case both files have two keyframes, and slots 2
        // and 3 were never filled.
        int loaded, then, id;
        const char* status;
    } cases[] = {
        {5, 1, 4,
         "Status: Keyframe 4 updated; keyframes 1-3 in between hold poses from before the last load, at 1.000, "
         "2.000, 3.000 s"},
        {3, 1, 2,
         "Status: Keyframe 2 updated; keyframe 1 in between holds a pose from before the last load, at 1.000 s"},
        {9, 1, 8,
         "Status: Keyframe 8 updated; keyframes 1-7 in between hold poses from before the last load, at 1.000, "
         "2.000, 3.000, ..., 7.000 s"},
        {2, 2, 4, "Status: Keyframe 4 updated; keyframes 2-3 in between hold no pose of yours"},
    };
    for (const auto& c : cases) {
        load(c.loaded);
        load(c.then);
        spinner("Keyframe Control", "Keyframe ID:")->user_set_int(c.id);
        // Later than any time the files left behind, so no note about times out of order is added
        // to the status.
        spinner("Keyframe Control", "Time:")->user_set_float(9.0f);
        updateKeyframeButton(0);
        EXPECT_EQ(statusText(), c.status) << c.loaded << " then " << c.then;
        // Removes the poses left in the upper slots; the last case expects slots 2 and 3 to be
        // unused, though the nine-keyframe case filled them.
        startAfresh();
    }
}

// A file whose times do not rise is loaded as it is, and the status line
// says where playback will jump.
TEST_F(App, LoadingKeyframesWhoseTimesDoNotRiseSaysWhere) {
    const struct {
        std::vector<float> times;
        const char* status;
    } cases[] = {
        {{0, 1, 2}, "Status: Keyframes loaded successfully"},
        {{0, 1, 1, 2},
         "Status: Keyframes loaded successfully; keyframe 2's time equals keyframe 1's, so playback jumps"},
        {{0, 2, 1},
         "Status: Keyframes loaded successfully; keyframe 2's time is before keyframe 1's, so playback jumps"},
        {{0, 0}, "Status: Keyframes loaded successfully; keyframe 1's time equals keyframe 0's, so playback jumps"},
    };
    for (const auto& c : cases) {
        // The first line is the index of the last keyframe, one less than the number of times.
        std::string file = std::to_string(c.times.size() - 1) + "\n\n";
        for (size_t k = 0; k < c.times.size(); k++) {
            file += std::to_string(k) + "\n" + std::to_string(c.times[k]) + "\n";
            for (int d = 0; d < NUM_DOFS; d++) file += "0\n";
            file += "\n";
        }
        scratch::writeFile("keyframes.txt", file);
        // No second press is needed in any round: the table is either the starting one or just
        // what the round before loaded, so nothing is unsaved.
        loadKeyframesFromFileButton(0);
        EXPECT_EQ(statusText(), c.status) << file;
        EXPECT_EQ(document.maxValidKeyframe, (int)c.times.size() - 1);
    }
}

// Playback puts its own pose and time into the joint record at every frame:
// an edit made meanwhile stops it first, and then stands, as its own step.
TEST_F(App, EditsDuringPlaybackStopItAndStand) {
    const struct {
        const char* name;
        void (*edit)();
        const char* status;
        float head;  // < 0: the head playback showed
        float time;  // < 0: the time playback showed
        // The status after the first undo. A typed time or ID makes no step of its own, so for
        // those the first undo already takes back the playback; a typed head or a load has to be
        // undone first.
        const char* undone;
    } cases[] = {
        {"head typed", [] { spinner("Joint Control", "head:")->user_set_float(30.0f); }, "Status: Animation stopped",
         30.0f, -1, "Status: Undid head change"},
        {"Time typed", [] { spinner("Keyframe Control", "Time:")->user_set_float(7.5f); }, "Status: Animation stopped",
         -1, 7.5f, "Status: Undid playback"},
        {"Keyframe ID typed", [] { spinner("Keyframe Control", "Keyframe ID:")->user_set_int(0); },
         "Status: Animation stopped", -1, -1, "Status: Undid playback"},
        {"Load Keyframe", [] { loadKeyframeButton(0); }, "Status: Keyframe 1 loaded successfully", 100.0f, 10.0f,
         "Status: Undid Load Keyframe 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document.keyframes[1].setTime(10.0f);
        *document.keyframes[1].getDOFPtr(HEAD) = 100.0f;
        document.maxValidKeyframe = 1;
        // Load Keyframe then loads keyframe 1, whose head of 100 and time of 10 s are far from
        // what playback shows after a few hundredths of a second.
        document.joint_ui_data.setID(1);
        animateButton(0);
        // Gives the clock time to move, so the head has left 0: it rises by 10 a second, which
        // makes about 0.5 here.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        animationStep();
        // Read before the edit, as these are the values that an edit of something else must leave
        // standing.
        const float shownHead = document.joint_ui_data.getDOF(HEAD), shownTime = document.joint_ui_data.getTime();
        ASSERT_GT(shownHead, 0.0f);

        c.edit();
        EXPECT_FALSE(playing());
        EXPECT_EQ(statusText(), c.status);
        // A negative entry in the table stands for the value playback showed, which works because
        // no case expects a negative head or time.
        EXPECT_EQ(document.joint_ui_data.getDOF(HEAD), c.head < 0 ? shownHead : c.head);
        EXPECT_EQ(document.joint_ui_data.getTime(), c.time < 0 ? shownTime : c.time);
        EXPECT_EQ(spinner("Joint Control", "head:")->get_float_val(), document.joint_ui_data.getDOF(HEAD));

        // Undo takes back the edit, and then the playback it stopped.
        undoEdit();
        EXPECT_EQ(statusText(), c.undone);
        // Making one side a std::string compares the text; two plain literals would compare their
        // addresses.
        if (c.undone != std::string("Status: Undid playback")) {
            EXPECT_EQ(document.joint_ui_data.getDOF(HEAD), shownHead);
            undoEdit();
            EXPECT_EQ(statusText(), "Status: Undid playback");
        }
        // Undoing the playback returns to the record as it was before the start, not to the first
        // frame that was shown.
        EXPECT_EQ(document.joint_ui_data.getDOF(HEAD), 0.0f);
        startAfresh();
    }
}

// Unlike Load Keyframe, which stops the playback and goes on, Update Keyframe does nothing but say
// what to do first. Slot 3 and the end of the animation must stay as they were.
TEST_F(App, UpdateKeyframeIsRefusedWhilePlaying) {
    spinner("Keyframe Control", "Keyframe ID:")->user_set_int(3);
    animateButton(0);
    updateKeyframeButton(0);
    EXPECT_EQ(statusText(), "Status: Stop the animation before updating a keyframe");
    EXPECT_EQ(document.maxValidKeyframe, 0);
    EXPECT_EQ(document.keyframes[3].getID(), 3);
    EXPECT_EQ(document.keyframes[3].getTime(), 0.0f);
}

TEST_F(App, CtrlCAndCtrlVCopyAndPasteTheJointValuesAlone) {
    *document.joint_ui_data.getDOFPtr(HEAD) = 30.0f;
    document.joint_ui_data.setTime(1.5f);
    // With Ctrl held, letters arrive as control codes by their place in the alphabet: C is 3, V is
    // 22 and Z is 26. The code alone is not enough; without the Ctrl modifier the key is not
    // taken, and the return value says so.
    EXPECT_FALSE(poseClipboardKey(3, 0));
    EXPECT_FALSE(poseClipboardKey(26, GLUT_ACTIVE_CTRL));  // Ctrl+Z: undo's
    EXPECT_TRUE(poseClipboardKey(3, GLUT_ACTIVE_CTRL));
    EXPECT_EQ(statusText(), "Status: Pose copied");

    *document.joint_ui_data.getDOFPtr(HEAD) = -10.0f;
    // A different time and ID from those at the copy, so the checks below show that pasting leaves
    // both alone.
    document.joint_ui_data.setTime(2.0f);
    document.joint_ui_data.setID(4);
    // Shift held along with Ctrl makes no difference.
    EXPECT_TRUE(poseClipboardKey(22, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT));
    EXPECT_EQ(statusText(), "Status: Pose pasted");
    EXPECT_EQ(document.joint_ui_data.getDOF(HEAD), 30.0f);
    EXPECT_EQ(document.joint_ui_data.getTime(), 2.0f);
    EXPECT_EQ(document.joint_ui_data.getID(), 4);
}

TEST_F(App, MirrorPoseStopsPlaybackAndMirrorsThePoseItShowed) {
    document.keyframes[1].setTime(10.0f);
    *document.keyframes[1].getDOFPtr(R_KNEE) = 60.0f;
    document.maxValidKeyframe = 1;
    animateButton(0);
    // At 6 degrees a second, the right knee is at about 0.3 after this pause, enough to tell it
    // from the left knee's 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    animationStep();
    const float knee = document.joint_ui_data.getDOF(R_KNEE);
    ASSERT_GT(knee, 0.0f);
    mirrorPoseButton(0);
    EXPECT_FALSE(playing());
    // The two knees change places: the left takes the value that was shown, and the right takes
    // the left's 0.
    EXPECT_EQ(document.joint_ui_data.getDOF(L_KNEE), knee);
    EXPECT_EQ(document.joint_ui_data.getDOF(R_KNEE), 0.0f);
    EXPECT_EQ(statusText(), "Status: Pose mirrored");
}

TEST(AnimationSummary, NamesTheKeyframesAndTheLength) {
    EXPECT_EQ(animationSummary(0, 0.0f), "Keyframe 0, 0.00 s");
    EXPECT_EQ(animationSummary(4, 3.0f), "Keyframes 0-4, 3.00 s");
    // The length is rounded to two decimals, so 9.996 reads as 10.00 and is not cut to 9.99.
    EXPECT_EQ(animationSummary(31, 9.996f), "Keyframes 0-31, 10.00 s");
}

TEST(Transport, FramesStepOnTheRenderGridAndKeyframesByTime) {
    const float f = DUMP_SEC_PER_FRAME;
    const struct {
        float from, after, before;
    } steps[] = {
        {0.0f, f, -f},
        {f, 2 * f, 0.0f},
        {12 * f, 13 * f, 11 * f},         // on a frame: to the neighbours
        {0.5f + 0.001f, 13 * f, 12 * f},  // between frames: to the nearest on each side
        {0.5f - 0.001f, 12 * f, 11 * f},
    };
    for (const auto& c : steps) {
        // Compared exactly, so stepping must land on the grid itself and may not carry along the
        // small offset of a time between two frames.
        EXPECT_EQ(frameTimeAfter(c.from), c.after) << c.from;
        EXPECT_EQ(frameTimeBefore(c.from), c.before) << c.from;
    }

    // Times out of order, one below 0 and one past the last keyframe's:
    // only 0 .. the last keyframe's time count.
    Keyframe table[5];
    // The last keyframe is number 4, at 1 s, so the span that counts is 0 to 1 s. Keyframes 1 and
    // 3 lie past it and keyframe 2 before it, which leaves 0 and 4.
    const float times[5] = {0.0f, 2.0f, -1.0f, 5.0f, 1.0f};
    for (int i = 0; i < 5; i++) table[i].setTime(times[i]);
    EXPECT_EQ(neighbourKeyframe(table, 4, 1.5f, -1), 4);
    // A keyframe standing exactly at the given time is not its own neighbour: from 1 s backwards
    // comes keyframe 0. Where there is none, the result is -1.
    EXPECT_EQ(neighbourKeyframe(table, 4, 1.0f, -1), 0);
    EXPECT_EQ(neighbourKeyframe(table, 4, 1.0f, +1), -1);  // 2 and 5 lie past the end at 1 s
    EXPECT_EQ(neighbourKeyframe(table, 4, 0.5f, +1), 4);
    EXPECT_EQ(neighbourKeyframe(table, 4, 0.0f, -1), -1);
}

// "Show curves" ticked, with the curve view showing `dof`; unticked again
// when the test ends.
GLUI_CurveView* showCurves(int dof) {
    auto* box = dynamic_cast<GLUI_Checkbox*>(GLUI_Master.find_glui("Render Control")->find_control("Show curves"));
    EXPECT_NE(box, nullptr);
    if (!box) return nullptr;
    // The click toggles, so it is made only when the box is clear; a second call, as after an
    // edit, must not close the window.
    if (!box->get_int_val()) box->user_toggle();
    GLUI* window = GLUI_Master.find_glui("Curves");
    EXPECT_NE(window, nullptr);
    if (!window) return nullptr;
    // Laid out as a window lays itself out when it opens.
    int width, height;
    // The sizes themselves are not used. The call is made for the layout, which the view needs for
    // its plot area and for the number of its samples.
    window->measure(width, height);
    showCurveOf(dof);
    showJointRecord();
    return dynamic_cast<GLUI_CurveView*>(window->find_control("Curves"));
}

void hideCurves() {
    auto* box = dynamic_cast<GLUI_Checkbox*>(GLUI_Master.find_glui("Render Control")->find_control("Show curves"));
    // Does nothing if the curves are already hidden. The windows are shared by the tests, so each
    // test that shows them also closes them.
    if (box && box->get_int_val()) box->user_toggle();
}

// Keyframes at 0, 1 and 2 s whose right knee goes 0, 75, 75: the cubic
// overshoots past 75 between the last two, where the view poses the knee
// at its limit.
void kneeUpToItsLimit() {
    const float knees[] = {0, 75, 75};
    for (int i = 0; i < 3; i++) {
        document.keyframes[i].setTime((float)i);
        *document.keyframes[i].getDOFPtr(R_KNEE) = knees[i];
    }
    document.maxValidKeyframe = 2;
    // Makes the three keyframes the state undo returns to, so that undoing a drag takes back the
    // drag and leaves them in place.
    document.followEdits();
    showJointRecord();
}

TEST_F(App, TheCurveViewShowsTheChosenDofAsTheViewPosesIt) {
    kneeUpToItsLimit();
    GLUI_CurveView* view = showCurves(R_KNEE);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(GLUI_Master.find_glui("Curves")->is_shown());
    const std::string shown = view->shown_text();
    EXPECT_NE(shown.find("limits 0.000 75.000 keys 0.000:0.000,1.000:75.000,2.000:75.000 selected 0 playhead "
                         "0.000 end 2.000 curve right knee"),
              std::string::npos)
        << shown;
    const std::vector<float>& samples = view->get_samples();
    ASSERT_EQ((int)samples.size(), view->get_sample_count());
    bool overshootHeld = false;
    for (size_t i = 0; i < samples.size(); i++) {
        const float t = view->get_sample_time((int)i);
        // An exact comparison: the curve must come from the same limited interpolation that poses
        // the figure, not from a calculation of its own.
        EXPECT_EQ(samples[i], document.getInterpolatedJointDOFS(t)[R_KNEE]) << t;
        // Keyframes 1 and 2 are at 75 themselves, so only a sample strictly between them shows the
        // overshoot being held at the limit.
        overshootHeld = overshootHeld || (t > 1 && t < 2 && samples[i] == 75.0f);
    }
    EXPECT_TRUE(overshootHeld);

    // An edit of the table shows at once; hidden, the view is left alone.
    *document.keyframes[1].getDOFPtr(R_KNEE) = 30;
    showJointRecord();
    EXPECT_NE(view->shown_text().find("1.000:30.000"), std::string::npos);
    hideCurves();
    EXPECT_FALSE(GLUI_Master.find_glui("Curves")->is_shown());
    *document.keyframes[1].getDOFPtr(R_KNEE) = 40;
    showJointRecord();
    // The text still has the old 30, although the table says 40: a hidden view is not refreshed.
    // Showing it again must catch up, which is checked next.
    EXPECT_NE(view->shown_text().find("1.000:30.000"), std::string::npos);
    showCurves(R_KNEE);
    EXPECT_NE(view->shown_text().find("1.000:40.000"), std::string::npos);
    hideCurves();
}

// Up and Down go through the DOFs in the order of Joint Control's spinners,
// stopping at the first and the last.
TEST_F(App, UpAndDownOverTheCurveViewFollowJointControlsSpinners) {
    GLUI_CurveView* view = showCurves(ROOT_TRANSLATE_X);
    ASSERT_NE(view, nullptr);
    auto shownCurve = [&] {
        const std::string text = view->shown_text();
        // " curve " has 7 characters and the name of the joint ends the text, so what follows is
        // the name alone.
        return text.substr(text.find(" curve ") + 7);
    };
    // Already at the first joint, so a step up must stay there and not wrap round to the last.
    view->user_step(-1);
    EXPECT_EQ(shownCurve(), "translate x");
    const char* down[] = {"translate y", "translate z", "rotate x", "rotate y",
                          "rotate z",    "head",        "beak",     "right shoulder pitch"};
    for (const char* name : down) {
        view->user_step(1);
        EXPECT_EQ(shownCurve(), name);
    }
    showCurveOf(L_KNEE);
    view->user_step(1);
    EXPECT_EQ(shownCurve(), "left knee");
    view->user_step(-1);
    EXPECT_EQ(shownCurve(), "left hip roll");
    hideCurves();
}

// A tick of the timeline and a point of the curve view, dragged as a user
// drags them: the press selects the keyframe, the drag moves it, and what
// it moved comes back with one undo; a drag called off changes nothing.
TEST_F(App, DraggingATickOrACurvePointMovesTheKeyframeAsOneStep) {
    kneeUpToItsLimit();
    auto* timeline = dynamic_cast<GLUI_Timeline*>(keyframeControl()->find_control("Timeline"));
    ASSERT_NE(timeline, nullptr);
    int width, height;
    // The track's rectangle is read from the layout, so the window has to be measured first.
    keyframeControl()->measure(width, height);
    const GLUI_Rect track = timeline->hit_rect();
    // The ticks keep clear of both ends of the track by TICK_REACH. What remains spans the
    // animation's 2 s, so half of it is one second: 400 columns would make 200 a second.
    const float columnsPerSecond = (track.w - 1 - 2 * GLUI_Timeline::TICK_REACH) / 2.0f;
    const float tick1 = std::round(track.x + GLUI_Timeline::TICK_REACH + columnsPerSecond);
    timeline->user_press(tick1);
    EXPECT_EQ(document.joint_ui_data.getID(), 1);
    // Half a second's worth of columns to the right, from 1 s to 1.5 s. The status gives the
    // current time while the drag lasts and the whole move once it is released.
    timeline->user_move(tick1 + columnsPerSecond / 2);
    EXPECT_EQ(statusText(), "Status: Keyframe 1 at 1.500 s");
    EXPECT_EQ(document.joint_ui_data.getTime(), 1.5f);
    EXPECT_NE(document.summary().find("unsaved"), std::string::npos);
    timeline->user_release();
    EXPECT_EQ(statusText(), "Status: Keyframe 1 moved from 1.000 s to 1.500 s");
    EXPECT_EQ(document.keyframes[1].getTime(), 1.5f);
    EXPECT_EQ(spinner("Keyframe Control", "Time:")->get_float_val(), 1.5f);
    // One undo is enough for the press, the move and the release together.
    undoEdit();
    EXPECT_EQ(statusText(), "Status: Undid retime of keyframe 1");
    EXPECT_EQ(document.keyframes[1].getTime(), 1.0f);

    GLUI_CurveView* view = showCurves(R_KNEE);
    ASSERT_NE(view, nullptr);
    const GLUI_Rect plot = view->hit_rect();
    const float rows = plot.h - 1 - 2 * GLUI_CurveView::REACH;
    // How much the value changes from one pixel row to the next, used both to find the point and
    // to predict where the drag takes it.
    const float perPixel = (view->get_view_high() - view->get_view_low()) / rows;
    // The middle of the plot, which is keyframe 1's 1 s on an axis of 2 s.
    const float x = std::round(plot.x + GLUI_CurveView::REACH + (plot.w - 1 - 2 * GLUI_CurveView::REACH) / 2);
    // Rows count downward from the highest value shown, so the distance from the top is that value
    // less 75, in pixels.
    const float y = std::round(plot.y + GLUI_CurveView::REACH + (view->get_view_high() - 75) / perPixel);
    view->user_press(x, y);
    EXPECT_EQ(statusText(), "Status: Time 1.000 s (keyframe 1)");
    view->user_move(x, y + 50);
    const float lowered = document.keyframes[1].getDOF(R_KNEE);
    // Fifty rows down lowers the knee by 50 times perPixel. One row of tolerance allows for the
    // press having been rounded to a whole pixel.
    EXPECT_NEAR(lowered, 75 - 50 * perPixel, perPixel);
    EXPECT_EQ(document.joint_ui_data.getDOF(R_KNEE), lowered);
    EXPECT_EQ(spinner("Joint Control", "knee:")->get_float_val(), lowered);
    view->user_escape();
    // The button is still down after Escape, so its release arrives later and must not bring the
    // abandoned move back.
    view->user_release();
    EXPECT_EQ(statusText(), "Status: Keyframe 1 right knee back at 75.000");
    EXPECT_EQ(document.keyframes[1].getDOF(R_KNEE), 75.0f);

    view->user_press(x, y);
    view->user_move(x, y + 50);
    view->user_release();
    // The same press and move as before must give the same value, which shows that the drag called
    // off left nothing behind in the view.
    EXPECT_EQ(document.keyframes[1].getDOF(R_KNEE), lowered);
    undoEdit();
    EXPECT_EQ(statusText(), "Status: Undid right knee change at keyframe 1");
    EXPECT_EQ(document.keyframes[1].getDOF(R_KNEE), 75.0f);
    hideCurves();
}

// The last keyframe dragged in time: the view keeps its end while the point
// is held, and once let go its curve is sampled at the columns of the new
// end, though the drop itself changes nothing in the table.
TEST_F(App, TheCurveFollowsTheEndOnceTheLastKeyframeIsDropped) {
    kneeUpToItsLimit();
    GLUI_CurveView* view = showCurves(R_KNEE);
    ASSERT_NE(view, nullptr);
    const GLUI_Rect plot = view->hit_rect();
    const float columns = plot.w - 1 - 2 * GLUI_CurveView::REACH;
    const float rows = plot.h - 1 - 2 * GLUI_CurveView::REACH;
    // The right edge of the plot, where the last keyframe's 2 s stands.
    const float x = plot.x + GLUI_CurveView::REACH + columns;
    const float y = std::round(plot.y + GLUI_CurveView::REACH +
                               (view->get_view_high() - 75) / (view->get_view_high() - view->get_view_low()) * rows);
    view->user_press(x, y);
    // A quarter of the plot to the left is a quarter of 2 s, so the keyframe goes to 1.5 s.
    view->user_move(std::round(x - columns / 4), y);
    EXPECT_EQ(document.endTime(), 1.5f);
    // The document already ends at 1.5 s, but the axis keeps 2 s while the point is held. If it
    // shrank during the drag, the point would move away under the pointer.
    EXPECT_EQ(view->get_sample_time(view->get_sample_count() - 1), 2.0f);
    view->user_release();
    const std::vector<float>& samples = view->get_samples();
    ASSERT_EQ((int)samples.size(), view->get_sample_count());
    EXPECT_EQ(view->get_sample_time(view->get_sample_count() - 1), 1.5f);
    for (size_t i = 0; i < samples.size(); i++) {
        const float t = view->get_sample_time((int)i);
        // Samples kept from the old axis would be values for other times, so each one is checked
        // against the pose at its new time.
        EXPECT_EQ(samples[i], document.getInterpolatedJointDOFS(t)[R_KNEE]) << t;
    }
    hideCurves();
}

TEST_F(App, PlaybackRestartsOnceTheLastKeyframeTimeIsReached) {
    // The last keyframe at 0.05 s, the step well after it: a clock that did
    // not restart would read about 0.1 s.
    document.keyframes[1].setTime(0.05f);
    document.maxValidKeyframe = 1;
    animateButton(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    animationStep();
    EXPECT_LT(document.joint_ui_data.getTime(), 0.05f);
    // The clock itself must have started again, not just the time shown; otherwise the next step
    // would be past the end once more.
    EXPECT_LT(playbackClock().elapsed(), 0.05);
}

TEST(FrameCount, CoversTimeZeroToTheLastKeyframeAt24PerSecond) {
    // The last case, a time that is no number, has no frames: converting it
    // to an int would be undefined.
    const struct {
        float lastTime;
        int frames;
    } cases[] = {
        {0.0f, 1},   {0.04f, 1},      {0.5f, 13},   {1.0f, 25},       {10.0f, 241},
        {-0.02f, 1}, {-1.0f / 24, 0}, {-1.0f, -23}, {1e30f, INT_MAX}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(frameCount(c.lastTime), c.frames) << c.lastTime;
}

}  // namespace
