#ifndef QUILLO_GLB_FILE_H
#define QUILLO_GLB_FILE_H

// The binary container of glTF 2.0 (a .glb file): a 12-byte header, then
// the JSON document and the binary buffer as two chunks, each padded to a
// multiple of 4 bytes (the JSON with spaces, the buffer with zeros).

#include <string>

std::string glbFile(const std::string& json, const std::string& binary);

#endif
