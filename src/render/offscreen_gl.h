#ifndef QUILLO_OFFSCREEN_GL_H
#define QUILLO_OFFSCREEN_GL_H

// A desktop OpenGL compatibility context that draws into an off-screen
// surface and needs no display at all: EGL on Mesa's surfaceless platform,
// with a pbuffer of a fixed size. The fixed-function pipeline works in it, so
// the scene draws here as it draws in the view window.
//
// Its pictures equal the window's byte for byte only when the framebuffer has
// the window's very format: a config with more bits of colour (the one
// eglChooseConfig prefers has ten a channel) rounds a few pixels one step
// apart, and one with fewer depth bits decides some overlaps of the figure
// the other way. So the caller names the exact sizes, and nothing else will do.

#include <string>

// Bits per channel of a framebuffer; 0 means the framebuffer has none.
struct FramebufferFormat {
    int red, green, blue, alpha;
    int depth, stencil;
};

// "8-8-8 colour, no alpha, 32 depth bits, no stencil": for error messages.
std::string describeFormat(const FramebufferFormat& format);

class OffscreenGl {
public:
    OffscreenGl() = default;
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // Makes the context with a width x height surface of `format` and makes
    // it current on the calling thread. On failure returns false with the
    // reason in `error`, and holds nothing.
    bool open(int width, int height, const FramebufferFormat& format, std::string& error);

private:
    void close();

    void* display = nullptr;  // EGLDisplay, EGLSurface, EGLContext: kept out of this header
    void* surface = nullptr;
    void* context = nullptr;
};

#endif
