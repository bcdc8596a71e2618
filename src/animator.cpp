#include "animator.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <chrono>
#include <cmath>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "figure.h"
#include "frame_files.h"
#include "frame_writer.h"
#include "glui.h"
#include "interpolation.h"
#include "keyframe_file.h"
#include "netpbm.h"
#include "replace_file.h"
#include "swap_schedule.h"
#include "termination.h"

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

double camXPos = 0.0;
double camYPos = 0.0;
double camZPos = -7.5;
int lastX = 0;
bool updateCamZPos = false;

int frameToFile = 0;
int frameNumber = 0;
char filenameF[128] = "";
namespace {
bool renderCancelRequested = false;  // Escape was pressed during the render under way
}

char msg[256] = "";
GLUI_StaticText* status = nullptr;
GLUI_StaticText* animationSummaryText = nullptr;
GLUI* glui_joints = nullptr;
GLUI* glui_keyframe = nullptr;
GLUI* glui_render = nullptr;

// ---------------------------------------------------------------------------
// Named constants

namespace {

const float DUMP_FRAME_PER_SEC = 24.0f;
const float SEC_PER_FRAME = 1.0f / 60.0f;  // shortest time between playback redraws
const double RENDER_SEC_PER_SWAP = 1.0 / 30.0;  // shortest time between the pictures a render shows
const int RENDER_FRAMES_AHEAD = 2;  // frames read back and not yet written
// How often a render looks at the window system's events, in wall seconds:
// often enough that Escape stops it at once, seldom enough to cost nothing.
const double RENDER_SEC_PER_EVENT_LOOK = 0.05;
const unsigned char ESCAPE = 27;
const char* const filenameKF = "keyframes.txt";

// Largest view width or height accepted from the command line; larger sizes
// make the X libraries abort.
const int MAX_WINDOW_SIZE = 16384;

const float ZOOM_SCALE = 0.01f;  // scene units of camera travel per pixel of drag
const double CAMERA_FOVY = 60.0;
const double NEAR_CLIP = 0.1;
const double FAR_CLIP = 1000.0;

// Joint limits: angles in degrees, translations in scene units, time in
// seconds. Both arms share the shoulder and elbow limits, both legs the hip
// and knee limits.
const float ROOT_TRANSLATE_X_MIN = -5.0f, ROOT_TRANSLATE_X_MAX = 5.0f;
const float ROOT_TRANSLATE_Y_MIN = -5.0f, ROOT_TRANSLATE_Y_MAX = 5.0f;
const float ROOT_TRANSLATE_Z_MIN = -5.0f, ROOT_TRANSLATE_Z_MAX = 5.0f;
const float ROOT_ROTATE_X_MIN = -180.0f, ROOT_ROTATE_X_MAX = 180.0f;
const float ROOT_ROTATE_Y_MIN = -180.0f, ROOT_ROTATE_Y_MAX = 180.0f;
const float ROOT_ROTATE_Z_MIN = -180.0f, ROOT_ROTATE_Z_MAX = 180.0f;
const float HEAD_MIN = -180.0f, HEAD_MAX = 180.0f;
const float BEAK_MIN = 0.0f, BEAK_MAX = 1.0f;
const float SHOULDER_PITCH_MIN = -45.0f, SHOULDER_PITCH_MAX = 45.0f;
const float SHOULDER_YAW_MIN = -45.0f, SHOULDER_YAW_MAX = 45.0f;
const float SHOULDER_ROLL_MIN = -45.0f, SHOULDER_ROLL_MAX = 45.0f;
const float ELBOW_MIN = 0.0f, ELBOW_MAX = 75.0f;
const float HIP_PITCH_MIN = -45.0f, HIP_PITCH_MAX = 45.0f;
const float HIP_YAW_MIN = -45.0f, HIP_YAW_MAX = 45.0f;
const float HIP_ROLL_MIN = -45.0f, HIP_ROLL_MAX = 45.0f;
const float KNEE_MIN = 0.0f, KNEE_MAX = 75.0f;
const float TIME_MIN = 0.0f, TIME_MAX = 10.0f;

const float SPINNER_SPEED = 0.1f;

// Every operation reports this way: the message is formatted into msg and
// shown on the status line.
__attribute__((format(printf, 1, 2))) void showStatus(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(msg, sizeof msg, format, args);
    va_end(args);
    status->set_text(msg);
}

void showAnimationSummary() {
    const std::string text = animationSummary(maxValidKeyframe, keyframes[maxValidKeyframe].getTime());
    animationSummaryText->set_text(text.c_str());
}

// Text that a spinner could not read leaves its value as it was.
void reportInvalidText(GLUI_Spinner* spinner, const char* text) {
    std::string name = spinner->get_label();
    if (!name.empty() && name.back() == ':') name.pop_back();
    showStatus("Status: \"%s\" is not a number; %s stays %s", text, name.c_str(), spinner->shown_text().c_str());
}

}  // namespace

