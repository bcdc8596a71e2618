// Linked into every program of the sanitizer builds: the options their
// sanitizers start with, so that a test, a fuzz run and a program started by
// hand all check alike. ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS in the
// environment still add to these or override them.

extern "C" {

__attribute__((used)) const char* __asan_default_options() {
    return "check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1";
}

// QUILLO_LEAK_SUPPRESSIONS: the path of leak_suppressions.txt, from the build.
__attribute__((used)) const char* __lsan_default_options() {
    return "suppressions=" QUILLO_LEAK_SUPPRESSIONS ":print_suppressions=0";
}

__attribute__((used)) const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
