/*
 * Adapts a Paradox table to the engine's driver interface. Reads decode the table's record bytes
 * into a logical buffer with UTF-8 text, and writes encode the buffer back, with blob contents
 * travelling separately as change lists. The constructor builds the description once, and its
 * field list runs parallel to the table's, so one index serves both. Failures in the table layer
 * are exceptions, which PxGuard turns into result codes at the driver's methods. A scan for text
 * bypasses the logical buffer and formats straight from the stored record, and the driver kind at
 * the end opens, creates and deletes tables.
 */
#include "engine/paradox/px_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <strings.h>

#include "engine/codepage.h"
#include "engine/paradox/paradox.h"
#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_codec.h"
#include "engine/record.h"

namespace engine::paradox {

namespace {

// Serves tables of level 5 and up that record no code page, and new tables whose options name
// none.
constexpr std::uint16_t DefaultCodePage = 1252;
constexpr std::uint16_t DosCodePage = 437; // levels that do not record one were DOS tables

// The returned callback keeps the raw pointer, so Progress must outlive the operation it is passed
// to. Without a Progress the callback is empty.
TPxProgress Relay(TProgress* Progress) {
    if (!Progress) return {};
    return [Progress](int Percent, const std::string& Message) { return Progress->Report(Percent, Message); };
}

bool IsTextBlob(TPxFieldType Type) {
    return Type == pftMemoBlob || Type == pftFormattedMemo;
}

// A field's text as ToText gives it, for the types a scan meets most, without building a TValue.
// The shortest text of V, as std::to_chars gives it. Values with at most three decimals, the usual
// amounts, skip its general search: such a value is the double nearest to its decimal of at most
// fifteen digits, which no shorter decimal reaches, and its fixed form is the shorter unless the
// whole number ends in four zeros or more.
char* NumberText(char* First, char* Last, double V) {
    const double scaled = V * 1000;
    // The bound keeps the scaled value within the integers a double holds exactly, and also turns
    // away infinities and NaN. Negative zero is left to std::to_chars because the integer k would
    // lose its sign.
    if (std::fabs(scaled) < 1e15 && !(V == 0 && std::signbit(V))) {
        const long long k = std::llround(scaled);
        const long long whole = k / 1000;
        const int fraction = int(std::llabs(k % 1000));
        // Dividing back proves that three decimals are enough: 0.1234 gives k = 123, and 0.123 is
        // not V, so it takes the general path. So does 100000, whose shortest text is 1e+05, while
        // plain zero is let through by the last test.
        if (double(k) / 1000 == V && (fraction || whole % 10000 || !whole)) {
            char* p = First;
            // The sign comes from k because the whole part can lose it: -0.5 gives k = -500 but
            // whole = 0.
            if (k < 0) *p++ = '-';
            p = std::to_chars(p, Last, std::llabs(whole)).ptr;
            if (fraction) {
                const char digits[3] = {char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                                        char('0' + fraction % 10)};
                // Drops trailing zeros: 12.5 gives k = 12500 and a fraction of 500, of which one
                // digit is shown. A nonzero fraction guarantees at least one.
                const int shown = digits[2] != '0' ? 3 : digits[1] != '0' ? 2 : 1;
                *p++ = '.';
                p = std::copy(digits, digits + shown, p);
            }
            return p;
        }
    }
    return std::to_chars(First, Last, V).ptr;
}

// The text of a field that is neither alpha nor a blob: the common kinds written into Digits,
// the others into Out.
std::string_view ScalarText(const TPxField& Field, const std::uint8_t* Data, char (&Digits)[32],
                            std::string& Out) {
    // The view returned points into Digits or Out, so it lasts only until either is reused. A
    // blank field gives an empty view.
    switch (Field.Type) {
    case pftShort:
    case pftLong:
    case pftAutoInc:
        // The blank must be caught before decoding. In a short, a stored zero is 80 00, while 00
        // 00 would decode to -32768.
        if (PxAllZero(Data, Field.Size)) return {};
        // For a short, the bytes 80 05 give 5 and 7F FF give -1.
        return {Digits, std::to_chars(Digits, Digits + sizeof Digits, PxDecodeFlipped(Data, Field.Size)).ptr};
    case pftNumber:
    case pftCurrency:
        if (PxAllZero(Data, Field.Size)) return {};
        return {Digits, NumberText(Digits, Digits + sizeof Digits, PxDecodeDouble(Data))};
    case pftLogical:
        if (!Data[0]) return {};
        // Zero was taken as blank above; 0x80 is false and any other byte shows as true.
        Digits[0] = Data[0] == 0x80 ? 'F' : 'T';
        return {Digits, 1};
    case pftDate: {
        if (PxAllZero(Data, 4)) return {};
        int y, m, d;
        DateToParts(TDate{static_cast<std::int32_t>(PxDecodeFlipped(Data, 4))}, y, m, d);
        // Only four year digits fit the fixed form, so other years leave the switch and take the
        // general conversion below.
        if (y < 0 || y > 9999) break;
        const char text[10] = {char('0' + y / 1000),
                               char('0' + y / 100 % 10),
                               char('0' + y / 10 % 10),
                               char('0' + y % 10),
                               '-',
                               char('0' + m / 10),
                               char('0' + m % 10),
                               '-',
                               char('0' + d / 10),
                               char('0' + d % 10)};
        std::memcpy(Digits, text, sizeof text);
        return {Digits, sizeof text};
    }
    default:
        break;
    }
    // Times, timestamps, BCD and bytes fields come here, as do dates outside the four-digit years.
    Out = ToText(PxDecode(Field, Data));
    return Out;
}

// Gathers all bytes by OR and tests the top bits once at the end. Bytes left over after the groups
// of eight land in the lowest byte of the word, which the mask covers too. No bytes at all count
// as ASCII.
bool IsAscii(const std::uint8_t* Data, std::size_t Count) {
    std::uint64_t high = 0, word;
    std::size_t i = 0;
    for (; i + 8 <= Count; i += 8) {
        std::memcpy(&word, Data + i, 8);
        high |= word;
    }
    for (; i < Count; ++i) high |= Data[i];
    return (high & 0x8080808080808080u) == 0;
}

// Text without its leading and trailing blanks.
std::string_view Trimmed(std::string_view Text) {
    std::size_t b = 0, e = Text.size();
    while (b < e && Text[b] == ' ') ++b;
    while (e > b && Text[e - 1] == ' ') --e;
    // The result shares Text's storage. Text of blanks alone ends with b equal to e and gives an
    // empty view.
    return Text.substr(b, e - b);
}

} // namespace

DBIResult PxResult(const EParadoxError& Error) {
    switch (Error.Kind()) {
    case pxeCorrupt:
        return DBIERR_FILECORRUPT;
    case pxeUnsupported:
        return DBIERR_NOTSUPPORTED;
    case pxeBlobCorrupt:
        return DBIERR_MEMOCORRUPT;
    case pxeBlobMissing:
        return DBIERR_BLOBFILEMISSING;
    case pxeValue:
        return DBIERR_OUTOFRANGE;
    case pxeKeyViolation:
        return DBIERR_KEYVIOL;
    case pxeReadOnly:
        return DBIERR_TABLEREADONLY;
    case pxeNeedExclusive:
        return DBIERR_NEEDEXCLACCESS;
    case pxeNoRecord:
        return DBIERR_EOF;
    case pxeAborted:
        return DBIERR_USERABORT;
    case pxeIo:
        // The file layer's own code is passed on when there is one, so the caller sees the real
        // cause.
        return Error.IoResult() ? static_cast<DBIResult>(Error.IoResult()) : DBIERR_WRITEERR;
    }
    return DBIERR_FILECORRUPT;
}

// ---------------------------------------------------------------------------------------------
// Opening

TParadoxDriver::TParadoxDriver(std::unique_ptr<TPxTable> Table, std::uint16_t CodePage)
    : FTable(std::move(Table)), FCodePage(CodePage) {
    const TPxHeader& h = FTable->Header();
    FDesc.Kind = szPARADOX;
    for (const TPxField& f : h.Fields) FDesc.Fields.push_back(PxDescribe(f));
    // Needs the complete field list, because the record size depends on all the fields.
    FDesc.RecordBufferSize = LayoutRecord(FDesc.Fields);
    FDesc.PhysicalRecordSize = static_cast<std::uint16_t>(h.RecordSize);
    FDesc.Level = h.Version;
    FDesc.CodePage = FCodePage;
    FDesc.LanguageDriver = h.SortOrderName;
    // Clamped because a plain cast would turn a block size of 65536 into 0.
    FDesc.BlockSize = static_cast<std::uint16_t>(std::min(h.BlockSize, 0xFFFFu));
    FDesc.SeqNums = 1;
    FDesc.KeyFieldCount = static_cast<std::uint16_t>(h.KeyFields);
    FDesc.ReadOnly = FTable->ReadOnly();
    FDesc.ReadOnlyReason = FTable->ReadOnlyReason();
}

// Does its own catching instead of using PxGuard, because damage found here is reported as a bad
// header. Table is assigned only on success.
DBIResult TParadoxDriver::Open(io::TFileSystem& Files, const std::string& Path, const TOpenOptions& Options,
                               std::unique_ptr<TTableDriver>& Table) {
    std::unique_ptr<TPxTable> table;
    ClearFailure();
    try {
        table =
            TPxTable::Open(Files, Path, Options.OpenMode == dbiREADONLY, Options.ShareMode == dbiOPENEXCL);
    } catch (const EParadoxError& e) {
        // Nothing past the header is read while opening.
        return NoteFailure(e.Kind() == pxeCorrupt ? DBIERR_HEADERCORRUPT : PxResult(e), e.what());
    } catch (const std::bad_alloc&) {
        return DBIERR_NOMEMORY;
    }
    // The caller's choice comes first, then the page in the header, then a default by table level.
    // A page that is not supported does not stop the open; it is replaced by 0.
    std::uint16_t codePage = Options.CodePage ? Options.CodePage : table->Header().CodePage;
    if (!codePage) codePage = table->Header().Version >= 5 ? DefaultCodePage : DosCodePage;
    if (!CodePageSupported(codePage)) codePage = 0;
    Table.reset(new TParadoxDriver(std::move(table), codePage));
    return DBIERR_NONE;
}

// ---------------------------------------------------------------------------------------------
// Records

void TParadoxDriver::ToBuffer(const std::uint8_t* Record, std::uint8_t* Buffer) const {
    ClearRecord(FDesc.Fields, Buffer, FDesc.RecordBufferSize);
    const TPxFields& fields = FTable->Fields();
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TPxField& f = fields[i];
        const FLDDesc& d = FDesc.Fields[i];
        const std::uint8_t* data = Record + f.Offset;
        if (PxIsBlob(f.Type)) {
            // The leader and pointer are copied as stored, so BlobSize and ReadBlob can later find
            // the blob from the buffer alone.
            std::memcpy(Buffer + d.iOffset, data, f.Size);
            SetFieldNull(d, Buffer, TPxBlobFile::Length(f, data) == 0);
            continue;
        }
        TValue value = PxDecode(f, data);
        // PxDecode returns alpha as raw code-page bytes, so the conversion to UTF-8 happens here;
        // a null has no string to convert.
        if (f.Type == pftAlpha && !value.IsNull()) {
            text.clear();
            const std::string& raw = value.Get<std::string>();
            DecodeText(FCodePage, raw.data(), raw.size(), text);
            value = TValue(text);
        }
        SetField(d, Buffer, value);
    }
}