const float DUMP_SEC_PER_FRAME = 1.0f / DUMP_FRAME_PER_SEC;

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
        printf("Window size %dx%d is too large, using %dx%d (at most %d pixels each way)\n", Win[0], Win[1],
               width, height, MAX_WINDOW_SIZE);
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
}

void initGlut(int argc, char** argv) {
    // Mesa's software renderer starts a rasterizer thread per core. For a
    // scene this small, handing each frame to them costs more than drawing it:
    // on 15 cores playback took 0.38 s of processor time per second with them
    // and 0.17 s drawing on the main thread alone, and a rendered frame 2.2 ms
    // instead of 0.8 ms. A value the user set is kept; other drivers ignore it.
    setenv("LP_NUM_THREADS", "0", 0);

    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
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

namespace {

// One "Joint Control" spinner: its label, the DOF it edits and its limits.
struct JointSpinner {
    const char* label;
    int dof;
    float low, high;
    int limitMode;
};

struct JointPanel {
    const char* title;
    std::vector<JointSpinner> spinners;
    bool newColumnBefore;
};

// Root, head and beak; both arms; both legs: three columns. The arms share
// one set of limits, the legs another.
const JointPanel JOINT_PANELS[] = {
    {"Root",
     {{"translate x:", ROOT_TRANSLATE_X, ROOT_TRANSLATE_X_MIN, ROOT_TRANSLATE_X_MAX, GLUI_LIMIT_CLAMP},
      {"translate y:", ROOT_TRANSLATE_Y, ROOT_TRANSLATE_Y_MIN, ROOT_TRANSLATE_Y_MAX, GLUI_LIMIT_CLAMP},
      {"translate z:", ROOT_TRANSLATE_Z, ROOT_TRANSLATE_Z_MIN, ROOT_TRANSLATE_Z_MAX, GLUI_LIMIT_CLAMP},
      {"rotate x:", ROOT_ROTATE_X, ROOT_ROTATE_X_MIN, ROOT_ROTATE_X_MAX, GLUI_LIMIT_WRAP},
      {"rotate y:", ROOT_ROTATE_Y, ROOT_ROTATE_Y_MIN, ROOT_ROTATE_Y_MAX, GLUI_LIMIT_WRAP},
      {"rotate z:", ROOT_ROTATE_Z, ROOT_ROTATE_Z_MIN, ROOT_ROTATE_Z_MAX, GLUI_LIMIT_WRAP}},
     false},
    {"Head", {{"head:", HEAD, HEAD_MIN, HEAD_MAX, GLUI_LIMIT_CLAMP}}, false},
    {"Beak", {{"beak:", BEAK, BEAK_MIN, BEAK_MAX, GLUI_LIMIT_CLAMP}}, false},
    {"Right arm",
     {{"shoulder pitch:", R_SHOULDER_PITCH, SHOULDER_PITCH_MIN, SHOULDER_PITCH_MAX, GLUI_LIMIT_CLAMP},
      {"shoulder yaw:", R_SHOULDER_YAW, SHOULDER_YAW_MIN, SHOULDER_YAW_MAX, GLUI_LIMIT_CLAMP},
      {"shoulder roll:", R_SHOULDER_ROLL, SHOULDER_ROLL_MIN, SHOULDER_ROLL_MAX, GLUI_LIMIT_CLAMP},
      {"elbow:", R_ELBOW, ELBOW_MIN, ELBOW_MAX, GLUI_LIMIT_CLAMP}},
     true},
    {"Left arm",
     {{"shoulder pitch:", L_SHOULDER_PITCH, SHOULDER_PITCH_MIN, SHOULDER_PITCH_MAX, GLUI_LIMIT_CLAMP},
      {"shoulder yaw:", L_SHOULDER_YAW, SHOULDER_YAW_MIN, SHOULDER_YAW_MAX, GLUI_LIMIT_CLAMP},
      {"shoulder roll:", L_SHOULDER_ROLL, SHOULDER_ROLL_MIN, SHOULDER_ROLL_MAX, GLUI_LIMIT_CLAMP},
      {"elbow:", L_ELBOW, ELBOW_MIN, ELBOW_MAX, GLUI_LIMIT_CLAMP}},
     false},
    {"Right leg",
     {{"hip pitch:", R_HIP_PITCH, HIP_PITCH_MIN, HIP_PITCH_MAX, GLUI_LIMIT_CLAMP},
      {"hip yaw:", R_HIP_YAW, HIP_YAW_MIN, HIP_YAW_MAX, GLUI_LIMIT_CLAMP},
      {"hip roll:", R_HIP_ROLL, HIP_ROLL_MIN, HIP_ROLL_MAX, GLUI_LIMIT_CLAMP},
      {"knee:", R_KNEE, KNEE_MIN, KNEE_MAX, GLUI_LIMIT_CLAMP}},
     true},
    {"Left leg",
     {{"hip pitch:", L_HIP_PITCH, HIP_PITCH_MIN, HIP_PITCH_MAX, GLUI_LIMIT_CLAMP},
      {"hip yaw:", L_HIP_YAW, HIP_YAW_MIN, HIP_YAW_MAX, GLUI_LIMIT_CLAMP},
      {"hip roll:", L_HIP_ROLL, HIP_ROLL_MIN, HIP_ROLL_MAX, GLUI_LIMIT_CLAMP},
      {"knee:", L_KNEE, KNEE_MIN, KNEE_MAX, GLUI_LIMIT_CLAMP}},
     false},
};

}  // namespace

void initGlui() {
    GLUI_Master.set_glutIdleFunc(nullptr);

    // "Joint Control": one spinner per DOF.
    glui_joints = GLUI_Master.create_glui("Joint Control", 0, Win[0] + 12, 0);
    for (const JointPanel& jointPanel : JOINT_PANELS) {
        if (jointPanel.newColumnBefore) glui_joints->add_column(0);
        GLUI_Panel* panel = glui_joints->add_panel(jointPanel.title, GLUI_PANEL_EMBOSSED);
        for (const JointSpinner& j : jointPanel.spinners) {
            GLUI_Spinner* spinner = glui_joints->add_spinner_to_panel(
                panel, j.label, GLUI_SPINNER_FLOAT, joint_ui_data->getDOFPtr(j.dof), -1, GLUI_CB());
            spinner->set_float_limits(j.low, j.high, j.limitMode);
            spinner->set_speed(SPINNER_SPEED);
        }
    }

    // "Keyframe Control": the joint record's time and ID, the keyframe
    // operations, the status line and Quit.
    glui_keyframe = GLUI_Master.create_glui("Keyframe Control", 0, 0, Win[1] + 64);

    GLUI_Panel* panel = glui_keyframe->add_panel("", GLUI_PANEL_NONE);
    GLUI_Spinner* timeSpinner = glui_keyframe->add_spinner_to_panel(
        panel, "Time:", GLUI_SPINNER_FLOAT, joint_ui_data->getTimePtr(), -1, GLUI_CB());
    timeSpinner->set_float_limits(TIME_MIN, TIME_MAX, GLUI_LIMIT_CLAMP);
    timeSpinner->set_speed(SPINNER_SPEED);
    glui_keyframe->add_column_to_panel(panel, 0);
    GLUI_Spinner* idSpinner = glui_keyframe->add_spinner_to_panel(
        panel, "Keyframe ID:", GLUI_SPINNER_INT, joint_ui_data->getIDPtr(), -1, GLUI_CB());
    idSpinner->set_int_limits(0, MAX_KEYFRAMES - 1, GLUI_LIMIT_CLAMP);
    idSpinner->set_speed(SPINNER_SPEED);

    glui_keyframe->add_separator();

    panel = glui_keyframe->add_panel("", GLUI_PANEL_NONE);
    glui_keyframe->add_button_to_panel(panel, "Load Keyframe", 0, loadKeyframeButton);
    glui_keyframe->add_button_to_panel(panel, "Load Keyframes From File", 0, loadKeyframesFromFileButton);
    glui_keyframe->add_button_to_panel(panel, "Start / Stop Animation", 0, animateButton);
    glui_keyframe->add_column_to_panel(panel, 0);
    glui_keyframe->add_button_to_panel(panel, "Update Keyframe", 0, updateKeyframeButton);
    glui_keyframe->add_button_to_panel(panel, "Save Keyframes To File", 0, saveKeyframesToFileButton);
    glui_keyframe->add_button_to_panel(panel, "Render Frames To File", 0, renderFramesToFileButton);

    glui_keyframe->add_separator();

    panel = glui_keyframe->add_panel("", GLUI_PANEL_EMBOSSED);
    status = glui_keyframe->add_statictext_to_panel(panel, "Status: Ready");

    panel = glui_keyframe->add_panel("", GLUI_PANEL_NONE);
    glui_keyframe->add_button_to_panel(panel, "Quit", 0, quitButton);
    glui_keyframe->add_column_to_panel(panel, 0);
    // Made with about the longest summary, which sets the column's width.
    animationSummaryText = glui_keyframe->add_statictext_to_panel(panel, "Keyframes 0-31, 10.00 s");
    showAnimationSummary();

    // "Render Control": whether the view shows the figure or the cube, and
    // the style the figure is drawn in.
    glui_render = GLUI_Master.create_glui("Render Control", 0, 367, Win[1] + 64);
    panel = glui_render->add_panel("Render Style", GLUI_PANEL_EMBOSSED);
    GLUI_RadioGroup* styles = glui_render->add_radiogroup_to_panel(panel, &renderStyle, -1, GLUI_CB());
    glui_render->add_radiobutton_to_group(styles, "Wireframe");
    glui_render->add_radiobutton_to_group(styles, "Solid");
    glui_render->add_radiobutton_to_group(styles, "Solid w/ outlines");
    glui_render->add_checkbox("Show figure", &showFigure, -1, GLUI_CB());

    // Control callbacks then run with the view window current, and a changed
    // control redraws the view.
    glui_joints->set_main_gfx_window(windowID);
    glui_keyframe->set_main_gfx_window(windowID);
    glui_render->set_main_gfx_window(windowID);

    // Text typed into a spinner that is no number is reported, not read.
    glui_joints->set_invalid_text_func(reportInvalidText);
    glui_keyframe->set_invalid_text_func(reportInvalidText);
}

void initGl() { glClearColor(0.7f, 0.7f, 0.9f, 1.0f); }

// ---------------------------------------------------------------------------
// The view window

void reshape(int width, int height) {
    Win[0] = width;
    Win[1] = height;
    glViewport(0, 0, Win[0], Win[1]);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(CAMERA_FOVY, (double)Win[0] / (double)Win[1], NEAR_CLIP, FAR_CLIP);
}

// The cube is drawn without a depth test, and so is the figure's wireframe.
// Only a scene drawn with it needs its depth buffer cleared: clearing it for
// the cube anyway made drawing a frame half as dear again at 640x480
// (0.15 ms) and twice as dear at 1920x1080 (1.7 ms).
bool sceneTestsDepth() { return showFigure && figureTestsDepth(renderStyle); }

void drawView() {
    glClear(sceneTestsDepth() ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef((float)camXPos, (float)camYPos, (float)camZPos);

    glPushMatrix();
    glTranslatef(joint_ui_data->getDOF(ROOT_TRANSLATE_X), joint_ui_data->getDOF(ROOT_TRANSLATE_Y),
                 joint_ui_data->getDOF(ROOT_TRANSLATE_Z));
    glRotatef(30, 0, 1, 0);
    glRotatef(30, 1, 0, 0);
    if (showFigure) {
        drawFigure(joint_ui_data->getDOFVector(), renderStyle);
    } else {
        glColor3f(1, 1, 1);
        drawCube();
    }
    glPopMatrix();

    glFlush();
}

void display() {
    // A render sets each frame's pose itself; playback must not replace it.
    if (animate_mode && !frameToFile) animationStep();
    drawView();
    glutSwapBuffers();
}

void drawCube() {
    glBegin(GL_QUADS);
    // z = +1
    glVertex3f(-1, -1, 1);
    glVertex3f(1, -1, 1);
    glVertex3f(1, 1, 1);
    glVertex3f(-1, 1, 1);
    // z = -1
    glVertex3f(1, -1, -1);
    glVertex3f(-1, -1, -1);
    glVertex3f(-1, 1, -1);
    glVertex3f(1, 1, -1);
    // x = -1
    glVertex3f(-1, -1, -1);
    glVertex3f(-1, -1, 1);
    glVertex3f(-1, 1, 1);
    glVertex3f(-1, 1, -1);
    // x = +1
    glVertex3f(1, -1, 1);
    glVertex3f(1, -1, -1);
    glVertex3f(1, 1, -1);
    glVertex3f(1, 1, 1);
    // y = +1
    glVertex3f(-1, 1, 1);
    glVertex3f(1, 1, 1);
    glVertex3f(1, 1, -1);
    glVertex3f(-1, 1, -1);
    // y = -1
    glVertex3f(-1, -1, -1);
    glVertex3f(1, -1, -1);
    glVertex3f(1, -1, 1);
    glVertex3f(-1, -1, 1);
    glEnd();
}

// A right-button drag moves the camera along its line of sight: rightwards
// brings the cube nearer, leftwards moves it away. A click in the view also
// commits a value being typed into a control, as a click elsewhere would.
void mouse(int button, int state, int x, int /*y*/) {
    if (frameToFile) return;  // a render's frames keep the camera they started with
    if (state == GLUT_DOWN) GLUI_Master.end_editing();
    if (button != GLUT_RIGHT_BUTTON) return;
    if (state == GLUT_DOWN) {
        lastX = x;
        updateCamZPos = true;
    } else {
        updateCamZPos = false;
    }
}

void motion(int x, int /*y*/) {
    if (!updateCamZPos || frameToFile) return;
    camZPos += (double)((float)(x - lastX) * ZOOM_SCALE);
    lastX = x;
    glutSetWindow(windowID);
    glutPostRedisplay();
}

// Space starts and stops playback, as the button does.
// While a render runs, Escape asks it to stop and nothing else is taken.
void keyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (frameToFile) {
        if (key == ESCAPE) renderCancelRequested = true;
        return;
    }
    if (key == ' ') animateButton(0);
}

// The transport keys: Left and Right step one output frame, Home and End go
// to the animation's start and end, Page Up and Page Down to the previous and
// next keyframe. Each stops playback and shows the pose for the new time.
void special(int key, int /*x*/, int /*y*/) {
    if (frameToFile) return;
    const float now = joint_ui_data->getTime();
    const float end = keyframes[maxValidKeyframe].getTime();
    float t;
    int keyframe = -1;
    switch (key) {
    case GLUT_KEY_LEFT: t = frameTimeBefore(now); break;
    case GLUT_KEY_RIGHT: t = frameTimeAfter(now); break;
    case GLUT_KEY_HOME: t = 0.0f; break;
    case GLUT_KEY_END: t = end; break;
    case GLUT_KEY_PAGE_UP:
        keyframe = neighbourKeyframe(keyframes, maxValidKeyframe, now, -1);
        t = keyframe < 0 ? 0.0f : keyframes[keyframe].getTime();
        break;
    case GLUT_KEY_PAGE_DOWN:
        keyframe = neighbourKeyframe(keyframes, maxValidKeyframe, now, +1);
        t = keyframe < 0 ? end : keyframes[keyframe].getTime();
        break;
    default: return;
    }
    if (t > end) t = end;
    if (t < 0.0f) t = 0.0f;
    if (animate_mode) animateButton(0);
    showPoseAt(t);
    if (keyframe >= 0)
        showStatus("Status: Time %.3f s (keyframe %d)", joint_ui_data->getTime(), keyframe);
    else
        showStatus("Status: Time %.3f s", joint_ui_data->getTime());
}

// ---------------------------------------------------------------------------
// Animation

Vector getInterpolatedJointDOFS(float time) { return interpolateKeyframes(keyframes, maxValidKeyframe, time); }

// Puts the pose for animation time t into the joint record, as playback and
// a render do, and has every control show it.
void showPoseAt(float t) {
    joint_ui_data->setDOFVector(getInterpolatedJointDOFS(t));
    joint_ui_data->setTime(t);
    glui_joints->sync_live();
    glui_keyframe->sync_live();
    glutSetWindow(windowID);
    glutPostRedisplay();
}

// Output frames sit at multiples of DUMP_SEC_PER_FRAME, computed as a render
// computes them; these give the frame time just after or just before t. A
// time a hair off a frame's counts as that frame's.
float frameTimeAfter(float t) {
    const double frame = std::floor((double)t / DUMP_SEC_PER_FRAME + 1e-3) + 1;
    return DUMP_SEC_PER_FRAME * (float)frame;
}

float frameTimeBefore(float t) {
    const double frame = std::ceil((double)t / DUMP_SEC_PER_FRAME - 1e-3) - 1;
    return DUMP_SEC_PER_FRAME * (float)frame;
}

// The slot of keyframes 0 .. maxValid whose time is the nearest before t
// (dir -1) or after it (dir +1), among times from 0 to the last keyframe's;
// -1 when there is none.
int neighbourKeyframe(const Keyframe* table, int maxValid, float t, int dir) {
    const float end = table[maxValid].getTime();
    int best = -1;
    for (int i = 0; i <= maxValid; i++) {
        const float k = table[i].getTime();
        if (!(k >= 0.0f && k <= end)) continue;
        if (dir < 0 ? !(k < t) : !(k > t)) continue;
        if (best < 0 || (dir < 0 ? k > table[best].getTime() : k < table[best].getTime())) best = i;
    }
    return best;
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
    joint_ui_data->setDOFVector(getInterpolatedJointDOFS(t));
    joint_ui_data->setTime(t);
    // The "Time:" spinner follows playback; the joint spinners keep what they
    // last showed.
    glui_keyframe->sync_live();
}

// Idle callback while playback runs: asks for a redraw of the view more than
// SEC_PER_FRAME apart. When none is due yet it sleeps for the rest of the
// interval rather than returning at once, so playback does not keep a
// processor core busy polling the clock.
void animate() {
    const double e = frameRateTimer->elapsed();
    if (e > (double)SEC_PER_FRAME) {
        glutSetWindow(windowID);
        glutPostRedisplay();
        frameRateTimer->reset();
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>((double)SEC_PER_FRAME - e));
    }
}

