#ifndef QUILLO_VIEW_WINDOW_H
#define QUILLO_VIEW_WINDOW_H

// The view window's GLUT callbacks. display draws the scene and shows it,
// after playback's step while it runs; the mouse poses the figure
// (posing.h) or moves the camera; the keys
// play, step through time (transport.h), undo, copy and paste.

void display();
void reshape(int width, int height);
void mouse(int button, int state, int x, int y);
void motion(int x, int y);
void passiveMotion(int x, int y);
void entry(int state);
void keyboard(unsigned char key, int x, int y);

#endif
