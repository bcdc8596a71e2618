#include "glui_renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "glui_font.h"

namespace {

// Whether the triangle of indices t[0..2] may cover a pixel of the area: its
// bounding box reaches the area's pixels (a pixel is covered when its centre is).
bool reaches(const ImDrawVert* vertices, const ImDrawIdx* t, const ImVec2& origin, const GLUI_PixelRect& area) {
    const ImVec2 &a = vertices[t[0]].pos, &b = vertices[t[1]].pos, &c = vertices[t[2]].pos;
    const float x0 = std::min(a.x, std::min(b.x, c.x)) - origin.x, x1 = std::max(a.x, std::max(b.x, c.x)) - origin.x;
    const float y0 = std::min(a.y, std::min(b.y, c.y)) - origin.y, y1 = std::max(a.y, std::max(b.y, c.y)) - origin.y;
    return x1 >= area.x0 && x0 <= area.x1 && y1 >= area.y0 && y0 <= area.y1;
}

// A channel of the clear colour that gives the same byte however the renderer
// converts it: the software renderer rounds for a clear of the whole buffer
// and truncates for a scissored one (0.847 gave 216 and 215), so a repaint of
// an area showed a background one step darker than a whole repaint.
float clearChannel(float c) { return (std::round(std::clamp(c, 0.0f, 1.0f) * 255.0f) + 0.25f) / 255.0f; }

}  // namespace

unsigned glui_create_font_texture(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

void glui_render_draw_data(ImDrawData* data, unsigned font_texture, int width, int height, const ImVec4& background,
                           GLUI_PixelRect area) {
    area.x0 = std::max(area.x0, 0);
    area.y0 = std::max(area.y0, 0);
    area.x1 = std::min(area.x1, width);
    area.y1 = std::min(area.y1, height);
    if (area.x1 <= area.x0 || area.y1 <= area.y0) return;
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x0, height - area.y1, area.x1 - area.x0, area.y1 - area.y0);
    glClearColor(clearChannel(background.x), clearChannel(background.y), clearChannel(background.z),
                 clearChannel(background.w));
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (!data) return;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(data->DisplayPos.x, data->DisplayPos.x + data->DisplaySize.x, data->DisplayPos.y + data->DisplaySize.y,
            data->DisplayPos.y, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const ImVec2 origin = data->DisplayPos;
    const bool whole = area.x0 == 0 && area.y0 == 0 && area.x1 == width && area.y1 == height;
    std::vector<ImDrawIdx> within;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        const char* base = reinterpret_cast<const char*>(vertices);
        glVertexPointer(2, GL_FLOAT, sizeof(ImDrawVert), base + offsetof(ImDrawVert, pos));
        glTexCoordPointer(2, GL_FLOAT, sizeof(ImDrawVert), base + offsetof(ImDrawVert, uv));
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ImDrawVert), base + offsetof(ImDrawVert, col));
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            const float x0 = cmd.ClipRect.x - origin.x, y0 = cmd.ClipRect.y - origin.y;
            const float x1 = cmd.ClipRect.z - origin.x, y1 = cmd.ClipRect.w - origin.y;
            if (x1 <= x0 || y1 <= y0) continue;
            // The command's scissor box, in GL's coordinates (y from the
            // bottom), cut down to the area.
            int left = static_cast<int>(x0), bottom = static_cast<int>(height - y1);
            int right = left + static_cast<int>(x1 - x0), top = bottom + static_cast<int>(y1 - y0);
            left = std::max(left, area.x0);
            right = std::min(right, area.x1);
            bottom = std::max(bottom, height - area.y1);
            top = std::min(top, height - area.y0);
            if (right <= left || top <= bottom) continue;
            glScissor(left, bottom, right - left, top - bottom);
            const GLuint texture = cmd.GetTexID() == GLUI_FONT_TEXTURE_ID
                                       ? font_texture
                                       : static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
            glBindTexture(GL_TEXTURE_2D, texture);
            const ImDrawIdx* first = indices + cmd.IdxOffset;
            GLsizei count = static_cast<GLsizei>(cmd.ElemCount);
            if (!whole) {
                // Triangles that cannot reach the area are left out: setting
                // one up costs the software renderer about as much as filling it.
                within.clear();
                for (GLsizei i = 0; i + 2 < count; i += 3) {
                    if (reaches(vertices, first + i, origin, area))
                        within.insert(within.end(), first + i, first + i + 3);
                }
                if (within.empty()) continue;
                first = within.data();
                count = static_cast<GLsizei>(within.size());
            }
            glDrawElements(GL_TRIANGLES, count, sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, first);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}