void animateButton(int) {
    glui_keyframe->sync_live();
    if (animate_mode == 0) {
        frameRateTimer->reset();
        animationTimer->reset();
        animate_mode = 1;
        GLUI_Master.set_glutIdleFunc(animate);
        showStatus("Status: Animating...");
    } else {
        animate_mode = 0;
        GLUI_Master.set_glutIdleFunc(nullptr);
        // The joint spinners show the pose playback left, which is what
        // Update Keyframe would store.
        glui_joints->sync_live();
        showStatus("Status: Animation stopped");
    }
}

// ---------------------------------------------------------------------------
// Keyframe editing and storage

void loadKeyframeButton(int) {
    const int id = joint_ui_data->getID();
    *joint_ui_data = keyframes[id];
    // Brings values outside a spinner's limits (possible from a keyframe
    // file) back within them, in the joint record too.
    glui_joints->sync_live();
    glui_keyframe->sync_live();
    // The next Update Keyframe stores into the slot of the ID now shown,
    // which a keyframe file can make another one than this.
    const int shownID = joint_ui_data->getID();
    if (shownID != id) return showStatus("Status: Keyframe %d loaded successfully; it carries ID %d", id, shownID);
    showStatus("Status: Keyframe %d loaded successfully", id);
}

// Storing beyond the last keyframe extends the animation to that slot, so
// that what the user stores is played and saved. What the update leaves that
// the user may not expect (slots in between that hold no pose of the user's,
// a time out of order with the neighbours') is said on the status line. A
// pose that is not finite (a render of keyframes near the float limit can
// interpolate to one) is refused: it could be neither played nor saved.
void updateKeyframeButton(int) {
    if (animate_mode) return showStatus("Status: Stop the animation before updating a keyframe");
    const int id = joint_ui_data->getID();
    const int bad = joint_ui_data->firstNonFiniteValue();
    if (bad >= 0)
        return showStatus("Status: Keyframe %d not updated: %s is not a finite number", id, keyframeValueName(bad));
    const int previousLast = maxValidKeyframe;
    keyframes[id] = *joint_ui_data;
    if (id > maxValidKeyframe) maxValidKeyframe = id;
    showAnimationSummary();

    std::string warnings;
    if (id > previousLast + 1) {
        char gap[96];
        if (id == previousLast + 2)
            snprintf(gap, sizeof gap, "; keyframe %d in between holds no pose of yours", previousLast + 1);
        else
            snprintf(gap, sizeof gap, "; keyframes %d-%d in between hold no pose of yours", previousLast + 1, id - 1);
        warnings += gap;
    }
    const float t = keyframes[id].getTime();
    char order[96];
    if (id > 0 && t < keyframes[id - 1].getTime()) {
        snprintf(order, sizeof order, "; its time is before keyframe %d's, so playback jumps", id - 1);
        warnings += order;
    } else if (id < maxValidKeyframe && t > keyframes[id + 1].getTime()) {
        snprintf(order, sizeof order, "; its time is after keyframe %d's, so playback jumps", id + 1);
        warnings += order;
    }
    if (warnings.empty()) return showStatus("Status: Keyframe %d updated successfully", id);
    showStatus("Status: Keyframe %d updated%s", id, warnings.c_str());
}

