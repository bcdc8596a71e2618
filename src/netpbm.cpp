#include "netpbm.h"
bool writePGM(const char*, const unsigned char*, int, int, bool) { return false; }
bool writePPM(const char*, const unsigned char*, int, int, bool) { return false; }
