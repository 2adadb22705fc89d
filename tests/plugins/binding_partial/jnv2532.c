/* An older engine for the binding tests: a few entry points of the set, the rest missing. */
#include <stdint.h>

static int32_t StringType = 0;
static int16_t Current = 1;

void jn_SetStringType(int32_t Mode) {
    StringType = Mode;
}

int16_t jn_Select(int16_t WorkArea) {
    int16_t Previous = Current;
    Current = WorkArea;
    return Previous;
}

int32_t jn_WorkArea(const char* Alias) {
    return Alias ? 0 : Current;
}

/* The binding copies a null text as empty. */
const char* jn_Alias(int32_t WorkArea) {
    return 0;
}

int32_t jn_StringTypeSet(void) {
    return StringType;
}
