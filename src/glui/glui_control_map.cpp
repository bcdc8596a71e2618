/*
 * Turns a window's controls into tab-separated lines, keeps one block of lines per window in a
 * process-wide list, and writes the blocks joined to the file. glui_control_map_set raises the
 * dirty flag when a block differs, and glui_control_map_flush clears it after a successful write.
 * Neither list nor flag is locked, so the calls belong on one thread.
 */
#include "glui_control_map.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct WindowLines {
    const void* window;
    std::string lines;
};

// Never destroyed: windows may still hand over lines while the process's
// static objects are torn down.
std::vector<WindowLines>& listed() {
    static auto* windows = new std::vector<WindowLines>;
    return *windows;
}

bool dirty = false;

const char* map_path() {
    // Read once, at the first call; changing the variable later has no effect. An empty value
    // counts as unset.
    static const char* path = std::getenv("QUILLO_CONTROL_MAP");
    return path && *path ? path : nullptr;
}

long px(float v) { return std::lround(v); }

}  // namespace

bool glui_control_map_enabled() { return map_path() != nullptr; }

std::string glui_control_map_lines(const std::string& window_name,
                                   const std::vector<std::unique_ptr<GLUI_Control>>& controls, int screen_x,
                                   int screen_y) {
    std::string out;
    for (const auto& control : controls) {
        const GLUI_Rect r = control->hit_rect();
        // Four 64-bit numbers of up to 20 characters, four tabs, the newline and the terminator
        // need 86 bytes.
        char geometry[96];
        std::snprintf(geometry, sizeof geometry, "\t%ld\t%ld\t%ld\t%ld\n", px(r.x) + screen_x, px(r.y) + screen_y,
                      px(r.w), px(r.h));
        const GLUI_Kind kind = control->get_kind();
        // Other kinds leave the label field empty but keep its tab, so a line's fields stay in
        // place.
        const bool labelled = kind == GLUI_Kind::Panel || kind == GLUI_Kind::Spinner || kind == GLUI_Kind::Button ||
                              kind == GLUI_Kind::Checkbox || kind == GLUI_Kind::RadioButton ||
                              kind == GLUI_Kind::Timeline || kind == GLUI_Kind::CurveView;
        out += window_name;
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

void glui_control_map_set(const void* window, std::string lines) {
    for (WindowLines& entry : listed()) {
        if (entry.window != window) continue;
        // Equal lines leave the flag alone, which spares a rewrite of the file.
        if (entry.lines == lines) return;
        entry.lines = std::move(lines);
        dirty = true;
        return;
    }
    listed().push_back({window, std::move(lines)});
    dirty = true;
}

void glui_control_map_flush() {
    const char* path = map_path();
    if (!path || !dirty) return;
    std::string content;
    for (const WindowLines& window : listed()) content += window.lines;
    const std::string temporary = std::string(path) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return;
    const bool written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // fclose comes first so that the file is closed even after a short write, and because buffered
    // data may fail only there. After a failure dirty stays set and the next flush tries again.
    if (std::fclose(f) == 0 && written && std::rename(temporary.c_str(), path) == 0) dirty = false;
}
