// The leak check at exit with a dynamic TLS block placed where clang 14's
// runtime misreads it (16 bytes into a page): it must end the check cleanly
// with the suite's sanitizer options. With "leak" as argument a real leak is
// made too, and must still be found (the check exits non-zero).
//   lsan_tls MODULE.so [leak]
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The test's own defaults, under the suite's ASAN_OPTIONS: freed blocks are
// handed out again at once, so the block at offset 16 becomes the TLS block.
const char* __asan_default_options(void);
const char* __asan_default_options(void) { return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0"; }

void* volatile lsanLost;  // the leak: its only pointer, then gone

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    char* (*touch)(void) = (char* (*)(void))dlsym(module, "tlsTouch");
    enum { kMax = 200000 };
    static void* taken[kMax];
    int n = 0;
    void* wanted = NULL;
    while (n < kMax) {
        void* p = malloc(32);
        if ((uintptr_t)p % 4096 == 16) {
            wanted = p;
            break;
        }
        taken[n++] = p;
    }
    if (wanted) free(wanted);
    const char* block = touch();
    printf("TLS block %s\n", (uintptr_t)block % 4096 == 16 ? "at offset 16 of a page" : "elsewhere");
    fflush(stdout);  // the leak check may end the process without flushing
    for (int i = 0; i < n; ++i) free(taken[i]);
    if (argc > 2 && strcmp(argv[2], "leak") == 0) {
        lsanLost = malloc(100);
        lsanLost = NULL;
    }
    return 0;
}
