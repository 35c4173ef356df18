// A library with a small thread-local block: loaded at run time, each thread's
// copy is a heap block of its own.
__thread char tlsBlock[32];
char* tlsTouch(void) {
    tlsBlock[0] = 1;
    return tlsBlock;
}
