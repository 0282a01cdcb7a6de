// AddressSanitizer settings for the test program (read at start; ASAN_OPTIONS still wins).
//
// intercept_tls_get_addr=0: the graphics driver that drawing tests load at run time (Mesa's
// llvmpipe) has thread-local storage of its own; the leak checker's bookkeeping of such
// dynamically loaded TLS goes wrong at exit and its thread tracer crashes while reading it. Leak
// checking itself stays on.

extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
