# What the sanitizer build and its runs share; sourced by ./test and
# scripts/soak.sh after they set $top.
asan_opts=(-DCMAKE_BUILD_TYPE=Debug -DCLOUDSTEP_SANITIZE=ON -DCLOUDSTEP_FUZZ=ON -DCLOUDSTEP_BENCH=OFF
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# sanitizer_env [EXTRA_ASAN_OPTIONS]: the options every sanitized run gets
# (the build runs its asset tools too); the caller's own ASAN_OPTIONS come last.
sanitizer_env() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${1:+:$1}${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp"
}
