/*
 * Creates an OpenGL context that draws into an EGL pbuffer instead of a window. open() obtains
 * display, config, surface and context in that order, each needing the ones before, and ends with
 * the context current on the calling thread. A step that fails puts its reason in `error` and goes
 * through close(), which releases whatever had been made by then. Since a current context belongs
 * to a thread, open(), the drawing and close() belong on the same one.
 */
#include "offscreen_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char* eglErrorName(EGLint error) {
    switch (error) {
    case EGL_SUCCESS: return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
    }
    // Static so that the pointer outlives the call. The next unknown code overwrites the text, so
    // callers copy it into their message at once.
    static char unknown[32];
    snprintf(unknown, sizeof unknown, "EGL error 0x%04x", (unsigned)error);
    return unknown;
}

// Matches whole names in a space-separated list. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and is passed over, and the
// second counts. A null list has no extensions. `name` must not be empty, or the search would not
// advance.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = strlen(name);
    for (const char* at = list; (at = strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// If the query fails the value stays -1, which equals no bit count in a format and which open()
// takes as no known limit on the pbuffer size.
EGLint attribute(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = -1;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

// The first config that draws desktop OpenGL into a pbuffer, with exactly the
// sizes of `format` and no multisampling (the window has none), or null.
EGLConfig exactConfig(EGLDisplay display, const FramebufferFormat& format) {
    // The first call only asks how many configs there are; the second fills the array and sets
    // `count` to the number really returned.
    EGLint count = 0;
    if (!eglGetConfigs(display, nullptr, 0, &count) || count <= 0) return nullptr;
    std::vector<EGLConfig> configs(count);
    if (!eglGetConfigs(display, configs.data(), count, &count)) return nullptr;
    for (int i = 0; i < count; i++) {
        const EGLConfig config = configs[i];
        if (attribute(display, config, EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER) continue;
        if (!(attribute(display, config, EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT)) continue;
        if (!(attribute(display, config, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT)) continue;
        if (attribute(display, config, EGL_SAMPLE_BUFFERS) != 0) continue;
        // eglChooseConfig treats these sizes as minimums and could return more bits than asked
        // for. Comparing for equality also makes a 0 strict: a format without alpha refuses a
        // config with 8 alpha bits.
        if (attribute(display, config, EGL_RED_SIZE) == format.red &&
            attribute(display, config, EGL_GREEN_SIZE) == format.green &&
            attribute(display, config, EGL_BLUE_SIZE) == format.blue &&
            attribute(display, config, EGL_ALPHA_SIZE) == format.alpha &&
            attribute(display, config, EGL_DEPTH_SIZE) == format.depth &&
            attribute(display, config, EGL_STENCIL_SIZE) == format.stencil)
            return config;
    }
    return nullptr;
}

}  // namespace

// For 8-8-8 colour, alpha 0, depth 24 and stencil 8 this gives "8-8-8 colour, no alpha, 24 depth
// bits, 8 stencil bits".
std::string describeFormat(const FramebufferFormat& format) {
    char text[128];
    snprintf(text, sizeof text, "%d-%d-%d colour, ", format.red, format.green, format.blue);
    std::string description = text;
    if (format.alpha) {
        snprintf(text, sizeof text, "%d alpha bits, ", format.alpha);
        description += text;
    } else {
        description += "no alpha, ";
    }
    snprintf(text, sizeof text, "%d depth bits, ", format.depth);
    description += text;
    if (format.stencil) {
        snprintf(text, sizeof text, "%d stencil bits", format.stencil);
        description += text;
    } else {
        description += "no stencil";
    }
    return description;
}

OffscreenGl::~OffscreenGl() { close(); }

bool OffscreenGl::open(int width, int height, const FramebufferFormat& format, std::string& error) {
    // Reopening releases the earlier context first, so that one is gone even if this call then
    // fails.
    close();
    // The caller builds the reason before this runs, so eglGetError() is read before the EGL calls
    // in close() can replace the code.
    auto fail = [&](const std::string& reason) {
        error = reason;
        close();
        return false;
    };

    // The surfaceless platform is the one that needs nothing from outside the
    // process: no X server, no Wayland compositor, no render node.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Client extensions are queried without a display, so this works before one exists. A null
    // answer counts as no support.
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return fail("EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless; Debian: libegl-mesa0)");
    // Extension functions need not be exported by the library, so the address is fetched at run
    // time.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("EGL has no eglGetPlatformDisplayEXT");

    const EGLDisplay eglDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (eglDisplay == EGL_NO_DISPLAY)
        return fail(std::string("cannot open EGL's surfaceless display: ") + eglErrorName(eglGetError()));
    EGLint major = 0, minor = 0;
    if (!eglInitialize(eglDisplay, &major, &minor))
        return fail(std::string("cannot initialise EGL's surfaceless display: ") + eglErrorName(eglGetError()));
    // Stored only once initialised: after an earlier failure close() finds null and has nothing to
    // terminate.
    display = eglDisplay;

    // eglCreateContext makes a context for the API bound to the thread, and that is OpenGL ES
    // unless changed.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL offers no desktop OpenGL here, only OpenGL ES");

    const EGLConfig config = exactConfig(eglDisplay, format);
    if (!config) return fail("EGL has no OpenGL pbuffer config with " + describeFormat(format));

    const EGLint maxWidth = attribute(eglDisplay, config, EGL_MAX_PBUFFER_WIDTH);
    const EGLint maxHeight = attribute(eglDisplay, config, EGL_MAX_PBUFFER_HEIGHT);
    // A limit counts only when positive. With a limit of 16384, a width of 20000 is refused here,
    // with both sizes in the message.
    if (width <= 0 || height <= 0 || (maxWidth > 0 && width > maxWidth) || (maxHeight > 0 && height > maxHeight)) {
        char text[128];
        snprintf(text, sizeof text, "cannot draw %dx%d off screen: EGL's largest is %dx%d", width, height, maxWidth,
                 maxHeight);
        return fail(text);
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(eglDisplay, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        surface = nullptr;
        char text[128];
        snprintf(text, sizeof text, "cannot make a %dx%d off-screen surface: %s", width, height,
                 eglErrorName(eglGetError()));
        return fail(text);
    }

    // No version asked for: Mesa then gives its highest compatibility
    // profile, which keeps the fixed-function pipeline.
    context = eglCreateContext(eglDisplay, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        context = nullptr;
        return fail(std::string("cannot make an OpenGL context: ") + eglErrorName(eglGetError()));
    }
    // One surface serves for both drawing and reading, so pixels read back are those drawn.
    if (!eglMakeCurrent(eglDisplay, surface, surface, context))
        return fail(std::string("cannot make the OpenGL context current: ") + eglErrorName(eglGetError()));
    return true;
}

// The context is released from the thread first, because EGL puts off destroying what is still
// current. Context and surface go before eglTerminate, as their handles need the initialised
// display. eglReleaseThread also resets the bound API, which open() binds anew each time.
void OffscreenGl::close() {
    if (!display) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context) eglDestroyContext(display, context);
    if (surface) eglDestroySurface(display, surface);
    eglTerminate(display);
    eglReleaseThread();
    // Null members make a second close() return at its first test, so the destructor may follow an
    // explicit call.
    display = surface = context = nullptr;
}
