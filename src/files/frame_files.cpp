/*
 * Turns animation time into a frame count, and frame numbers into file names and back. The
 * directory search and the removal of temporaries both recognise frames through frameNumberOfFile,
 * which accepts a name only if frameFileName would produce it.
 */
#include "frame_files.h"

#include <dirent.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "replace_file.h"

int frameCount(float T) {
    const float frames = DUMP_FRAME_PER_SEC * T;
    // Only a float within the int range converts to an int; every other one
    // is caught here first, NaN by failing the comparison with itself.
    if (frames != frames) return 0;
    // The largest float below 2^31; the next one up, 2^31 itself, would not fit an int.
    if (frames >= 2147483520.0f) return INT_MAX;
    if (frames <= -2147483520.0f) return INT_MIN + 1;
    // T = 2 gives 48 + 1 = 49 frames, since the frame at time 0 counts too.
    return (int)frames + 1;
}

const char* frameFormatName(FrameFormat format) { return format == FrameFormat::Png ? "png" : "ppm"; }

std::string frameFileName(int frame, FrameFormat format) {
    char name[32];
    snprintf(name, sizeof name, "frame%03d.%s", frame, frameFormatName(format));
    return name;
}

int frameNumberOfFile(const std::string& name, FrameFormat format) {
    const std::string prefix = "frame", suffix = std::string(".") + frameFormatName(format);
    // At least one character must be left for the number, which also keeps the lengths below from
    // wrapping around.
    if (name.size() <= prefix.size() + suffix.size()) return -1;
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return -1;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // INT_MAX has ten digits, so longer numbers can be refused before atoll could overflow.
    if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    const long long number = std::atoll(digits.c_str());
    if (number > INT_MAX) return -1;
    // Only the name the render itself would give: the padding and nothing more.
    return name == frameFileName(static_cast<int>(number), format) ? static_cast<int>(number) : -1;
}

std::string firstFrameFileFrom(const std::string& directory, int first, FrameFormat format) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return "";
    int lowest = -1;
    std::string name;
    // readdir promises no order, so the whole directory is scanned for the lowest number.
    while (const dirent* entry = readdir(dir)) {
        const int number = frameNumberOfFile(entry->d_name, format);
        // The test for -1 stands by itself because a negative `first` would let other names
        // through.
        if (number < 0 || number < first) continue;
        if (lowest < 0 || number < lowest) {
            lowest = number;
            name = entry->d_name;
        }
    }
    closedir(dir);
    return name;
}

void removeStaleFrameTemporaries(const std::string& directory, int first, int last, FrameFormat format) {
    removeStaleTemporaries(directory, [first, last, format](const std::string& name) {
        const int number = frameNumberOfFile(name, format);
        return number >= first && number <= last;
    });
}
