// The engine's alias and driver configuration file from untrusted text (written to shared memory,
// since the loader reads a path): loading never fails on content, and every alias and driver it
// lists can be looked up and described.
#include "engine/config.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const std::string Path = "/dev/shm/fuzz_config_" + std::to_string(getpid()) + ".cfg";
    if (FILE* F = std::fopen(Path.c_str(), "wb")) {
        std::fwrite(Data, 1, Size, F);
        std::fclose(F);
    }
    engine::TConfiguration Configuration;
    if (Configuration.Load(Path) != engine::DBIERR_NONE) std::abort(); // the file is there
    for (const std::string& Name : Configuration.AliasNames()) {
        const engine::TAlias* Alias = Configuration.FindAlias(Name);
        if (!Alias) std::abort(); // what is listed must be found
        Configuration.AliasParams(*Alias);
    }
    for (const std::string& Name : Configuration.DriverNames())
        if (!Configuration.DriverParams(Name)) std::abort();
    return 0;
}
