// Picking the figure's parts against what the graphics library shows: every
// part drawn in a colour of its own, with the depth test, from two sides.

#include "figure_pick.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyframe.h"
#include "offscreen_gl.h"
#include "scene.h"
#include "view_format.h"

namespace {

const int WIDTH = 320, HEIGHT = 240;

// Arms raised apart, a knee and an elbow bent, the head turned: parts in
// front of others from either side.
Vector posed() {
    Vector pose(NUM_DOFS);
    pose[ROOT_ROTATE_Y] = 20.0f;
    pose[R_SHOULDER_ROLL] = 40.0f;
    pose[L_SHOULDER_PITCH] = 45.0f;
    pose[L_ELBOW] = 60.0f;
    pose[R_HIP_PITCH] = 30.0f;
    pose[R_KNEE] = 50.0f;
    pose[HEAD] = 35.0f;
    pose[BEAK] = 1.0f;
    return pose;
}

// The part each pixel shows (-1: none), from the rasterizer.
std::vector<int> partsShown(const Vector& pose, const SceneCamera& camera) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    loadSceneFrame(camera);
    enterFigureFrame(camera, pose);
    const auto at = figurePlacements(pose);
    for (int part = 0; part < NUM_PARTS; part++) {
        glPushMatrix();
        glMultMatrixf(at[part].m);
        const FigureBox b = figurePartBox((FigurePart)part);
        glColor3ub((GLubyte)(10 * (part + 1)), 0, 0);
        glBegin(GL_QUADS);
        for (int axis = 0; axis < 3; axis++)
            for (int side = 0; side < 2; side++)
                for (int k = 0; k < 4; k++) {
                    const int u = (k == 1 || k == 2), v = k >= 2;  // round the face
                    float p[3];
                    p[axis] = side ? (&b.hi.x)[axis] : (&b.lo.x)[axis];
                    p[(axis + 1) % 3] = u ? (&b.hi.x)[(axis + 1) % 3] : (&b.lo.x)[(axis + 1) % 3];
                    p[(axis + 2) % 3] = v ? (&b.hi.x)[(axis + 2) % 3] : (&b.lo.x)[(axis + 2) % 3];
                    glVertex3fv(p);
                }
        glEnd();
        glPopMatrix();
    }
    glDisable(GL_DEPTH_TEST);
    std::vector<unsigned char> rgba((size_t)WIDTH * HEIGHT * 4);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<int> parts((size_t)WIDTH * HEIGHT);
    for (int y = 0; y < HEIGHT; y++)  // GL's rows bottom first, the window's top first
        for (int x = 0; x < WIDTH; x++)
            parts[(size_t)y * WIDTH + x] = rgba[((size_t)(HEIGHT - 1 - y) * WIDTH + x) * 4] / 10 - 1;
    return parts;
}

TEST(FigurePick, PicksThePartTheViewShowsAtEveryPixelFromEitherSide) {
    OffscreenGl gl;
    std::string error;
    ASSERT_TRUE(gl.open(WIDTH, HEIGHT, VIEW_FRAMEBUFFER_FORMAT, error)) << error;
    setSceneViewport(WIDTH, HEIGHT);
    const Vector pose = posed();
    const struct {
        const char* name;
        SceneCamera camera;
    } views[] = {{"start view", {}}, {"from the back, a little above", {0, 0, -7.5, 180, 20}}};
    for (const auto& view : views) {
        const std::vector<int> shown = partsShown(pose, view.camera);
        int agree = 0, figure = 0, pixels = 0;
        for (int y = 0; y < HEIGHT; y += 2)
            for (int x = 0; x < WIDTH; x += 2) {
                const SceneRay ray = view.camera.rayThroughPixel(pose, WIDTH, HEIGHT, x + 0.5, y + 0.5);
                const int picked = pickFigurePart(pose, ray).part;
                const int want = shown[(size_t)y * WIDTH + x];
                agree += picked == want;
                figure += want >= 0;
                pixels++;
            }
        // Only pixels on an edge between two parts, where the rasterizer's
        // rule and the ray's arithmetic split a hair differently, may differ.
        EXPECT_GT(figure, pixels / 20) << view.name;
        EXPECT_GE(agree, pixels - pixels / 200) << view.name << ": " << pixels - agree << " of " << pixels;
    }
}

// Named parts at a pixel each: the centre of a part's face that the camera
// sees, and a corner of the view where only the background is.
TEST(FigurePick, ATableOfPixelsAndTheirParts) {
    const Vector pose = posed();
    const SceneCamera start, back{0, 0, -7.5, 180, 0};
    const auto at = figurePlacements(pose);
    const auto centre = [&](FigurePart part, float dz) {
        const FigureBox b = figurePartBox(part);
        const Point3 c = at[part].apply({(b.lo.x + b.hi.x) / 2, (b.lo.y + b.hi.y) / 2, dz > 0 ? b.hi.z : b.lo.z});
        return Point3d{c.x, c.y, c.z};
    };
    const struct {
        const char* name;
        const SceneCamera& camera;
        Point3d point;
        int part;
    } cases[] = {
        {"the torso's front", start, centre(PART_TORSO, +1), PART_TORSO},
        {"the head's front", start, centre(PART_HEAD, +1), PART_HEAD},
        {"the raised right arm's front", start, centre(PART_R_UPPER_ARM, +1), PART_R_UPPER_ARM},
        {"the torso's back", back, centre(PART_TORSO, -1), PART_TORSO},
        {"the head's back", back, centre(PART_HEAD, -1), PART_HEAD},
        {"the bent right shin's back", back, centre(PART_R_SHIN, -1), PART_R_SHIN},
    };
    for (const auto& c : cases) {
        ViewPixel pixel;
        ASSERT_TRUE(c.camera.pixelOf(pose, WIDTH, HEIGHT, c.point, pixel)) << c.name;
        EXPECT_EQ(pickFigurePart(pose, c.camera.rayThroughPixel(pose, WIDTH, HEIGHT, pixel.x, pixel.y)).part, c.part)
            << c.name;
    }
    for (const SceneCamera* camera : {&start, &back})
        EXPECT_EQ(pickFigurePart(pose, camera->rayThroughPixel(pose, WIDTH, HEIGHT, 0.5, 0.5)).part, -1);
}

}  // namespace
