/*
 * Translates field descriptions between the table's own TPxField and the engine's FLDDesc. The
 * driver's constructor uses the outward direction for each header field. Creating a table uses the
 * way back, which first settles on a one-letter type code, given by the caller or derived from the
 * logical type, then maps it to a field type and checks the sizes. The two directions must agree
 * on what the unit fields mean, above all for blobs and BCD.
 */
#include <cstring>

#include "engine/paradox/px_driver.h"

namespace engine::paradox {

// Sets iLen only for alpha, bytes and blobs, and no offset at all: the driver's constructor runs
// LayoutRecord over the finished list.
FLDDesc PxDescribe(const TPxField& Field) {
    FLDDesc d;
    std::strncpy(d.szName, Field.Name.c_str(), DBIMAXNAMELEN);
    d.cNativeType = PxTypeLetter(Field.Type);
    d.iUnits1 = static_cast<std::int16_t>(Field.Size);
    switch (Field.Type) {
    case pftAlpha:
        d.iFldType = fldZSTRING;
        // One code-page byte can become up to three bytes of UTF-8, and the buffer text ends in a
        // NUL, so a size of 10 gives 31.
        d.iLen = static_cast<std::uint16_t>(Field.Size * 3 + 1);
        break;
    case pftDate:
        d.iFldType = fldDATE;
        break;
    case pftShort:
        d.iFldType = fldINT16;
        break;
    case pftLong:
        d.iFldType = fldINT32;
        break;
    case pftAutoInc:
        d.iFldType = fldINT32;
        d.iSubType = fldstAUTOINC;
        break;
    case pftCurrency:
        d.iFldType = fldFLOAT;
        d.iSubType = fldstMONEY;
        break;
    case pftNumber:
        d.iFldType = fldFLOAT;
        break;
    case pftLogical:
        d.iFldType = fldBOOL;
        break;
    case pftTime:
        d.iFldType = fldTIME;
        break;
    case pftTimestamp:
        d.iFldType = fldTIMESTAMP;
        break;
    case pftBcd:
        d.iFldType = fldBCD;
        // Replaces the units taken from Size above: for BCD the first unit is the digit limit and
        // the second the decimals.
        d.iUnits1 = static_cast<std::int16_t>(PxMaxBcdDecimals);
        d.iUnits2 = static_cast<std::int16_t>(Field.Decimals);
        break;
    case pftBytes:
        d.iFldType = fldBYTES;
        d.iLen = static_cast<std::uint16_t>(Field.Size);
        break;
    default: // blobs: the buffer holds the record's leader and pointer
        d.iFldType = fldBLOB;
        d.iSubType = Field.Type == pftMemoBlob        ? fldstMEMO
                     : Field.Type == pftFormattedMemo ? fldstFMTMEMO
                     : Field.Type == pftOle           ? fldstOLEOBJ
                     : Field.Type == pftGraphic       ? fldstGRAPHIC
                                                      : fldstBINARY;
        // Size counts the leader and the pointer, while the logical units count the leader alone;
        // PxNativeField adds the pointer back.
        d.iUnits1 = static_cast<std::int16_t>(Field.Size - PxBlobPointerSize);
        d.iLen = static_cast<std::uint16_t>(Field.Size);
        break;
    }
    return d;
}

namespace {

// Expects an upper-case letter. The 0 for an unknown one is what PxNativeField tests to refuse the
// field.
TPxFieldType TypeOfLetter(char Letter) {
    switch (Letter) {
    case 'A':
        return pftAlpha;
    case 'D':
        return pftDate;
    case 'S':
        return pftShort;
    case 'I':
        return pftLong;
    case '$':
        return pftCurrency;
    case 'N':
        return pftNumber;
    case 'L':
        return pftLogical;
    case 'M':
        return pftMemoBlob;
    case 'B':
        return pftBinaryBlob;
    case 'F':
        return pftFormattedMemo;
    case 'O':
        return pftOle;
    case 'G':
        return pftGraphic;
    case 'T':
        return pftTime;
    case '@':
        return pftTimestamp;
    case '+':
        return pftAutoInc;
    case '#':
        return pftBcd;
    case 'Y':
        return pftBytes;
    default:
        return TPxFieldType(0);
    }
}

char LetterOfLogical(const FLDDesc& F) {
    switch (F.iFldType) {
    case fldZSTRING:
        return 'A';
    case fldDATE:
        return 'D';
    case fldINT16:
        return 'S';
    // An unsigned 16-bit value reaches 65535, past the 32767 of a short, so it is stored as a
    // long.
    case fldUINT16:
    case fldINT32:
        return F.iSubType == fldstAUTOINC ? '+' : 'I';
    case fldFLOAT:
        return F.iSubType == fldstMONEY ? '$' : 'N';
    case fldBOOL:
        return 'L';
    case fldTIME:
        return 'T';
    case fldTIMESTAMP:
        return '@';
    case fldBCD:
        return '#';
    case fldBYTES:
        return 'Y';
    case fldBLOB:
        switch (F.iSubType) {
        case fldstMEMO:
            return 'M';
        case fldstFMTMEMO:
            return 'F';
        case fldstOLEOBJ:
            return 'O';
        case fldstGRAPHIC:
            return 'G';
        default:
            return 'B';
        }
    default:
        return 0;
    }
}

} // namespace

// Field is reset first and filled step by step, so after an error it holds a partial result.
DBIResult PxNativeField(const FLDDesc& Logical, TPxField& Field) {
    Field = TPxField{};
    // The length is bounded by the array, so a name that fills szName without a NUL is still read
    // correctly.
    Field.Name = std::string(Logical.szName, strnlen(Logical.szName, sizeof Logical.szName));
    if (Field.Name.empty() || Field.Name.size() > 25) return DBIERR_INVALIDFIELDNAME;
    // A native letter, in either case, wins over the logical type, which counts only when the
    // letter is 0.
    const char letter = Logical.cNativeType
                            ? static_cast<char>(std::toupper(static_cast<unsigned char>(Logical.cNativeType)))
                            : LetterOfLogical(Logical);
    Field.Type = TypeOfLetter(letter);
    if (!Field.Type) return DBIERR_INVALIDFLDTYPE;
    const int units = Logical.iUnits1;
    if (Field.Type == pftAlpha || Field.Type == pftBytes) {
        if (units < 1 || units > 255) return DBIERR_OUTOFRANGE;
        Field.Size = static_cast<unsigned>(units);
    } else if (PxIsBlob(Field.Type)) {
        // The size gives the leader: the blob's first bytes kept in the record.
        const int leader = units == 0 ? 10 : units;
        // Zero units have already become 10, so the lower bound turns away negative sizes.
        if (leader < (Field.Type == pftMemoBlob ? 1 : 0) || leader > 240) return DBIERR_OUTOFRANGE;
        Field.Size = static_cast<unsigned>(leader) + PxBlobPointerSize;
    } else if (Field.Type == pftBcd) {
        // Units of 0 leave the precision open and skip the last comparison; with 10 units, 12
        // decimals are refused.
        if (Logical.iUnits2 < 0 || Logical.iUnits2 > static_cast<int>(PxMaxBcdDecimals) ||
            (units && Logical.iUnits2 > units))
            return DBIERR_OUTOFRANGE;
        Field.Decimals = static_cast<unsigned>(Logical.iUnits2);
    }
    return DBIERR_NONE;
}

} // namespace engine::paradox
