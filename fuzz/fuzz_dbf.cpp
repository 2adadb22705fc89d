// Fuzzes the .dbf/.dbt reader (dbf_input.h gives the input's layout).
#include "fuzz/dbf_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    return fuzzdbf::ReadTable(Data, Size, ".dbt");
}
