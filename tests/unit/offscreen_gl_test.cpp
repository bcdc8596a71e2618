#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "offscreen_gl.h"
#include "view_format.h"

namespace {

// No test here may lean on an X server: the point of the context is that it
// needs none.
class OffscreenGlTest : public testing::Test {
protected:
    void SetUp() override {
        const char* display = getenv("DISPLAY");
        if (display) savedDisplay = display, hadDisplay = true;
        unsetenv("DISPLAY");
    }
    void TearDown() override {
        if (hadDisplay) setenv("DISPLAY", savedDisplay.c_str(), 1);
    }

private:
    std::string savedDisplay;
    bool hadDisplay = false;
};

TEST_F(OffscreenGlTest, DrawsIntoAFramebufferOfExactlyTheViewWindowsFormat) {
    OffscreenGl gl;
    std::string error;
    ASSERT_TRUE(gl.open(641, 3, VIEW_FRAMEBUFFER_FORMAT, error)) << error;

    GLint bits[6] = {};
    const GLenum names[6] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
    for (int i = 0; i < 6; i++) glGetIntegerv(names[i], &bits[i]);
    const FramebufferFormat& f = VIEW_FRAMEBUFFER_FORMAT;
    EXPECT_EQ(std::vector<GLint>(bits, bits + 6),
              (std::vector<GLint>{f.red, f.green, f.blue, f.alpha, f.depth, f.stencil}));

    // The view's clear colour, as the window's 8-bit channels hold it, over
    // every pixel of rows whose width is no multiple of four.
    glClearColor(0.7f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    std::vector<unsigned char> pixels(641 * 3 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 641, 3, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    int wrong = 0;
    for (size_t p = 0; p < pixels.size(); p += 4)
        wrong += pixels[p] != 178 || pixels[p + 1] != 178 || pixels[p + 2] != 230;
    EXPECT_EQ(wrong, 0);
}

TEST_F(OffscreenGlTest, SaysWhyItCannotOpen) {
    struct Case {
        int width, height;
        FramebufferFormat format;
        const char* reason;
    };
    const Case cases[] = {
        {64, 64, {7, 7, 7, 0, 32, 0}, "EGL has no OpenGL pbuffer config with 7-7-7 colour, no alpha, 32 depth bits"},
        {64, 64, {8, 8, 8, 8, 24, 3}, "8-8-8 colour, 8 alpha bits, 24 depth bits, 3 stencil bits"},
        {1 << 20, 64, VIEW_FRAMEBUFFER_FORMAT, "cannot draw 1048576x64 off screen: EGL's largest is "},
        {0, 64, VIEW_FRAMEBUFFER_FORMAT, "cannot draw 0x64 off screen"},
    };
    for (const Case& c : cases) {
        OffscreenGl gl;
        std::string error;
        EXPECT_FALSE(gl.open(c.width, c.height, c.format, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // What failed holds nothing: the same object opens right afterwards.
        EXPECT_TRUE(gl.open(8, 8, VIEW_FRAMEBUFFER_FORMAT, error)) << error;
    }
}

}  // namespace
