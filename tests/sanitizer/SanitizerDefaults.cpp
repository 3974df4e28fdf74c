// The sanitizers' settings, compiled into every program and test of a
// sanitizer build (VELUMBRA_SANITIZE or VELUMBRA_FUZZ), so a test binary run
// by hand, a program started by a test and CTest all report the same way,
// without any setting in the environment. An ASAN_OPTIONS, UBSAN_OPTIONS or
// LSAN_OPTIONS given there still overrides these.

extern "C" {

// A report of undefined behaviour shows where it happened.
const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// Leaks that are not ours to fix, each as narrow as the report allows.
const char* __lsan_default_suppressions() {
  return
      // libdbus keeps a buffer of the bus connection Qt opens on an X display
      // and never shuts down; the report holds no frame but libdbus's own.
      "leak:libdbus-1.so\n"
      // fontconfig's pattern cache, filled when Qt first matches a font; Qt
      // does not finalize fontconfig at exit.
      "leak:libfontconfig.so\n";
}

}  // extern "C"
