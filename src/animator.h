#ifndef QUILLO_ANIMATOR_H
#define QUILLO_ANIMATOR_H

// The application: start-up, the view window, playback, the control windows,
// the keyframe file and frame export. Everything runs on the GLUT main loop's
// thread, all GL calls included; only the frame files of a render are written
// on a thread of their own (FrameWriter), which touches none of the globals
// below.

#include <string>

#include "keyframe.h"
#include "timer.h"
#include "vector.h"

class FrameWriter;
class GLUI;
class GLUI_StaticText;

// Application state.
extern int Win[2];  // view window width and height in pixels
extern int windowID;
extern Keyframe* keyframes;  // MAX_KEYFRAMES slots
extern int maxValidKeyframe;
extern Keyframe* joint_ui_data;  // the pose the controls edit and the view draws
extern Timer* animationTimer;
extern Timer* frameRateTimer;
extern int animate_mode;
extern int renderStyle;
extern int showFigure;  // 0: the view shows the cube, otherwise the figure in renderStyle
extern double camXPos, camYPos, camZPos;
extern int lastX;
extern bool updateCamZPos;
extern int frameToFile;
extern int frameNumber;
extern char filenameF[128];
extern char msg[256];
extern GLUI_StaticText* status;
extern GLUI_StaticText* animationSummaryText;  // "Keyframes 0-4, 3.00 s"
extern GLUI* glui_joints;
extern GLUI* glui_keyframe;
extern GLUI* glui_render;

// Seconds of animation time per rendered frame, 1/24 in single precision.
extern const float DUMP_SEC_PER_FRAME;

// Start-up, in the order main calls them.
void readWindowSize(int argc, char** argv);
void initDS();
void initGlut(int argc, char** argv);
void initGlui();
void initGl();

// The view window. drawView draws the scene into the back buffer;
// display, the window's display callback, draws and shows it.
void drawView();
void display();
void reshape(int width, int height);
void mouse(int button, int state, int x, int y);
void motion(int x, int y);
void keyboard(unsigned char key, int x, int y);
void special(int key, int x, int y);
void drawCube();
bool sceneTestsDepth();  // whether this frame's picture uses the depth buffer

// Animation.
Vector getInterpolatedJointDOFS(float time);
void showPoseAt(float t);
float frameTimeAfter(float t);
float frameTimeBefore(float t);
int neighbourKeyframe(const Keyframe* table, int maxValid, float t, int dir);
void animationStep();
void animate();
void animateButton(int);

// Keyframe editing and storage.
void loadKeyframeButton(int);
void updateKeyframeButton(int);
void loadKeyframesFromFileButton(int);
void saveKeyframesToFileButton(int);
void quitButton(int);
// "Keyframes 0-4, 3.00 s": the animation's keyframes and its length.
std::string animationSummary(int maxValid, float lastTime);

// Frame export.
int frameCount(float lastKeyframeTime);
void writeFrame(char* filename, bool grey, bool front, FrameWriter& writer);
void renderFramesToFileButton(int);

#endif