void saveKeyframesToFileButton(int) {
    const SaveResult result = saveKeyframes(filenameKF, keyframes, maxValidKeyframe);
    switch (result.kind) {
    case SaveResult::Saved: return showStatus("Status: Keyframes saved successfully");
    case SaveResult::SavedInPlace:
        return showStatus("Status: Keyframes saved successfully (in place, not atomic: the directory is not writable)");
    case SaveResult::NotFinite:
        return showStatus("Status: Keyframes not saved: %s of keyframe %d is not a finite number",
                          keyframeValueName(result.value), result.keyframe);
    case SaveResult::NotRegularFile: return showStatus("Status: Failed to open file %s: not a regular file", filenameKF);
    case SaveResult::OpenFailed:
        return showStatus("Status: Failed to open file %s: %s", filenameKF, strerror(result.error));
    case SaveResult::WriteFailed:
        return showStatus("Status: Failed to write file %s: %s%s", filenameKF, strerror(result.error),
                          result.damaged ? "; its old contents could not be put back" : "");
    }
}

// Playback, if running, goes on with the loaded table from its next frame.
void loadKeyframesFromFileButton(int) {
    const LoadResult result = loadKeyframes(filenameKF, keyframes, &maxValidKeyframe);
    switch (result.kind) {
    case LoadResult::Loaded:
        showAnimationSummary();
        return showStatus("Status: Keyframes loaded successfully");
    case LoadResult::OpenFailed:
        return showStatus("Status: Failed to open file %s: %s", filenameKF, strerror(result.error));
    case LoadResult::NotRegularFile: return showStatus("Status: Failed to open file %s: not a regular file", filenameKF);
    case LoadResult::TooLarge:
        return showStatus("Status: Failed to open file %s: over %ld MiB, too large for a keyframe file", filenameKF,
                          MAX_KEYFRAME_FILE_BYTES / (1024 * 1024));
    case LoadResult::Invalid:
        return showStatus("Status: Invalid keyframe file %s at line %d", filenameKF, result.line);
    }
}

