// The camera as numbers against the graphics library itself: its matrices
// against the ones the drawing's own calls leave in GL, its pixels against
// where GL rasterizes a point, and pixels and rays against each other.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figure_pose.h"
#include "keyframe.h"
#include "offscreen_gl.h"
#include "scene.h"
#include "view_format.h"

namespace {

struct CameraCase {
    const char* name;
    SceneCamera camera;
    Point3d root;  // the pose's root translation
};

const CameraCase CAMERAS[] = {
    {"start view", {}, {0, 0, 0}},
    {"orbited", {0, 0, -7.5, 40, 0}, {0, 0, 0}},
    {"orbited round to the back", {0, 0, -7.5, -150, 0}, {0, 0, 0}},
    {"tilted up", {0, 0, -7.5, 0, 50}, {0, 0, 0}},
    {"tilted down", {0, 0, -7.5, 0, -70}, {0, 0, 0}},
    {"panned", {1.3, -0.7, -7.5, 0, 0}, {0, 0, 0}},
    {"zoomed in to the nearest", {0, 0, -2, 0, 0}, {0, 0, 0}},
    {"zoomed out to the farthest", {0, 0, -100, 0, 0}, {0, 0, 0}},
    {"root moved", {}, {1.5, -1.0, 2.0}},
    {"all at once", {-0.4, 0.9, -12.3, 123.4, -33.3}, {-2.0, 1.25, -3.5}},
};

struct ViewSize {
    int width, height;
};

const ViewSize SIZES[] = {{640, 480}, {641, 479}, {321, 500}};

// The case's root translation, with a root rotation and limbs that move the
// figure's points away from where the identity would put them.
Vector poseOf(const CameraCase& c) {
    Vector pose(NUM_DOFS);
    pose[ROOT_TRANSLATE_X] = (float)c.root.x;
    pose[ROOT_TRANSLATE_Y] = (float)c.root.y;
    pose[ROOT_TRANSLATE_Z] = (float)c.root.z;
    pose[ROOT_ROTATE_X] = 15.0f;
    pose[ROOT_ROTATE_Y] = -40.0f;
    pose[HEAD] = 30.0f;
    pose[L_HIP_PITCH] = 45.0f;
    return pose;
}

Point3d toDouble(const Point3& p) { return {p.x, p.y, p.z}; }

// Points of the figure in its frame: the root, the top of the head and the
// toe of the left foot, where figurePlacements puts them.
std::vector<Point3d> figurePoints(const Vector& pose) {
    const auto at = figurePlacements(pose);
    const FigureBox head = figurePartBox(PART_HEAD), foot = figurePartBox(PART_L_FOOT);
    return {{0, 0, 0}, toDouble(at[PART_HEAD].apply({0, head.hi.y, 0})), toDouble(at[PART_L_FOOT].apply(foot.hi))};
}

Point3d along(const SceneRay& ray, double t) {
    return {ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y, ray.origin.z + t * ray.direction.z};
}

// How far `p` is from the ray's line, and where along it its foot is.
double distanceFromRay(const SceneRay& ray, const Point3d& p, double& t) {
    const Point3d d = {p.x - ray.origin.x, p.y - ray.origin.y, p.z - ray.origin.z};
    t = d.x * ray.direction.x + d.y * ray.direction.y + d.z * ray.direction.z;
    const Point3d foot = along(ray, t);
    return std::hypot(p.x - foot.x, p.y - foot.y, p.z - foot.z);
}

double largestDifference(const Matrix4& ours, const double gl[16]) {
    double largest = 0.0;
    for (int i = 0; i < 16; i++) largest = std::fmax(largest, std::fabs(ours.m[i] - gl[i]));
    return largest;
}

std::string describe(const CameraCase& c, const ViewSize& s) {
    return std::string(c.name) + " in " + std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Each view size in a context of its own size, with its viewport and
// projection set as the view sets them.
template <typename Check>
void inEachView(Check check) {
    for (const ViewSize& size : SIZES) {
        OffscreenGl gl;
        std::string error;
        ASSERT_TRUE(gl.open(size.width, size.height, VIEW_FRAMEBUFFER_FORMAT, error)) << error;
        setSceneViewport(size.width, size.height);
        check(size);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

TEST(SceneCamera, MatricesAreTheOnesTheDrawingsCallsLeaveInGl) {
    inEachView([](const ViewSize& size) {
        double gl[16];
        glGetDoublev(GL_PROJECTION_MATRIX, gl);
        EXPECT_LT(largestDifference(SceneCamera::projectionMatrix(size.width, size.height), gl), 1e-5)
            << size.width << "x" << size.height;
        for (const CameraCase& c : CAMERAS) {
            const Vector pose = poseOf(c);
            loadSceneFrame(c.camera);
            enterFigureFrame(c.camera, pose);
            glGetDoublev(GL_MODELVIEW_MATRIX, gl);
            EXPECT_LT(largestDifference(c.camera.viewMatrix(pose), gl), 1e-5) << describe(c, size);
        }
    });
}

// GL lights the pixel a point falls in; pixelOf must name that pixel, and
// the ray through where the point falls must pass through the point.
TEST(SceneCamera, APointShowsInThePixelItProjectsToAndTheRayThereMeetsIt) {
    // llvmpipe places a vertex to 1/256 of a pixel before it rasterizes.
    const double SNAP = 1.0 / 256;
    inEachView([&](const ViewSize& size) {
        std::vector<unsigned char> pixels(size.width * size.height * 4);
        glClearColor(0, 0, 0, 1);
        for (const CameraCase& c : CAMERAS) {
            const Vector pose = poseOf(c);
            int shown = 0;
            for (const Point3d& point : figurePoints(pose)) {
                ViewPixel at;
                ASSERT_TRUE(c.camera.pixelOf(pose, size.width, size.height, point, at)) << describe(c, size);
                if (at.x < 1 || at.y < 1 || at.x > size.width - 1 || at.y > size.height - 1) continue;
                shown++;

                glClear(GL_COLOR_BUFFER_BIT);
                loadSceneFrame(c.camera);
                enterFigureFrame(c.camera, pose);
                glColor3f(1, 1, 1);
                glBegin(GL_POINTS);
                glVertex3d(point.x, point.y, point.z);
                glEnd();
                glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                std::vector<ViewPixel> lit;  // GLUT's pixels, y down
                for (int row = 0; row < size.height; row++)
                    for (int column = 0; column < size.width; column++)
                        if (pixels[4 * (row * size.width + column)] != 0)
                            lit.push_back({(double)column, (double)(size.height - 1 - row)});
                ASSERT_EQ(lit.size(), 1u) << describe(c, size);
                EXPECT_GE(at.x, lit[0].x - SNAP) << describe(c, size);
                EXPECT_LT(at.x, lit[0].x + 1 + SNAP) << describe(c, size);
                EXPECT_GE(at.y, lit[0].y - SNAP) << describe(c, size);
                EXPECT_LT(at.y, lit[0].y + 1 + SNAP) << describe(c, size);

                const SceneRay ray = c.camera.rayThroughPixel(pose, size.width, size.height, at.x, at.y);
                double t;
                EXPECT_LT(distanceFromRay(ray, point, t), 1e-6) << describe(c, size);
                EXPECT_GT(t, 0.0) << describe(c, size);
            }
            EXPECT_GT(shown, 0) << describe(c, size);
        }
    });
}

// Every point of a pixel's ray, from the near clipping plane to near the far
// one, shows at that pixel; the ray starts on the near plane, its length
// counts scene units, and what lies behind the eye shows nowhere.
TEST(SceneCamera, PixelsAndRaysTakeEachOtherBack) {
    for (const ViewSize& size : SIZES) {
        const double w = size.width, h = size.height;
        const ViewPixel probes[] = {{0.5, 0.5}, {w - 0.5, h - 0.5}, {w / 2, h / 2}, {0, h}, {w * 0.23, h * 0.81}};
        for (const CameraCase& c : CAMERAS) {
            const Vector pose = poseOf(c);
            const Matrix4 view = c.camera.viewMatrix(pose);
            for (const ViewPixel& probe : probes) {
                const SceneRay ray = c.camera.rayThroughPixel(pose, size.width, size.height, probe.x, probe.y);
                const Point3d d = ray.direction;
                EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1.0, 1e-12);
                const double origin[4] = {ray.origin.x, ray.origin.y, ray.origin.z, 1.0};
                double eye[4];
                view.transform(origin, eye);
                EXPECT_NEAR(eye[2], -NEAR_CLIP, 1e-9) << describe(c, size);

                for (double t : {0.0, 0.5, 7.5, 100.0, 990.0}) {
                    ViewPixel back;
                    ASSERT_TRUE(c.camera.pixelOf(pose, size.width, size.height, along(ray, t), back));
                    EXPECT_NEAR(back.x, probe.x, 0.01) << describe(c, size) << ", t " << t;
                    EXPECT_NEAR(back.y, probe.y, 0.01) << describe(c, size) << ", t " << t;
                }
                ViewPixel none;
                EXPECT_FALSE(c.camera.pixelOf(pose, size.width, size.height, along(ray, -1.0), none))
                    << describe(c, size);
            }
        }
    }
}

}  // namespace
