#include "scene_camera.h"

#include <cmath>

#include "keyframe.h"

namespace {

const double DEGREES = 3.14159265358979323846 / 180.0;

// Where the start view puts the scene's vertical axis, in eye space.
Point3d presentedUp() {
    const double y = PRESENTATION_TURN_Y * DEGREES, x = PRESENTATION_TURN_X * DEGREES;
    return {std::sin(y) * std::sin(x), std::cos(x), std::cos(y) * std::sin(x)};
}

// From the figure's frame to clip coordinates, for a view width x height.
Matrix4 viewProjection(const SceneCamera& camera, const Vector& pose, int width, int height) {
    return SceneCamera::projectionMatrix(width, height) * camera.viewMatrix(pose);
}

}  // namespace

// loadSceneFrame and enterFigureFrame's calls, one for one and with their
// float arguments. The drawing leaves out a yaw or tilt of 0, which is the
// identity here.
Matrix4 SceneCamera::viewMatrix(const Vector& pose) const {
    const Point3d axis = tiltAxis();
    return Matrix4::identity()
        .translated((float)x, (float)y, (float)z)
        .translated(pose[ROOT_TRANSLATE_X], pose[ROOT_TRANSLATE_Y], pose[ROOT_TRANSLATE_Z])
        .rotated((float)tilt, (float)axis.x, (float)axis.y, (float)axis.z)
        .rotated(PRESENTATION_TURN_Y, 0, 1, 0)
        .rotated(PRESENTATION_TURN_X, 1, 0, 0)
        .rotated((float)yaw, 0, 1, 0);
}

// gluPerspective's matrix, for the aspect setSceneViewport gives it.
Matrix4 SceneCamera::projectionMatrix(int width, int height) {
    const double aspect = (double)width / (double)height;
    const double cotangent = 1.0 / std::tan(CAMERA_FOVY / 2 * DEGREES);
    Matrix4 p = {};
    p.m[0] = cotangent / aspect;
    p.m[5] = cotangent;
    p.m[10] = -(FAR_CLIP + NEAR_CLIP) / (FAR_CLIP - NEAR_CLIP);
    p.m[11] = -1.0;
    p.m[14] = -2.0 * NEAR_CLIP * FAR_CLIP / (FAR_CLIP - NEAR_CLIP);
    return p;
}

// The pixel's points on the near and the far clipping planes, back through
// the projection and the view; the ray runs from the one towards the other.
SceneRay SceneCamera::rayThroughPixel(const Vector& pose, int width, int height, double x, double y) const {
    const Matrix4 unproject = viewProjection(*this, pose, width, height).inverse();
    const double ndcX = 2.0 * x / width - 1.0, ndcY = 1.0 - 2.0 * y / height;
    const Point3d origin = unproject.transformPoint({ndcX, ndcY, -1.0});
    const Point3d onFar = unproject.transformPoint({ndcX, ndcY, 1.0});
    const Point3d towards = {onFar.x - origin.x, onFar.y - origin.y, onFar.z - origin.z};
    const double length = std::sqrt(towards.x * towards.x + towards.y * towards.y + towards.z * towards.z);
    return {origin, {towards.x / length, towards.y / length, towards.z / length}};
}

bool SceneCamera::pixelOf(const Vector& pose, int width, int height, const Point3d& point, ViewPixel& pixel) const {
    const double in[4] = {point.x, point.y, point.z, 1.0};
    double clip[4];
    viewProjection(*this, pose, width, height).transform(in, clip);
    // The projection's w is the point's distance in front of the eye.
    if (!(clip[3] > 0.0)) return false;
    // glViewport(0, 0, width, height) puts the normalized -1 .. 1 across the
    // window, with y up where GLUT's pixels count down.
    pixel.x = (clip[0] / clip[3] + 1.0) * width / 2;
    pixel.y = (1.0 - clip[1] / clip[3]) * height / 2;
    return true;
}

double presentationElevation() { return std::asin(presentedUp().z) / DEGREES; }

// The presented up axis crossed with the line of sight's (0, 0, 1).
Point3d tiltAxis() {
    const Point3d up = presentedUp();
    return {up.y, -up.x, 0.0};
}
