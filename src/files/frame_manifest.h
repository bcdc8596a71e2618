#ifndef QUILLO_FRAME_MANIFEST_H
#define QUILLO_FRAME_MANIFEST_H

// A render's list of the frame files it wrote, so that a farm can check that
// the chunks it merged are whole: one line a frame, in frame order, "NAME
// SIZE SHA256", the file's name within the output directory, its size in
// bytes and its SHA-256 in lower-case hex, as sha256sum prints it:
//
//   frame007.png 48213 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08
//
// The manifests of a render's chunks, one after another, are the manifest of
// the whole render.

#include <string>
#include <vector>

struct WrittenFile {
    std::string name;
    long long size = 0;
    std::string sha256;
};

std::string manifestText(const std::vector<WrittenFile>& files);

// Whether a file may be written at `path` (before a render, so that it does
// not fail only at the end): false with the reason in `error`.
bool mayWriteManifest(const std::string& path, std::string& error);

// Writes the manifest to `path` whole, in place of whatever file stood there
// (replace_file.h: a failure leaves that file as it was); false with the
// reason in `error`.
bool writeManifest(const std::string& path, const std::vector<WrittenFile>& files, std::string& error);

#endif
