#ifndef QUILLO_ANIMATOR_H
#define QUILLO_ANIMATOR_H

// The application: its state, start-up, the view window, playback and the
// keyframe operations. The control windows (control_windows.h), the scene
// (scene.h) and Render Frames To File (frame_export.h) are built on these.
// Everything runs on the GLUT main loop's thread, all GL calls included; only
// the frame files of a render are written on a thread of their own
// (FrameWriter), which touches none of the globals below.

#include "keyframe.h"
#include "timer.h"
#include "vector.h"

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
extern int showFigure;   // 0: the view shows the cube, otherwise the figure in renderStyle
extern int onionSkin;    // with the figure, the view shows the neighbouring keyframes' poses as ghosts
extern int frameNumber;  // the frame a render is at

// Start-up, in the order main calls them (initGlui: control_windows.h).
void readWindowSize(int argc, char** argv);
void initDS();
void initGlut(int argc, char** argv);
void initGl();

// The view window. drawView draws the scene into the back buffer;
// display, the window's display callback, draws and shows it.
void drawView();
void display();
// Asks for a redraw of the view; none before the view window exists (tests
// drive the operations without a window).
void redrawView();
void reshape(int width, int height);
void mouse(int button, int state, int x, int y);
void motion(int x, int y);
void keyboard(unsigned char key, int x, int y);
// special, the view's transport keys: transport.h.

// Animation.
Vector getInterpolatedJointDOFS(float time);
void showPoseAt(float t);
void animationStep();
void animate();
void animateButton(int);
// A control bound to the joint record (a joint spinner, "Time:") changed
// while playback runs: playback stops, the step it makes ending at the pose
// it showed, and the changed value stands.
void stopPlaybackKeepingEdit();

// Ctrl+letter shortcuts of the view and every control window (undo, redo);
// whether the key was one.
bool applicationShortcut(unsigned char key, int modifiers);

// Keyframe editing and storage.
void loadKeyframeButton(int);
void updateKeyframeButton(int);
void loadKeyframesFromFileButton(int);
void saveKeyframesToFileButton(int);
void quitButton(int);

#endif
