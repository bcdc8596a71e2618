#include "animator.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "control_windows.h"
#include "frame_export.h"
#include "glui.h"
#include "interpolation.h"
#include "keyframe_editing.h"
#include "keyframe_file.h"
#include "keyframe_load_failure.h"
#include "keyframe_table.h"
#include "onion_skin.h"
#include "pose_commands.h"
#include "rasterizer_threads.h"
#include "scene.h"
#include "swap_schedule.h"
#include "transport.h"
#include "view_camera.h"
#include "wall_clock.h"

// ---------------------------------------------------------------------------
// Application state

int Win[2] = {640, 480};
int windowID = 0;

Keyframe* keyframes = nullptr;
int maxValidKeyframe = 0;
Keyframe* joint_ui_data = nullptr;

Timer* animationTimer = nullptr;
Timer* frameRateTimer = nullptr;
int animate_mode = 0;

int renderStyle = 0;
int showFigure = 0;
int onionSkin = 0;

int frameNumber = 0;

namespace {

CameraMouse viewCamera;

const float SEC_PER_FRAME = 1.0f / 60.0f;  // time between playback redraws

// During playback the control windows follow the clock as often as a person
// can read a changing number, not at every redraw: repainting "Keyframe
// Control" for each of 60 redraws a second cost more processor time than
// drawing the view. A little under 1/15 s, so that every fourth redraw
// refreshes them: 15 times a second.
const double CONTROL_SEC_PER_REFRESH = 1.0 / 16.0;
SwapSchedule controlRefresh(CONTROL_SEC_PER_REFRESH);
double nextRedraw = 0.0;  // on frameRateTimer: when playback's next redraw is due
// What playback last put into the joint record (the pose and time it
// shows), or what the record held at Start before its first frame.
Keyframe shownByPlayback;
const unsigned char ESCAPE = 27;
const char* const filenameKF = "keyframes.txt";

// Largest view width or height accepted from the command line; larger sizes
// make the X libraries abort.
const int MAX_WINDOW_SIZE = 16384;

}  // namespace

// ---------------------------------------------------------------------------
// Start-up

void readWindowSize(int argc, char** argv) {
    if (argc == 3) {
        Win[0] = atoi(argv[1]);
        Win[1] = atoi(argv[2]);
    } else {
        puts("Usage: quillo [width] [height]");
        puts("Using 640x480 window by default...");
        Win[0] = 640;
        Win[1] = 480;
    }
    if (Win[0] > MAX_WINDOW_SIZE || Win[1] > MAX_WINDOW_SIZE) {
        const int width = Win[0] > MAX_WINDOW_SIZE ? MAX_WINDOW_SIZE : Win[0];
        const int height = Win[1] > MAX_WINDOW_SIZE ? MAX_WINDOW_SIZE : Win[1];
        printf("Window size %dx%d is too large, using %dx%d (at most %d pixels each way)\n", Win[0], Win[1], width,
               height, MAX_WINDOW_SIZE);
        Win[0] = width;
        Win[1] = height;
    }
    fflush(stdout);
}

void initDS() {
    keyframes = new Keyframe[MAX_KEYFRAMES];
    for (int i = 0; i < MAX_KEYFRAMES; i++) keyframes[i].setID(i);
    animationTimer = new Timer;
    frameRateTimer = new Timer;
    joint_ui_data = new Keyframe;
    // What the program starts with is nothing to lose, and no step to undo.
    followEditState();
    markKeyframesSaved();
}

void initGlut(int argc, char** argv) {
    // Mesa's software renderer would start a rasterizer thread per core;
    // they pay only for large views (rasterizer_threads.h). A value the user
    // set is kept.
    chooseRasterizerThreads(Win[0], Win[1]);

    glutInit(&argc, argv);
    // With an alpha channel the window's buffer holds four bytes a pixel in
    // the order GL_BGRA reads back, and a rendered frame is read back as a
    // copy (frame_readback.cpp); the colours drawn are the same. On Mesa
    // 22.3's llvmpipe this visual has 8 red, 8 green, 8 blue and 8 alpha
    // bits, 32 depth bits and no stencil: a renderer without a window must
    // draw into a buffer of exactly these sizes for its frames to be the
    // same bytes (the depth bits change the figure's pixels).
    glutInitDisplayMode(GLUT_RGBA | GLUT_ALPHA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(Win[0], Win[1]);
    windowID = glutCreateWindow(argv[0]);

    glutReshapeFunc(reshape);
    glutDisplayFunc(display);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special);
}

void initGl() { initSceneGl(); }

// ---------------------------------------------------------------------------
// The view window