// The reverse of ToBuffer. It raises pxeValue for a value that does not fit, so it must run inside
// PxGuard. The record starts as zeros, and blob fields keep them.
std::vector<std::uint8_t> TParadoxDriver::FromBuffer(const std::uint8_t* Buffer) const {
    const TPxFields& fields = FTable->Fields();
    std::vector<std::uint8_t> record(FTable->Header().RecordSize, 0);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TPxField& f = fields[i];
        if (PxIsBlob(f.Type)) continue; // blobs travel as TBlobChanges
        TValue value = GetField(FDesc.Fields[i], Buffer);
        if (f.Type == pftAlpha && value.Holds<std::string>()) {
            std::string encoded;
            // Converted before PxEncode because the field's size counts code-page bytes: an é
            // takes two bytes in UTF-8 but one in page 1252.
            if (!EncodeText(FCodePage, value.Get<std::string>(), encoded))
                PxFail(pxeValue, "field \"" + f.Name + "\": text the table's code page cannot hold");
            value = TValue(encoded);
        }
        PxEncode(f, value, record.data() + f.Offset);
    }
    return record;
}

TPxBlobWrites TParadoxDriver::BlobWrites(const TBlobChanges& Blobs) const {
    TPxBlobWrites writes;
    for (const TBlobChange& c : Blobs) {
        // Field numbers start at 1 and the table's indexes at 0, so field 3 becomes index 2. The
        // range is tested first because the type test indexes the list.
        if (c.FieldNo < 1 || c.FieldNo > FTable->Fields().size() ||
            !PxIsBlob(FTable->Fields()[c.FieldNo - 1].Type))
            PxFail(pxeValue, "blob data for a field that is not a blob");
        writes.emplace_back(c.FieldNo - 1u, c.Data);
    }
    return writes;
}

