// LeakSanitizer's scan at exit crashes while a JVM lives in the process, and
// the JVM keeps its allocations until exit anyway: no leak scan for this test.
extern "C" int __lsan_is_turned_off() { return 1; }
