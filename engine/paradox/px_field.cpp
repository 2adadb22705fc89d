/*
 * Classifies Paradox field types by switching on the type code, and checks a field list before a
 * table is created from it. PxLayOutFields does the checking: it takes fixed sizes from
 * PxFixedSize, tests chosen sizes against their limits and writes Size, Decimals and Offset back
 * into the caller's list. Header building sums and stores those values, so the layout has to run
 * first. No state is kept between calls.
 */
#include "engine/paradox/px_field.h"

#include "engine/paradox/px_error.h"

namespace engine::paradox {

// Zero doubles as the answer "the table chooses", so callers test the result for nonzero before
// they compare or assign it.
unsigned PxFixedSize(TPxFieldType Type) {
    switch (Type) {
    case pftDate:
    case pftLong:
    case pftTime:
    case pftAutoInc:
        return 4;
    case pftShort:
        return 2;
    case pftCurrency:
    case pftNumber:
    case pftTimestamp:
        return 8;
    case pftLogical:
        return 1;
    case pftBcd:
        return PxBcdSize;
    default:
        return 0;
    }
}

// Takes the raw byte so that a header's type code can be tested before it is cast to TPxFieldType.
bool PxIsKnownType(std::uint8_t Code) {
    switch (Code) {
    case pftAlpha:
    case pftDate:
    case pftShort:
    case pftLong:
    case pftCurrency:
    case pftNumber:
    case pftLogical:
    case pftMemoBlob:
    case pftBinaryBlob:
    case pftFormattedMemo:
    case pftOle:
    case pftGraphic:
    case pftTime:
    case pftTimestamp:
    case pftAutoInc:
    case pftBcd:
    case pftBytes:
        return true;
    default:
        return false;
    }
}

bool PxIsBlob(TPxFieldType Type) {
    return Type == pftMemoBlob || Type == pftBinaryBlob || Type == pftFormattedMemo || Type == pftOle ||
           Type == pftGraphic;
}

// The cast keeps the low 8 bits; PxLayOutFields holds sizes to 255 and BCD decimals to 32, so a
// laid-out field loses nothing.
std::uint8_t PxStoredSize(const TPxField& Field) {
    return static_cast<std::uint8_t>(Field.Type == pftBcd ? Field.Decimals : Field.Size);
}

void PxLayOutFields(TPxFields& Fields) {
    if (Fields.empty()) PxFail(pxeValue, "a Paradox table needs at least one field");
    if (Fields.size() > 255) PxFail(pxeValue, "a Paradox table holds at most 255 fields");
    // Offsets are running sums without padding: an alpha of 10 bytes, a long and a BCD field land
    // at 0, 10 and 14, and the record takes 31 bytes.
    unsigned offset = 0;
    for (TPxField& f : Fields) {
        const std::string what = "field \"" + f.Name + "\": ";
        if (f.Name.empty() || f.Name.size() > 25) PxFail(pxeValue, what + "names have 1 to 25 characters");
        if (!PxIsKnownType(f.Type)) PxFail(pxeValue, what + "unknown field type");
        // A fixed size overwrites whatever the caller put in Size; only the other types have
        // theirs range-checked.
        if (unsigned fixed = PxFixedSize(f.Type)) {
            f.Size = fixed;
        } else if (PxIsBlob(f.Type)) {
            unsigned minimum = f.Type == pftMemoBlob ? 11 : 10;
            if (f.Size < minimum || f.Size > 250) PxFail(pxeValue, what + "blob sizes are 10 to 250 bytes");
        } else if (f.Size < 1 || f.Size > 255) {
            PxFail(pxeValue, what + "sizes are 1 to 255 bytes");
        }
        if (f.Type == pftBcd && f.Decimals > PxMaxBcdDecimals) PxFail(pxeValue, what + "at most 32 decimals");
        if (f.Type != pftBcd) f.Decimals = 0;
        f.Offset = offset;
        offset += f.Size;
    }
    if (offset > 4000) PxFail(pxeValue, "records of more than 4000 bytes do not fit a Paradox block");
}

std::uint8_t PxVersionFor(const TPxFields& Fields) {
    // Level 3 cannot record a code page, so new tables start at level 4 (file version 9).
    std::uint8_t version = 9;
    // One field of a listed type is enough to raise the result to 11, and no field lowers it
    // again.
    for (const TPxField& f : Fields) {
        switch (f.Type) {
        case pftLogical:
        case pftLong:
        case pftTime:
        case pftTimestamp:
        case pftAutoInc:
        case pftBcd:
        case pftBytes:
            version = 11;
            break;
        default:
            break;
        }
    }
    return version;
}

char PxTypeLetter(TPxFieldType Type) {
    switch (Type) {
    case pftAlpha:
        return 'A';
    case pftDate:
        return 'D';
    case pftShort:
        return 'S';
    case pftLong:
        return 'I';
    case pftCurrency:
        return '$';
    case pftNumber:
        return 'N';
    case pftLogical:
        return 'L';
    case pftMemoBlob:
        return 'M';
    case pftBinaryBlob:
        return 'B';
    case pftFormattedMemo:
        return 'F';
    case pftOle:
        return 'O';
    case pftGraphic:
        return 'G';
    case pftTime:
        return 'T';
    case pftTimestamp:
        return '@';
    case pftAutoInc:
        return '+';
    case pftBcd:
        return '#';
    case pftBytes:
        return 'Y';
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return '?';
}

} // namespace engine::paradox
