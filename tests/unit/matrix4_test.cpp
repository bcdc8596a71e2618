// Matrix4 against the graphics library's own matrix stack, with steps in an
// order and about axes where the side each multiplies from shows.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "matrix4.h"
#include "offscreen_gl.h"
#include "view_format.h"

namespace {

TEST(Matrix4, BuildsWhatGlTranslatefAndGlRotatefBuild) {
    OffscreenGl gl;
    std::string error;
    ASSERT_TRUE(gl.open(8, 8, VIEW_FRAMEBUFFER_FORMAT, error)) << error;
    const struct {
        bool turn;
        float degrees, x, y, z;  // a turn's angle and axis, or a move
    } steps[] = {
        {false, 0, 1.5f, -2.0f, 0.25f}, {true, 37, 1, 2, 3}, {false, 0, -0.5f, 4, 1},
        {true, -123, -0.3f, 0.5f, -2},  {true, 90, 0, 0, 1}, {false, 0, 3, 0, -7},
    };
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Matrix4 ours = Matrix4::identity();
    for (const auto& s : steps) {
        if (s.turn) {
            glRotatef(s.degrees, s.x, s.y, s.z);
            ours = ours.rotated(s.degrees, s.x, s.y, s.z);
        } else {
            glTranslatef(s.x, s.y, s.z);
            ours = ours.translated(s.x, s.y, s.z);
        }
        double theirs[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, theirs);
        for (int i = 0; i < 16; i++) EXPECT_NEAR(ours.m[i], theirs[i], 1e-5) << "element " << i;
    }
}

TEST(Matrix4, InverseUndoesAMatrixThatIsNoRigidMotion) {
    const Matrix4 m = {{2, 0.5, -1, 0.25, 0, 3, 1, -0.5, 1, -2, 0.5, 1, 4, 1, -3, 2}};
    for (const Matrix4& product : {m * m.inverse(), m.inverse() * m})
        for (int i = 0; i < 16; i++) EXPECT_NEAR(product.m[i], i % 5 == 0 ? 1.0 : 0.0, 1e-12) << "element " << i;
}

}  // namespace
