/*
 * Reads the back buffer into memory borrowed from the writer, then queues it under the file name
 * for the writer's threads.
 */
#include "frame_readback.h"

#include <GL/gl.h>

#include <cstddef>

#include "frame_writer.h"

void writeFrame(const char* filename, int width, int height, FrameWriter& writer) {
    // A negative size counts as 0, since the cast would make it huge.
    const size_t pixels = (size_t)(width > 0 ? width : 0) * (size_t)(height > 0 ? height : 0);
    unsigned char* frameData = writer.nextBuffer(4 * pixels);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frameData);
    writer.write(filename, false, width, height);
}
