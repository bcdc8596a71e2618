#include "animator.h"
int quilloMain(int, char**) { return 0; }
