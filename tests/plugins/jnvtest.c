/* A plugin for the dynamic-library tests: one exported entry point with C linkage. */
int JnvTestAnswer(void) {
    return 42;
}