// There is no result code to return, so a failure also gives 0; a 0 alone does not prove the table
// empty.
std::uint32_t TParadoxDriver::RecordCount() {
    std::uint32_t count = 0;
    PxGuard([&] { count = FTable->RecordCount(); });
    return count;
}

DBIResult TParadoxDriver::ReadRecord(std::uint32_t Position, std::uint8_t* Buffer, bool& Deleted) {
    Deleted = false;
    return PxGuard([&] {
        // FRecord is scratch space kept between calls to save allocations, so its contents last
        // only until the next read.
        FRecord.resize(FTable->Header().RecordSize);
        FTable->ReadRecord(Position, FRecord.data());
        ToBuffer(FRecord.data(), Buffer);
    });
}

DBIResult TParadoxDriver::InsertRecord(const std::uint8_t* Buffer, const TBlobChanges& Blobs,
                                       std::uint32_t& Position) {
    // The record and the blob list are built before Insert is entered, so a value that does not
    // fit leaves the table untouched. Position is set only on success.
    return PxGuard([&] { Position = FTable->Insert(FromBuffer(Buffer), BlobWrites(Blobs)); });
}

// Position goes in as the record's present place and comes back as the one Modify returns. On
// failure it stays as it was.
DBIResult TParadoxDriver::ModifyRecord(std::uint32_t& Position, const std::uint8_t* Buffer,
                                       const TBlobChanges& Blobs) {
    return PxGuard([&] { Position = FTable->Modify(Position, FromBuffer(Buffer), BlobWrites(Blobs)); });
}

