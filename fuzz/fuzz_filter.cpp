// A dataset's Filter text from untrusted input, compiled against the fields of a small record and
// evaluated on it, with and without the text options. It compiles or raises EDatabaseError.
#include "engine/record.h"
#include "framework/data/db_errors.h"
#include "framework/data/filter_condition.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Name must fit szName with its terminator, as strcpy does not check the length.
engine::FLDDesc Field(const char* Name, std::uint16_t Type, std::int16_t Units = 0) {
    engine::FLDDesc F;
    std::strcpy(F.szName, Name);
    F.iFldType = Type;
    F.iUnits1 = Units;
    return F;
}

struct TRecord {
    std::vector<engine::FLDDesc> Fields = {
        Field("NAME", engine::fldZSTRING, 12), Field("CITY", engine::fldZSTRING, 8),
        Field("AMOUNT", engine::fldFLOAT),     Field("QTY", engine::fldINT32),
        Field("BORN", engine::fldDATE),        Field("OK", engine::fldBOOL)};
    std::vector<std::uint8_t> Buffer;
    TRecord() {
        // Must come first: the result sizes the buffer that ClearRecord and SetField write to.
        // Fields is declared before Buffer and is already filled here.
        Buffer.resize(engine::LayoutRecord(Fields));
        engine::ClearRecord(Fields, Buffer.data(), std::uint16_t(Buffer.size()));
        // CITY, Fields[1], gets no value, so filters also meet a field as ClearRecord left it.
        engine::SetField(Fields[0], Buffer.data(), engine::TValue("Alice"));
        engine::SetField(Fields[2], Buffer.data(), engine::TValue(30.5));
        engine::SetField(Fields[3], Buffer.data(), engine::TValue(4));
        engine::SetField(Fields[4], Buffer.data(), engine::TValue(engine::TDate{727'000}));
        engine::SetField(Fields[5], Buffer.data(), engine::TValue(true));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    // Built on the first input and shared by later ones; being const, it is the same for each.
    static const TRecord Record;
    // The explicit size keeps zero bytes inside the text.
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    // All four combinations of the two options.
    const fw::TFilterOptions Choices[] = {{},
                                          {fw::foCaseInsensitive},
                                          {fw::foNoPartialCompare},
                                          {fw::foCaseInsensitive, fw::foNoPartialCompare}};
    for (const fw::TFilterOptions& Options : Choices) {
        try {
            fw::TFilterCondition(Text, Record.Fields, Options).Accepts(Record.Buffer.data());
        } catch (const fw::EDatabaseError&) {
            // The first refusal ends this input, skipping the remaining options. An exception of
            // another type is not caught and fails the run.
            return 0;
        }
    }
    return 0;
}