void quitButton(int) { exit(0); }

// ---------------------------------------------------------------------------
// Frame export

// Reads the whole view back into the next buffer of `writer`, which writes it
// as a raw Netpbm file on its own thread.
void writeFrame(char* filename, bool grey, bool front, FrameWriter& writer) {
    const size_t bytesPerPixel = grey ? 1 : 4;
    const size_t pixels = (size_t)(Win[0] > 0 ? Win[0] : 0) * (size_t)(Win[1] > 0 ? Win[1] : 0);
    unsigned char* frameData = writer.nextBuffer(bytesPerPixel * pixels);

    glReadBuffer(front ? GL_FRONT : GL_BACK);
    if (grey) {
        // Grey rows are one byte per pixel and must not be padded to four.
        GLint packAlignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Win[0], Win[1], GL_LUMINANCE, GL_UNSIGNED_BYTE, frameData);
        glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    } else {
        glReadPixels(0, 0, Win[0], Win[1], GL_RGBA, GL_UNSIGNED_BYTE, frameData);
    }
    writer.write(filename, grey, Win[0], Win[1]);
}

std::string animationSummary(int maxValid, float lastTime) {
    char text[96];
    if (maxValid == 0)
        snprintf(text, sizeof text, "Keyframe 0, %.2f s", lastTime);
    else
        snprintf(text, sizeof text, "Keyframes 0-%d, %.2f s", maxValid, lastTime);
    return text;
}