DBIResult TParadoxDriver::DeleteRecord(std::uint32_t Position) {
    return PxGuard([&] { FTable->Delete(Position); });
}

// ---------------------------------------------------------------------------------------------
// Blobs

const FLDDesc* TParadoxDriver::BlobField(const FLDDesc& Field) const {
    // Only the field number is taken from the caller; type and offset come from the driver's own
    // description. Null means a number out of range or a field that is not a blob.
    if (Field.iFldNum < 1 || Field.iFldNum > FDesc.Fields.size()) return nullptr;
    const FLDDesc& d = FDesc.Fields[Field.iFldNum - 1];
    return d.iFldType == fldBLOB ? &d : nullptr;
}

DBIResult TParadoxDriver::BlobSize(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t& Size) {
    const FLDDesc* d = BlobField(Field);
    if (!d) return DBIERR_INVALIDFLDTYPE;
    Size = TPxBlobFile::Length(FTable->Fields()[d->iFldNum - 1], Buffer + d->iOffset);
    return DBIERR_NONE;
}

DBIResult TParadoxDriver::ReadBlob(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t Offset,
                                   std::uint32_t Length, std::uint8_t* Dest, std::uint32_t& Read) {
    Read = 0;
    const FLDDesc* d = BlobField(Field);
    if (!d) return DBIERR_INVALIDFLDTYPE;
    return PxGuard([&] {
        // Loads the whole blob on each call, even when only a piece is wanted.
        const TBytes data = FTable->ReadBlob(d->iFldNum - 1u, Buffer + d->iOffset);
        if (Offset > data.size()) PxFail(pxeNoRecord, "past the end of the blob");
        // The check above keeps this subtraction from wrapping. With 100 bytes stored, offset 90
        // and length 20 read 10, and offset 100 reads 0 without an error.
        Read = std::min<std::uint32_t>(Length, static_cast<std::uint32_t>(data.size()) - Offset);
        if (Read) std::memcpy(Dest, data.data() + Offset, Read);
    });
}

