#ifndef QUILLO_FRAME_READBACK_H
#define QUILLO_FRAME_READBACK_H

// Reading a drawn frame back from the current GL context into the frame
// writer: the one way both the view window's render and the renderer without
// a display take a picture, so that their files are the same bytes.

#include "frame_files.h"

class FrameWriter;

// Reads the back buffer of a width x height view into `bgra`, four bytes a
// pixel (blue, green, red, unused), bottom row first.
void readFrame(int width, int height, unsigned char* bgra);

// Reads the back buffer of a width x height view into the next buffer of
// `writer` (four bytes a pixel, GL_BGRA), which writes it to `filename` as a
// raw PPM or a PNG on its own thread.
void writeFrame(const char* filename, int width, int height, FrameWriter& writer,
                FrameFormat format = FrameFormat::Ppm);

#endif