// Frames from time 0 to T inclusive: 24 T in single precision, truncated
// toward zero, plus one. Keyframe times beyond what an int can count (only a
// keyframe file can hold them) are held at the int range.
int frameCount(float T) {
    const float frames = DUMP_FRAME_PER_SEC * T;
    if (frames >= 2147483520.0f) return INT_MAX;
    if (frames <= -2147483520.0f) return INT_MIN + 1;
    return (int)frames + 1;
}

namespace {

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A render runs inside one button callback, so between frames it lets the
// window system's events through now and then: the windows repaint, and
// Escape, in the view or in a control window, asks the render to stop. The
// control windows take no other input meanwhile, the view none but Escape.
class CancelWatch {
public:
    bool requested() {
        const double now = wallSeconds();
        if (now - lastLook >= RENDER_SEC_PER_EVENT_LOOK) {
            lastLook = now;
            GLUI_Master.process_events();
            if (GLUI_Master.take_escape_request()) renderCancelRequested = true;
        }
        return renderCancelRequested || terminationRequested() != 0;
    }

private:
    double lastLook = wallSeconds();
};

// The status line's note on frame files numbered `frames` or higher that an
// earlier, longer render left in the working directory; "" when there are none.
std::string leftoverFramesNote(int frames) {
    const std::string first = firstFrameFileFrom(".", frames);
    return first.empty() ? "" : "; " + first + " and above are left from an earlier render";
}

}  // namespace

