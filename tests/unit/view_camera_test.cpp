/*
 * Checks the camera arithmetic without opening a window: first the functions that turn and zoom a
 * SceneCamera, then CameraMouse, which is fed made-up GLUT button and motion events. Tilt is kept
 * relative to the presentation's starting elevation, and z is negative, so moving nearer raises it
 * towards zero.
 */
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>

#include "view_camera.h"

namespace {

const double START_ELEVATION = 25.658906273255278;  // asin(cos 30° sin 30°)

TEST(ViewCamera, StartsAtTheStartViewAndTheStartElevationIsThePresentationTurns) {
    const SceneCamera start;
    EXPECT_EQ(start.x, 0.0);
    EXPECT_EQ(start.y, 0.0);
    EXPECT_EQ(start.z, -7.5);
    EXPECT_EQ(start.yaw, 0.0);
    EXPECT_EQ(start.tilt, 0.0);
    // The elevation is computed, so it gets a tolerance, while the start values above are compared
    // exactly.
    EXPECT_NEAR(presentationElevation(), START_ELEVATION, 1e-9);
}

TEST(ViewCamera, YawWrapsAndTiltStopsShortOfStraightUpAndDown) {
    const struct {
        double yaw, tilt;  // turned by, from the start
        double wantYaw, wantTilt;
    } cases[] = {
        {30, 20, 30, 20},
        {190, 0, -170, 0},
        {-540, 0, 180, 0},
        {0, 200, 0, 89 - START_ELEVATION},
        {0, -200, 0, -89 - START_ELEVATION},
    };
    for (const auto& c : cases) {
        SceneCamera camera;
        orbitCamera(camera, c.yaw, c.tilt);
        EXPECT_NEAR(camera.yaw, c.wantYaw, 1e-9) << c.yaw;
        EXPECT_NEAR(camera.tilt, c.wantTilt, 1e-9) << c.tilt;
    }
    // From the stop, the other way moves at once.
    SceneCamera camera;
    orbitCamera(camera, 0, 500);
    orbitCamera(camera, 0, -10);
    // The excess beyond the stop is dropped: 63.34 - 10 = 53.34. Had the full 500 been kept, the
    // camera would still sit at the stop.
    EXPECT_NEAR(camera.tilt, 79 - START_ELEVATION, 1e-9);
}

TEST(ViewCamera, DistanceStaysWithinItsBounds) {
    SceneCamera camera;
    // A positive amount moves nearer: -7.5 + 1.5 = -6.0.
    zoomCamera(camera, 1.5);
    EXPECT_EQ(camera.z, -6.0);
    zoomCamera(camera, 100);
    EXPECT_EQ(camera.z, -CAMERA_NEAREST);
    zoomCamera(camera, -1000);
    EXPECT_EQ(camera.z, -CAMERA_FARTHEST);
}

// A drag: press at (100, 100), move by (dx, dy), release.
SceneCamera dragged(int button, int dx, int dy) {
    CameraMouse mouse;
    mouse.button(button, GLUT_DOWN, 100, 100);
    // The drag comes in two events, so the result holds only if each one adds the movement since
    // the last, not since the press.
    mouse.motion(100 + dx / 2, 100 + dy / 2, 480);
    mouse.motion(100 + dx, 100 + dy, 480);
    mouse.button(button, GLUT_UP, 100 + dx, 100 + dy);
    return mouse.camera();
}

TEST(CameraMouse, EachButtonDragsItsOwnWay) {
    const SceneCamera left = dragged(GLUT_LEFT_BUTTON, 60, -40);
    // Half a degree per pixel: 60 pixels give 30 degrees of yaw, and -40 give -20 of tilt.
    EXPECT_EQ(left.yaw, 30.0);
    EXPECT_EQ(left.tilt, -20.0);
    EXPECT_EQ(left.z, -7.5);

    // The root's depth follows the pointer: 480 pixels span 2 * 7.5 * tan 30°.
    const SceneCamera middle = dragged(GLUT_MIDDLE_BUTTON, 48, 24);
    // About 0.018 units per pixel, so 48 pixels move x by about 0.866. Window y grows downwards,
    // hence the minus sign for y below.
    const double unit = 2 * 7.5 * std::tan(3.14159265358979323846 / 6) / 480;
    EXPECT_NEAR(middle.x, 48 * unit, 1e-12);
    EXPECT_NEAR(middle.y, -24 * unit, 1e-12);
    EXPECT_EQ(middle.yaw, 0.0);

    const SceneCamera right = dragged(GLUT_RIGHT_BUTTON, 100, 80);
    EXPECT_NEAR(right.z, -6.5, 1e-6);
    EXPECT_EQ(right.x, 0.0);
    EXPECT_EQ(right.tilt, 0.0);
}

TEST(CameraMouse, OneDragAtATimeAndTheWheelInSteps) {
    CameraMouse mouse;
    EXPECT_FALSE(mouse.motion(50, 50, 480));  // no button held
    mouse.button(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    mouse.button(GLUT_RIGHT_BUTTON, GLUT_DOWN, 0, 0);  // a second button joins: the orbit goes on
    mouse.button(GLUT_RIGHT_BUTTON, GLUT_UP, 0, 0);
    EXPECT_TRUE(mouse.motion(20, 0, 480));
    EXPECT_EQ(mouse.camera().yaw, 10.0);
    // An unchanged z shows that the right button did not turn the drag into a zoom.
    EXPECT_EQ(mouse.camera().z, -7.5);
    mouse.button(GLUT_LEFT_BUTTON, GLUT_UP, 20, 0);
    EXPECT_FALSE(mouse.motion(40, 0, 480));

    // Freeglut reports the wheel as buttons 3 and 4. Only the press counts, by 0.5; acting on the
    // release too would double each step.
    EXPECT_TRUE(mouse.button(3, GLUT_DOWN, 0, 0));  // wheel up: nearer
    EXPECT_FALSE(mouse.button(3, GLUT_UP, 0, 0));
    EXPECT_EQ(mouse.camera().z, -7.0);
    EXPECT_TRUE(mouse.button(4, GLUT_DOWN, 0, 0));
    EXPECT_TRUE(mouse.button(4, GLUT_DOWN, 0, 0));
    // Two steps back from -7.0.
    EXPECT_EQ(mouse.camera().z, -8.0);

    // Yaw is 10 and z is -8.0 by now, so both comparisons below depend on the reset.
    mouse.reset();
    const SceneCamera start;
    EXPECT_EQ(mouse.camera().z, start.z);
    EXPECT_EQ(mouse.camera().yaw, start.yaw);
}

}  // namespace
