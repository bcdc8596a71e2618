// Renders 241 frames (last keyframe at 10 s) in the real program's view and
// compares the time per frame with writing the same bytes to the same number
// of files with one write each. Needs an X display (bench/run-all starts an
// Xvfb). Files go to a temporary directory that is removed afterwards.
//
//   render_bench [width height]

#include <GL/freeglut.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "animator.h"

namespace {

void run(int) {
    char dir[] = "/tmp/quillo-render-bench-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) {
        perror("render_bench");
        exit(1);
    }

    Timer clock;
    renderFramesToFileButton(0);
    const double render = clock.elapsed();
    const int frames = frameNumber;

    // The same bytes, one write per file.
    char header[64];
    const int headerLen = snprintf(header, sizeof header, "P6\n%d %d\n%d\n", Win[0], Win[1], 255);
    std::vector<unsigned char> bytes(headerLen + (size_t)Win[0] * Win[1] * 3, 128);
    std::copy(header, header + headerLen, bytes.begin());
    clock.reset();
    for (int k = 0; k < frames; k++) {
        const std::string name = "raw" + std::to_string(k) + ".ppm";
        FILE* f = fopen(name.c_str(), "wb");
        if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0) {
            perror("render_bench raw write");
            exit(1);
        }
    }
    const double raw = clock.elapsed();

    printf("render %dx%d, %d frames\n", Win[0], Win[1], frames);
    printf("  draw + read-back + write  %8.3f ms per frame\n", 1000.0 * render / frames);
    printf("  raw write of same bytes   %8.3f ms per frame\n", 1000.0 * raw / frames);
    printf("  ratio                     %8.2f  (target <= 3)\n", render / raw);
    fflush(stdout);

    const std::string cleanup = std::string("rm -rf '") + dir + "'";
    if (chdir("/") != 0 || system(cleanup.c_str()) != 0) perror("render_bench cleanup");
    exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    char* sizeArgs[] = {argv[0], argc > 2 ? argv[1] : (char*)"640", argc > 2 ? argv[2] : (char*)"480"};
    readWindowSize(3, sizeArgs);
    initDS();
    initGlut(1, argv);
    initGlui();
    initGl();

    *keyframes[0].getDOFPtr(ROOT_TRANSLATE_X) = -2.0f;
    keyframes[1].setTime(5.0f);
    *keyframes[1].getDOFPtr(ROOT_TRANSLATE_X) = 2.0f;
    keyframes[2].setTime(10.0f);
    *keyframes[2].getDOFPtr(ROOT_TRANSLATE_X) = 0.0f;
    maxValidKeyframe = 2;

    glutTimerFunc(1000, run, 0);  // let the windows come up first
    glutMainLoop();
    return 0;
}
