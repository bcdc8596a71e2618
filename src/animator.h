#ifndef QUILLO_ANIMATOR_H
#define QUILLO_ANIMATOR_H
int quilloMain(int argc, char** argv);
#endif
