// The INI reader over arbitrary text: parsing never fails, the text it writes back reads the same,
// and a write (of names and a value cut from the input) either is refused cleanly or reads back
// the same after another round through the text.
#include "framework/core/inifiles.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool Condition) {
    if (!Condition) std::abort();
}

void CheckSameContent(const fw::TIniDocument& A, const fw::TIniDocument& B) {
    Check(A.Sections() == B.Sections());
    for (const fw::String& section : A.Sections())
        Check(A.SectionValues(section) == B.SectionValues(section));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view input(reinterpret_cast<const char*>(Data), Size);
    fw::TIniDocument document(input);
    CheckSameContent(document, fw::TIniDocument(document.Text()));

    // The last three bytes choose where the section name, the key and the value end.
    if (Size < 3) return 0;
    const std::string_view text = input.substr(0, Size - 3);
    const std::size_t a = static_cast<std::uint8_t>(input[Size - 3]) % (text.size() + 1);
    const std::size_t b = a + static_cast<std::uint8_t>(input[Size - 2]) % (text.size() - a + 1);
    const std::size_t c = b + static_cast<std::uint8_t>(input[Size - 1]) % (text.size() - b + 1);
    const std::string_view section = text.substr(0, a), key = text.substr(a, b - a),
                           value = text.substr(b, c - b);
    try {
        document.WriteString(section, key, value);
    } catch (const fw::EIniFileException&) {
        return 0;
    }
    Check(document.ValueExists(section, key));
    const fw::TIniDocument reread(document.Text());
    CheckSameContent(document, reread);
    Check(reread.ReadString(section, key, "") == document.ReadString(section, key, ""));
    document.DeleteKey(section, key);
    document.EraseSection(section);
    Check(!document.SectionExists(section));
    return 0;
}