void reshape(int width, int height) {
    Win[0] = width;
    Win[1] = height;
    setSceneViewport(Win[0], Win[1]);
}

// The whole scene as the joint record, the render settings and the camera
// have it now. Frames rendered to file show no onion skin.
void drawView() {
    const Vector pose = joint_ui_data->getDOFVector();
    Scene scene;
    scene.pose = &pose;
    scene.renderStyle = renderStyle;
    scene.showFigure = showFigure != 0;
    scene.camera = viewCamera.camera();
    const bool ghosts = onionSkin && showFigure && !renderingFrames();
    const OnionGhosts onion =
        ghosts ? onionGhostsAt(keyframes, maxValidKeyframe, joint_ui_data->getTime()) : OnionGhosts();
    if (onion.hasBefore) scene.ghostBefore = &onion.before;
    if (onion.hasAfter) scene.ghostAfter = &onion.after;
    drawScene(scene);
}

void display() {
    // A render sets each frame's pose itself; playback must not replace it.
    if (animate_mode && !renderingFrames()) animationStep();
    drawView();
    glutSwapBuffers();
}

// The mouse moves the camera (view_camera.h). A click in the view also
// commits a value being typed into a control, as a click elsewhere would.
void mouse(int button, int state, int x, int y) {
    if (renderingFrames()) return;  // a render's frames keep the camera they started with
    if (state == GLUT_DOWN) GLUI_Master.end_editing();
    if (viewCamera.button(button, state, x, y)) glutPostRedisplay();
}

void motion(int x, int y) {
    if (renderingFrames()) return;
    if (viewCamera.motion(x, y, Win[1])) glutPostRedisplay();
}

// Space starts and stops playback, as the button does; Ctrl+Z undoes, Ctrl+Y
// and Ctrl+Shift+Z redo; Ctrl+C and Ctrl+V copy and paste the pose; r puts
// the camera back where it starts. While a render runs, Escape asks it to
// stop and nothing else is taken.
void keyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (renderingFrames()) {
        if (key == ESCAPE) cancelRender();
        return;
    }
    if (applicationShortcut(key, glutGetModifiers())) return;
    if (key == ' ') animateButton(0);
    if (key == 'r' || key == 'R') {
        viewCamera.reset();
        glutPostRedisplay();
    }
}

bool applicationShortcut(unsigned char key, int modifiers) {
    // A render's frames come from the table and pose it started with.
    if (renderingFrames()) return true;
    if (undoRedoKey(key, modifiers)) return true;
    if (!poseClipboardKey(key, modifiers)) return false;
    redrawView();
    return true;
}

void redrawView() {
    if (windowID != 0) glutPostWindowRedisplay(windowID);
}

// ---------------------------------------------------------------------------
// Animation

Vector getInterpolatedJointDOFS(float time) { return animationPoseAt(keyframes, maxValidKeyframe, time); }

// Puts the pose for animation time t into the joint record, as playback and
// a render do, and has every control show it.
void showPoseAt(float t) {
    joint_ui_data->setDOFVector(getInterpolatedJointDOFS(t));
    joint_ui_data->setTime(t);
    showJointRecord();
    redrawView();
}

// Puts the pose for the playback clock's time into the joint record. Reaching
// the last keyframe's time restarts the clock: the animation loops from the
// beginning, dropping the overshoot.
void animationStep() {
    float t = (float)animationTimer->elapsed();
    const float tEnd = keyframes[maxValidKeyframe].getTime();
    if (t >= tEnd) {
        animationTimer->reset();
        t = (float)animationTimer->elapsed();
    }
    const Vector pose = getInterpolatedJointDOFS(t);
    joint_ui_data->setDOFVector(pose);
    joint_ui_data->setTime(t);
    shownByPlayback.setDOFVector(pose);
    shownByPlayback.setTime(t);
    // The "Time:" spinner and the timeline's playhead follow playback, at
    // most CONTROL_SEC_PER_REFRESH apart; the joint spinners keep what they
    // last showed. Stop shows where playback ended.
    if (!controlRefresh.show(wallSeconds())) return;
    glui_keyframe->sync_live();
    showPlayhead();
}

// Idle callback while playback runs: asks for a redraw of the view every
// SEC_PER_FRAME on the frame-rate clock. A redraw asked for late does not put
// off the ones after it, so what the sleeps overshoot does not add up (it
// cost one redraw a second in 60); one more than an interval late starts the
// count afresh, so a stall brings no burst. When none is due yet it sleeps
// until the next is rather than returning at once, so playback does not keep
// a processor core busy polling the clock.
void animate() {
    const double e = frameRateTimer->elapsed();
    if (e >= nextRedraw) {
        glutSetWindow(windowID);
        glutPostRedisplay();
        nextRedraw += (double)SEC_PER_FRAME;
        if (e > nextRedraw) nextRedraw = e + (double)SEC_PER_FRAME;
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(nextRedraw - e));
    }
}