// ---------------------------------------------------------------------------------------------
// Whole table

DBIResult TParadoxDriver::Pack(TProgress* Progress) {
    // A pack keeps what the block chain reaches; on a damaged table that can be nothing at all.
    if (DBIResult r = CheckBeforeRewrite(*this)) return r;
    return PxGuard([&] { FTable->Pack(Relay(Progress)); });
}

DBIResult TParadoxDriver::JoinTransaction(TTransaction& Transaction) {
    return PxGuard([&] { FTable->JoinTransaction(Transaction); });
}

void TParadoxDriver::LeaveTransaction(bool Committed) {
    FTable->LeaveTransaction(Committed);
}

DBIResult TParadoxDriver::Empty() {
    return PxGuard([&] { FTable->Empty(); });
}

DBIResult TParadoxDriver::LockRecord(std::uint32_t Position) {
    bool locked = false;
    DBIResult r = PxGuard([&] { locked = FTable->LockRecord(Position); });
    // Keeps two outcomes apart: an error while trying gives its own code, and a lock that was not
    // granted gives DBIERR_LOCKED.
    return r ? r : locked ? DBIERR_NONE : DBIERR_LOCKED;
}

DBIResult TParadoxDriver::UnlockRecord(std::uint32_t Position) {
    return PxGuard([&] { FTable->UnlockRecord(Position); });
}

// Hands the sink the text of each field in table order, then marks the end of the record. The text
// may lie in the record or in buffers reused for the next field, so the sink must copy what it
// wants to keep.
DBIResult TParadoxDriver::ScanTexts(TTextSink& Sink, TProgress* Progress) {
    const TPxFields& fields = FTable->Fields();
    std::string text;
    char digits[32];
    return PxGuard([&] {
        FTable->Scan(
            [&](const std::uint8_t* Record) {
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    const TPxField& f = fields[i];
                    const std::uint8_t* data = Record + f.Offset;
                    std::string_view shown;
                    if (f.Type == pftAlpha) {
                        // Alpha data ends at the first NUL, but a value that fills the field has
                        // none, and then the full size counts.
                        const void* end = std::memchr(data, 0, f.Size);
                        const std::size_t n = end ? static_cast<const std::uint8_t*>(end) - data : f.Size;
                        // Plain ASCII, the usual case, is shown from the record itself.
                        if (IsAscii(data, n)) {
                            shown = {reinterpret_cast<const char*>(data), n};
                        } else {
                            text.clear();
                            DecodeText(FCodePage, reinterpret_cast<const char*>(data), n, text);
                            shown = text;
                        }
                    } else if (PxIsBlob(f.Type)) {
                        const TBytes blob = FTable->ReadBlob(static_cast<unsigned>(i), data);
                        text.clear();
                        if (IsTextBlob(f.Type))
                            DecodeText(FCodePage, reinterpret_cast<const char*>(blob.data()), blob.size(),
                                       text);
                        else
                            text.assign(blob.begin(), blob.end());
                        // Text blobs have been converted to UTF-8 by now; the other kinds are
                        // passed on as their raw bytes.
                        shown = text;
                    } else {
                        shown = ScalarText(f, data, digits, text);
                    }
                    shown = Trimmed(shown);
                    Sink.Field(shown.data(), shown.size());
                }
                Sink.EndRecord();
            },
            Relay(Progress));
    });
}

