#include "view_camera.h"

#include <GL/freeglut.h>

#include <cmath>

namespace {

// freeglut reports a step of the wheel as a press and a release of these.
const int WHEEL_UP = 3, WHEEL_DOWN = 4;

const double DEGREES = 3.14159265358979323846 / 180.0;

}  // namespace

void orbitCamera(CameraPlacement& camera, double yaw, double tilt) {
    camera.yaw = std::remainder(camera.yaw + yaw, 360.0);
    const double start = presentationElevation();
    camera.tilt = std::fmax(-CAMERA_MAX_ELEVATION - start, std::fmin(CAMERA_MAX_ELEVATION - start, camera.tilt + tilt));
}

void panCamera(CameraPlacement& camera, double right, double up) {
    camera.x += right;
    camera.y += up;
}

void zoomCamera(CameraPlacement& camera, double nearer) {
    camera.z = std::fmax(-CAMERA_FARTHEST, std::fmin(-CAMERA_NEAREST, camera.z + nearer));
}

bool CameraMouse::button(int button, int state, int x, int y) {
    if (button == WHEEL_UP || button == WHEEL_DOWN) {
        if (state != GLUT_DOWN) return false;
        zoomCamera(*cam, button == WHEEL_UP ? ZOOM_UNITS_PER_WHEEL_STEP : -ZOOM_UNITS_PER_WHEEL_STEP);
        return true;
    }
    if (state == GLUT_DOWN && dragButton < 0 &&
        (button == GLUT_LEFT_BUTTON || button == GLUT_MIDDLE_BUTTON || button == GLUT_RIGHT_BUTTON)) {
        dragButton = button;
        lastX = x;
        lastY = y;
    } else if (state == GLUT_UP && button == dragButton) {
        dragButton = -1;
    }
    return false;
}

// Each drag moves the scene with the pointer: rightwards and downwards
// orbits turn the scene's front to the right and its top towards the
// camera, a pan keeps the point under the pointer at the root's depth under
// it, and a right drag to the right brings the scene nearer.
bool CameraMouse::motion(int x, int y, int viewHeight) {
    if (dragButton < 0) return false;
    const int dx = x - lastX, dy = y - lastY;
    lastX = x;
    lastY = y;
    if (dx == 0 && dy == 0) return false;
    switch (dragButton) {
    case GLUT_LEFT_BUTTON: orbitCamera(*cam, dx * ORBIT_DEGREES_PER_PIXEL, dy * ORBIT_DEGREES_PER_PIXEL); break;
    case GLUT_MIDDLE_BUTTON: {
        const double viewSpan = 2.0 * -cam->z * std::tan(CAMERA_FOVY / 2 * DEGREES);  // at the root's depth
        const double unitsPerPixel = viewSpan / (viewHeight > 0 ? viewHeight : 1);
        panCamera(*cam, dx * unitsPerPixel, -dy * unitsPerPixel);
        break;
    }
    default:
        if (dx == 0) return false;
        zoomCamera(*cam, (double)((float)dx * ZOOM_UNITS_PER_PIXEL));
        break;
    }
    return true;
}