void animateButton(int) {
    glui_keyframe->sync_live();
    if (animate_mode == 0) {
        frameRateTimer->reset();
        nextRedraw = (double)SEC_PER_FRAME;
        animationTimer->reset();
        shownByPlayback = *joint_ui_data;
        animate_mode = 1;
        GLUI_Master.set_glutIdleFunc(animate);
        showStatus("Status: Animating...");
    } else {
        animate_mode = 0;
        GLUI_Master.set_glutIdleFunc(nullptr);
        // The joint spinners show the pose playback left, which is what
        // Update Keyframe would store, and the timeline its time.
        glui_joints->sync_live();
        showTimeline();
        // The whole run, from Start to Stop, is one step.
        recordStep("playback");
        showStatus("Status: Animation stopped");
    }
}

// The control's new value is in the joint record already: the record goes
// back to what playback showed for Stop to keep as its step, and the value
// then stands as an edit of the stopped pose.
void stopPlaybackKeepingEdit() {
    if (!animate_mode) return;
    Keyframe edited;
    edited = *joint_ui_data;
    joint_ui_data->setDOFVector(shownByPlayback.getDOFVector());
    joint_ui_data->setTime(shownByPlayback.getTime());
    animateButton(0);
    *joint_ui_data = edited;
    showJointRecord();
}

// ---------------------------------------------------------------------------
// Keyframe editing and storage

namespace {

// Slots first .. last join the animation: what they hold, for the status
// line. Only a load leaves anything but the start-up pose beyond the last
// keyframe (the slots above a shorter file's keep what they held), so
// those are said to be from before it, with their times, before a save
// takes them into the file.
std::string slotsJoinedNote(int first, int last) {
    bool earlier = false;
    for (int i = first; i <= last; i++) earlier = earlier || !holdsStartSlot(keyframes, i);
    char note[160];
    if (!earlier) {
        if (first == last)
            snprintf(note, sizeof note, "; keyframe %d in between holds no pose of yours", first);
        else
            snprintf(note, sizeof note, "; keyframes %d-%d in between hold no pose of yours", first, last);
        return note;
    }
    // The times of the first few, and of the last; the status line is short.
    const int SHOWN_TIMES = 3;
    std::string times;
    for (int i = first; i <= last; i++) {
        const bool skipped = i - first >= SHOWN_TIMES && i < last;
        if (skipped && i - first > SHOWN_TIMES) continue;
        char time[32];
        snprintf(time, sizeof time, "%.3f", keyframes[i].getTime());
        times += (i == first ? "" : ", ") + std::string(skipped ? "..." : time);
    }
    if (first == last)
        snprintf(note, sizeof note, "; keyframe %d in between holds a pose from before the last load, at %s s", first,
                 times.c_str());
    else
        snprintf(note, sizeof note, "; keyframes %d-%d in between hold poses from before the last load, at %s s", first,
                 last, times.c_str());
    return note;
}

// Keyframe id's time against its neighbours': playback jumps where a time is
// not after the one before it.
std::string timeOrderNote(int id) {
    const float t = keyframes[id].getTime();
    char note[96] = "";
    const char* const format[] = {"; its time is before keyframe %d's, so playback jumps",
                                  "; its time equals keyframe %d's, so playback jumps",
                                  "; its time is after keyframe %d's, so playback jumps"};
    if (id > 0 && t <= keyframes[id - 1].getTime()) {
        snprintf(note, sizeof note, format[t < keyframes[id - 1].getTime() ? 0 : 1], id - 1);
    } else if (id < maxValidKeyframe && t >= keyframes[id + 1].getTime()) {
        snprintf(note, sizeof note, format[t > keyframes[id + 1].getTime() ? 2 : 1], id + 1);
    }
    return note;
}

}  // namespace

// During playback the loaded pose would last only until the next frame.
void loadKeyframeButton(int) {
    if (animate_mode) animateButton(0);
    const int id = joint_ui_data->getID();
    *joint_ui_data = keyframes[id];
    // Brings values outside a spinner's limits (possible from a keyframe
    // file) back within them, in the joint record too.
    showJointRecord();
    recordStep("Load Keyframe " + std::to_string(id));
    // The next Update Keyframe stores into the slot of the ID now shown,
    // which a keyframe file can make another one than this.
    const int shownID = joint_ui_data->getID();
    if (shownID != id) return showStatus("Status: Keyframe %d loaded successfully; it carries ID %d", id, shownID);
    showStatus("Status: Keyframe %d loaded successfully", id);
}

