// Form text from the fuzzer goes through the parser and the reader into components that use
// every kind of published property (the test fixture's). Reading may fail only with an
// fw::Exception; what was read must write and read back.
#include "framework/core/reader.h"
#include "framework/core/writer.h"

// The fixture classes are compiled in, so the fuzzer reaches the same property kinds as the tests.
#include "tests/framework/core/model_fixture.cpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fixture::RegisterFixtureClasses();
    const std::string text(reinterpret_cast<const char*>(Data), Size);
    fw::TComponent* root = nullptr;
    try {
        root = fw::ReadComponentFromText(text, nullptr);
    } catch (const fw::Exception&) {
        return 0;
    }
    const std::string written = fw::WriteComponentToText(root);
    try {
        fw::ReadComponentFromText(written, nullptr)->Free();
    } catch (const fw::Exception& e) {
        std::fprintf(stderr, "written text does not read back: %s\n%s\n", e.what(), written.c_str());
        std::abort();
    }
    root->Free();
    return 0;
}
