/*
 * Translates render styles to words and back through one table, indexed by style number.
 */
#include "view_settings.h"

#include <cstring>

namespace {

const char* const STYLE_WORDS[RENDER_STYLE_COUNT] = {"wireframe", "solid", "outlines"};

}  // namespace

const char* renderStyleWord(int style) {
    return STYLE_WORDS[style >= 0 && style < RENDER_STYLE_COUNT ? style : RENDER_WIREFRAME];
}

bool renderStyleOfWord(const char* text, size_t length, int* style) {
    for (int s = 0; s < RENDER_STYLE_COUNT; s++) {
        // Comparing lengths first keeps memcmp within the word, and text needs no terminator.
        if (std::strlen(STYLE_WORDS[s]) == length && std::memcmp(STYLE_WORDS[s], text, length) == 0) {
            *style = s;
            return true;
        }
    }
    return false;
}