// Storing beyond the last keyframe extends the animation to that slot, so
// that what the user stores is played and saved. What the update leaves that
// the user may not expect (slots in between that join the animation, a time
// out of order with the neighbours' or equal to one) is said on the status
// line. A pose that is not finite (a render of keyframes near the float limit
// can interpolate to one) is refused: it could be neither played nor saved.
void updateKeyframeButton(int) {
    if (animate_mode) return showStatus("Status: Stop the animation before updating a keyframe");
    const int id = joint_ui_data->getID();
    const int bad = joint_ui_data->firstNonFiniteValue();
    if (bad >= 0)
        return showStatus("Status: Keyframe %d not updated: %s is not a finite number", id, keyframeValueName(bad));
    const int previousLast = maxValidKeyframe;
    const float previousTime = keyframes[id].getTime();
    keyframes[id] = *joint_ui_data;
    if (id > maxValidKeyframe) maxValidKeyframe = id;
    recordStep("Update Keyframe " + std::to_string(id));

    std::string warnings;
    const float t = keyframes[id].getTime();
    if (id <= previousLast && t != previousTime) {
        char moved[96];
        snprintf(moved, sizeof moved, "; its time moved from %.3f s to %.3f s", previousTime, t);
        warnings += moved;
    }
    if (id > previousLast + 1) warnings += slotsJoinedNote(previousLast + 1, id - 1);
    warnings += timeOrderNote(id);
    if (warnings.empty()) return showStatus("Status: Keyframe %d updated successfully", id);
    showStatus("Status: Keyframe %d updated%s", id, warnings.c_str());
}

void saveKeyframesToFileButton(int) {
    const SaveResult result = saveKeyframes(filenameKF, keyframes, maxValidKeyframe);
    switch (result.kind) {
    case SaveResult::Saved:
    case SaveResult::SavedInPlace:
        markKeyframesSaved();
        showAnimationSummary();
        return showStatus(result.kind == SaveResult::Saved
                              ? "Status: Keyframes saved successfully"
                              : "Status: Keyframes saved successfully (in place, not atomic: the directory is not "
                                "writable)");
    case SaveResult::NotFinite:
        return showStatus("Status: Keyframes not saved: %s of keyframe %d is not a finite number",
                          keyframeValueName(result.value), result.keyframe);
    case SaveResult::NotRegularFile:
        return showStatus("Status: Failed to open file %s: not a regular file", filenameKF);
    case SaveResult::OpenFailed:
        return showStatus("Status: Failed to open file %s: %s", filenameKF, strerror(result.error));
    case SaveResult::WriteFailed:
        return showStatus("Status: Failed to write file %s: %s%s", filenameKF, strerror(result.error),
                          result.damaged ? "; its old contents could not be put back" : "");
    }
}

// Playback, if running, goes on with the loaded table from its next frame.
// The controls then show keyframe 0, as Load Keyframe would, so that the
// next Update Keyframe stores a pose of the file's.
void loadKeyframesFromFileButton(int) {
    if (!mayDiscardKeyframes("Load Keyframes From File",
                             "Status: Unsaved keyframes: press Load Keyframes From File again to replace them"))
        return;
    const LoadResult result = loadKeyframes(filenameKF, keyframes, &maxValidKeyframe);
    if (result.kind != LoadResult::Loaded)
        return showStatus("Status: %s", keyframeLoadFailure(filenameKF, result).c_str());
    *joint_ui_data = keyframes[0];
    joint_ui_data->setID(0);
    showJointRecord();
    recordStep("Load Keyframes From File");
    markKeyframesSaved();
    showAnimationSummary();
    // The file is the user's to keep as it is; where its times do not rise,
    // playback and the frames jump there, which is said.
    const int jump = firstKeyframeOutOfOrder(keyframes, maxValidKeyframe);
    if (jump < 0) return showStatus("Status: Keyframes loaded successfully");
    const bool equal = keyframes[jump].getTime() == keyframes[jump - 1].getTime();
    showStatus("Status: Keyframes loaded successfully; keyframe %d's time %s keyframe %d's, so playback jumps", jump,
               equal ? "equals" : "is before", jump - 1);
}

void quitButton(int) {
    if (!mayDiscardKeyframes("Quit", "Status: Unsaved keyframes: press Quit again to quit without saving")) return;
    exit(0);
}
