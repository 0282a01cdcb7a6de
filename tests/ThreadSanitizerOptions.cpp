// ThreadSanitizer settings of the thread-sanitised build (make tsan), linked into the test program
// and into the faunix program its tests start: the suppressions for the uninstrumented
// third-party libraries (tests/ThreadSanitizer.supp). TSAN_OPTIONS still adds to them or wins.

extern "C" const char* __tsan_default_options() { return "suppressions=" FAUNIX_TSAN_SUPPRESSIONS; }
