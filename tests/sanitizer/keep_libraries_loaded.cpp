// Linked into the programs of the sanitizer build only.
//
// Mesa's GLX unloads its driver (swrast_dri.so) before LeakSanitizer looks at
// the heap at exit. Whatever the driver still held then shows up as leaked,
// and its allocation stacks point into a library that is gone, so no
// suppression can name it. Keeping every library loaded until the process
// ends lets LeakSanitizer see the driver's own pointers and name the driver
// in what remains. The program's definition takes the place of the C
// library's for every library loaded into it.

#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept { return 0; }
