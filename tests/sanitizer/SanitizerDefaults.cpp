// The sanitizers' settings, compiled into every program and test of a
// sanitizer build (VELUMBRA_SANITIZE, VELUMBRA_FUZZ or VELUMBRA_SANITIZE_THREAD),
// so a test binary run by hand, a program started by a test and CTest all
// report the same way, without any setting in the environment. An
// ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS or TSAN_OPTIONS given there still
// overrides these. Each sanitizer asks only for its own, so the others are
// never called.

extern "C" {

// A report of undefined behaviour shows where it happened.
const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// The first data race ends the program, as the other sanitizers' first report
// does, so no test passes over one; a lock-order report shows where both locks
// were taken.
const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }

// Leaks that are not ours to fix, each as narrow as the report allows.
const char* __lsan_default_suppressions() {
  return
      // libdbus keeps a buffer of the bus connection Qt opens on an X display
      // and never shuts down; the report holds no frame but libdbus's own.
      "leak:libdbus-1.so\n"
      // fontconfig's pattern cache, filled when Qt first matches a font; Qt
      // does not finalize fontconfig at exit.
      "leak:libfontconfig.so\n"
      // dav1d, libheif's AV1 decoder, keeps a picture of a damaged AVIF
      // stream that libheif hands it after a refused one; the report holds
      // no frame but dav1d's own.
      "leak:libdav1d.so\n";
}

}  // extern "C"
