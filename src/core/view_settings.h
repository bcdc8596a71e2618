#ifndef QUILLO_VIEW_SETTINGS_H
#define QUILLO_VIEW_SETTINGS_H

// The view's settings as plain values: what Render Control chooses and where
// the camera stands. The picture's share of them (all but onion skin) is
// what every frame is drawn with, and what the keyframe file keeps with the
// animation; the defaults are the start view.

#include <cstddef>

// The render styles, numbered as the "Render Style" radio group numbers them.
enum { RENDER_WIREFRAME = 0, RENDER_SOLID = 1, RENDER_SOLID_OUTLINED = 2 };
const int RENDER_STYLE_COUNT = 3;

// The word for a style in the keyframe file and on quillo-render's command
// line: "wireframe", "solid", "outlines".
const char* renderStyleWord(int style);
// The style whose word is exactly text[0 .. length); false for any other.
bool renderStyleOfWord(const char* text, size_t length, int* style);

// Where the camera stands, as SceneCamera (scene_camera.h) draws with it.
struct CameraPlacement {
    // The translation of the whole scene, in scene units: the view looks
    // down -z from the origin, so a more negative z is farther away; x and y
    // pan parallel to the view.
    double x = 0.0;
    double y = 0.0;
    double z = -7.5;
    // The orbit about the figure's root, in degrees from the start view:
    // yaw turns the scene about its vertical axis (the upright figure's
    // length), tilt raises the camera above the figure's horizontal plane
    // (negative: lowers it below).
    double yaw = 0.0;
    double tilt = 0.0;
};

// Exactly, value for value.
inline bool operator==(const CameraPlacement& a, const CameraPlacement& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.yaw == b.yaw && a.tilt == b.tilt;
}
inline bool operator!=(const CameraPlacement& a, const CameraPlacement& b) { return !(a == b); }

struct ViewSettings {
    int renderStyle = RENDER_WIREFRAME;
    int showFigure = 0;  // 0: the view shows the cube, otherwise the figure in renderStyle
    int onionSkin = 0;   // with the figure, the neighbouring keyframes' poses as ghosts: the view's alone
    CameraPlacement camera;
};

// Gives `view` the picture of `picture`: the style, the figure and the
// camera, onion skin staying as it is.
inline void takePicture(ViewSettings& view, const ViewSettings& picture) {
    view.renderStyle = picture.renderStyle;
    view.showFigure = picture.showFigure;
    view.camera = picture.camera;
}

#endif