// Renders the animation from time 0 to the last keyframe, 24 frames per
// second of animation time, one "frame%03d.ppm" per frame. Each frame is drawn
// as the view draws itself, read back from the back buffer and written; the
// view shows a frame only as often as a person can follow, and always the last.
void renderFramesToFileButton(int) {
    const int N = frameCount(keyframes[maxValidKeyframe].getTime());

    // Temporaries that a killed render left among the frames.
    removeStaleTemporaries(".", [](const std::string& name) { return frameNumberOfFile(name) >= 0; });

    frameToFile = 1;
    renderCancelRequested = false;
    const TerminationDeferred deferred;
    GLUI_Master.take_escape_request();  // one pressed before the render is not for it
    CancelWatch cancel;
    FrameWriter writer(RENDER_FRAMES_AHEAD);
    // On the wall clock: the processor-time clock runs ahead of it while the
    // writer's thread works beside this one.
    const double start = wallSeconds();
    SwapSchedule swaps(RENDER_SEC_PER_SWAP);
    for (frameNumber = 0; frameNumber < N; frameNumber++) {
        if (cancel.requested()) break;
        const float t = DUMP_SEC_PER_FRAME * (float)frameNumber;
        joint_ui_data->setDOFVector(getInterpolatedJointDOFS(t));
        showStatus("Status: Rendering frame %d of %d...", frameNumber + 1, N);
        drawView();
        snprintf(filenameF, sizeof filenameF, FRAME_FILE_NAME, frameNumber);
        writeFrame(filenameF, false, false, writer);
        if (swaps.show(wallSeconds() - start)) glutSwapBuffers();
    }
    if (swaps.behind()) glutSwapBuffers();
    writer.finish();
    frameToFile = 0;
    // Asked to end: every frame written is whole, and nothing is left half.
    if (terminationRequested()) exit(128 + terminationRequested());

    // The joint record holds the last frame's pose; the spinners show it.
    glui_joints->sync_live();
    glui_keyframe->sync_live();

    const std::string leftovers = leftoverFramesNote(frameNumber);
    const int failed = writer.failures();
    const char* reason = writer.firstFailure() ? strerror(writer.firstFailure()) : "not a regular file";
    if (frameNumber < N && failed > 0) {
        showStatus("Status: Render cancelled: %d of %d frame(s) written; %d failed: %s%s", frameNumber - failed, N,
                   failed, reason, leftovers.c_str());
    } else if (frameNumber < N) {
        showStatus("Status: Render cancelled: %d of %d frame(s) written%s", frameNumber, N, leftovers.c_str());
    } else if (failed > 0) {
        showStatus("Status: Failed to write %d of %d frame file(s): %s%s", failed, N, reason, leftovers.c_str());
    } else {
        showStatus("Status: %d frame(s) rendered to file%s", N, leftovers.c_str());
    }
}
