#include "framework/core/persistent.h"

#include <cstdio>

int main() {
    fw::TPersistent* p = nullptr;
    std::printf("DB Vantic demo: %s\n", fw::TPersistent::StaticClass()->Name);
    (void)p;
    return 0;
}
