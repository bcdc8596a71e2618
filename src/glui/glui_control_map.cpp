#include "glui_control_map.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "glui.h"

namespace {

bool dirty = true;

const char* map_path() {
    static const char* path = std::getenv("QUILLO_CONTROL_MAP");
    return path && *path ? path : nullptr;
}

long px(float v) { return std::lround(v); }

}  // namespace

bool glui_control_map_enabled() { return map_path() != nullptr; }

void glui_control_map_note_change() { dirty = true; }

std::string glui_control_map_lines(const GLUI& glui, int screen_x, int screen_y) {
    std::string out;
    for (const auto& control : glui.get_controls()) {
        const GLUI_Rect r = control->hit_rect();
        char geometry[96];
        std::snprintf(geometry, sizeof geometry, "\t%ld\t%ld\t%ld\t%ld\n", px(r.x) + screen_x, px(r.y) + screen_y,
                      px(r.w), px(r.h));
        const bool labelled = control->get_kind() == GLUI_Kind::Panel || control->get_kind() == GLUI_Kind::Spinner ||
                              control->get_kind() == GLUI_Kind::Button ||
                              control->get_kind() == GLUI_Kind::RadioButton;
        out += glui.get_name();
        out += '\t';
        out += control->get_kind_name();
        out += '\t';
        if (labelled) out += control->get_label();
        out += '\t';
        out += control->shown_text();
        out += geometry;
    }
    return out;
}

void glui_control_map_flush() {
    const char* path = map_path();
    if (!path || !dirty) return;
    std::string content;
    for (const auto& glui : GLUI_Master.get_windows()) {
        int x, y;
        if (glui->get_screen_origin(x, y)) content += glui_control_map_lines(*glui, x, y);
    }
    const std::string temporary = std::string(path) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return;
    const bool written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    if (std::fclose(f) == 0 && written && std::rename(temporary.c_str(), path) == 0) dirty = false;
}
