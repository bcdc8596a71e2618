#include "animator.h"

int main(int argc, char** argv) { return quilloMain(argc, argv); }