// Findings are appended to Problems and do not change the result, so DBIERR_NONE means that the
// check ran, not that the table is sound.
DBIResult TParadoxDriver::Check(std::vector<std::string>& Problems) {
    return PxGuard([&] {
        for (std::string& p : FTable->Check()) Problems.push_back(std::move(p));
    });
}

// Positions given to the visitor simply count the recovered records from 0. One buffer serves them
// all, so a visitor must copy what it keeps.
DBIResult TParadoxDriver::Salvage(TRecordVisitor& Visitor) {
    std::vector<std::uint8_t> buffer(FDesc.RecordBufferSize);
    std::uint32_t position = 0;
    bool stopped = false;
    DBIResult r = PxGuard([&] {
        FTable->Salvage([&](const std::uint8_t* Record) {
            ToBuffer(Record, buffer.data());
            // Returning false ends the salvage. The flag remembers that the visitor asked for it,
            // which becomes DBIERR_USERABORT below unless an error takes precedence.
            return !(stopped = !Visitor.Record(position++, buffer.data(), false));
        });
    });
    return r ? r : stopped ? DBIERR_USERABORT : DBIERR_NONE;
}

// ---------------------------------------------------------------------------------------------
// The kind

namespace {

class TParadoxKind : public TDriverKind {
public:
    const char* Name() const override { return szPARADOX; }
    bool OwnsExtension(const std::string& Extension) const override {
        // The extension is compared with its dot and without regard to case, so ".DB" matches as
        // well.
        return strcasecmp(Extension.c_str(), ".db") == 0;
    }
    std::string DefaultExtension() const override { return ".db"; }

    DBIResult Open(io::TFileSystem& Files, const std::string& Path, const TOpenOptions& Options,
                   std::unique_ptr<TTableDriver>& Table) override {
        return TParadoxDriver::Open(Files, Path, Options, Table);
    }

    // Fields, names and code page are checked before TPxTable::Create is called, so a refusal on
    // these grounds leaves the disk untouched.
    DBIResult Create(io::TFileSystem& Files, const std::string& Path, const std::vector<FLDDesc>& Fields,
                     const TCreateOptions& Options, TProgress* Progress) override {
        if (Fields.empty()) return DBIERR_INVALIDRECSTRUCT;
        TPxNewTable table;
        std::set<std::string> names;
        for (const FLDDesc& logical : Fields) {
            TPxField f;
            if (DBIResult r = PxNativeField(logical, f)) return r;
            std::string upper = f.Name;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Names that differ only in case count as duplicates, such as "Total" and "TOTAL". The
            // upper-case copy serves the comparison only, and the table keeps the spelling given.
            if (!names.insert(upper).second) return DBIERR_INVALIDFIELDNAME;
            table.Fields.push_back(f);
        }
        if (table.Fields.size() > 255) return DBIERR_TOOMANYFIELDS;
        table.KeyFields = Options.KeyFieldCount;
        table.CodePage = Options.CodePage ? Options.CodePage : DefaultCodePage;
        if (!CodePageSupported(table.CodePage)) return DBIERR_NOTSUPPORTED;
        return PxGuard([&] { TPxTable::Create(Files, Path, table, Relay(Progress)); });
    }

    DBIResult Delete(io::TFileSystem& Files, const std::string& Path) override {
        return PxGuard([&] { TPxTable::Remove(Files, Path); });
    }
};

} // namespace

TDriverKind& ParadoxDriverKind() {
    // Built on the first call and shared by all callers, who hold a reference and must not delete
    // it.
    static TParadoxKind Kind;
    return Kind;
}

} // namespace engine::paradox
