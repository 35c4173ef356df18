# What the sanitizer build and its runs share; sourced by ./test and
# scripts/soak.sh after they set $top.
asan_opts=(-DCMAKE_BUILD_TYPE=Debug -DCLOUDSTEP_SANITIZE=ON -DCLOUDSTEP_FUZZ=ON -DCLOUDSTEP_BENCH=OFF
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# sanitizer_env [EXTRA_ASAN_OPTIONS]: the options every sanitized run gets
# (the build runs its asset tools too); the caller's own ASAN_OPTIONS come last.
# intercept_tls_get_addr=0: clang 14's runtime takes a dynamic TLS block that
# malloc put 16 bytes into a page for a glibc 2.19-2.24 block and reads its
# start and size from the allocator's header before it; the leak check at
# exit then scans that wild range and its tracer dies (signal 11). Mesa's
# threads hold such blocks, so now and then a render test failed after passing.
# The blocks are heap blocks reached from the thread's own TLS: leaks are still
# found without the interceptor (tests/lsan_tls shows both).
sanitizer_env() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0${1:+:$1}${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp"
}
