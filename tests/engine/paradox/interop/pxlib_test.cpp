// Interoperability with pxlib, the independent Paradox reader and writer: it reads the tables we
// write, and we read the tables it writes, for every field type. Skipped when pxlib is absent.
#include <climits>
#include <cstring>

#include "engine/paradox/px_error.h"
#include "tests/engine/paradox/px_fixture.h"

#if VANTIC_HAVE_PXLIB
extern "C" {
#include <paradox.h>
}
#endif

using namespace pxtest;

#if VANTIC_HAVE_PXLIB
// pxlib 0.6.8 does not free what it allocates reading a primary index or blobs; those leaks are
// its own, not the engine's.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer matches this pattern against the names in a leak's call stack, so any block
    // allocated beneath a libpx.so frame goes unreported. Leaks in the engine or in the tests
    // themselves still fail the run.
    return "leak:libpx.so";
}
#endif

namespace {

// One row of every type: the values we store, by field index; blobs by their bytes.
struct TRow {
    // Indexed by field number and allowed to stop early: the tests take each position past the end
    // as null. Blob fields hold an empty placeholder here so that later values keep their index.
    std::vector<TValue> Values;
    // Pairs of field index and bytes. A blob field with no pair is expected to read back as zero
    // bytes, not as null.
    TPxBlobWrites Blobs;
};

// The bytes repeat every 251 positions, a prime, so the pattern never lines up with power-of-two
// blocks and a misplaced chunk shows. Pattern(3000, 1) runs 1 to 251, then starts again at 1.
// Different seeds keep the blobs of one row apart.
TBytes Pattern(std::size_t N, std::uint8_t Seed) {
    TBytes b(N);
    for (std::size_t i = 0; i < N; ++i) b[i] = static_cast<std::uint8_t>(Seed + i % 251);
    return b;
}

// The order is a contract with Rows and the tests: the key must come first, indexes 7 to 11 are
// the blobs and 14 is the autoincrement. Moving or adding a field means changing the blob indexes
// in Rows, the literal 14 and the count of 17 as well.
TPxFields EveryType() {
    return {Field("ID", pftLong),
            Field("Name", pftAlpha, 20),
            Field("Born", pftDate),
            Field("Small", pftShort),
            Field("Money", pftCurrency),
            Field("Amount", pftNumber),
            Field("Flag", pftLogical),
            Field("Memo", pftMemoBlob, 20),
            Field("Bin", pftBinaryBlob, 10),
            Field("Fmt", pftFormattedMemo, 15),
            Field("Ole", pftOle, 10),
            Field("Pic", pftGraphic, 10),
            Field("At", pftTime),
            Field("Stamp", pftTimestamp),
            Field("Counter", pftAutoInc),
            Field("Exact", pftBcd, 17, 2),
            Field("Raw", pftBytes, 6)};
}

// Three rows: one with a value nearly everywhere, one with only its key, so that the other fields
// are null, and one with extremes such as the year 1, 1e300, midnight and a one-byte blob. The
// blob lengths 2048 and 2049 fall on either side of 2 KB, and 5000 exceeds a 4 KB block. The
// counter is null in each row, because the engine assigns it on insert.
std::vector<TRow> Rows() {
    // The hex escape ends at the l, which is not a hex digit, so the string holds the single byte
    // 0xFC there. Both directions compare these raw bytes, so a character conversion on the way
    // would fail the test.
    const std::string mueller = "M\xFCller"; // code page 1252
    return {
        {{TValue(1),
          TValue(mueller),
          TValue(DateFromParts(2000, 2, 29)),
          TValue(-32767),
          TValue(12.5),
          TValue(-1.0),
          TValue(true),
          {},
          {},
          {},
          {},
          {},
          TValue(TTime{49530000}),
          TValue(TTimestamp{DateFromParts(1996, 5, 4).Days * 86400000.0 + 1000}),
          TValue(),
          TValue("-123.45"),
          TValue(TBytes{1, 0, 2, 3, 4, 5})},
         {{7, Pattern(3000, 1)},
          {8, Pattern(2049, 2)},
          {9, Pattern(2048, 3)},
          {10, Pattern(100, 4)},
          {11, Pattern(5000, 5)}}},
        {{TValue(2)}, {}},
        {{TValue(3),
          TValue("x"),
          TValue(DateFromParts(1, 1, 1)),
          TValue(0),
          TValue(0.0),
          TValue(1e300),
          TValue(false),
          {},
          {},
          {},
          {},
          {},
          TValue(TTime{0}),
          TValue(TTimestamp{86400000.0}),
          TValue(),
          TValue("0.01"),
          TValue(TBytes{9, 9, 9, 9, 9, 9})},
         {{7, Pattern(8, 6)}, {8, Pattern(1, 7)}, {9, Pattern(5, 8)}}},
    };
}

#if VANTIC_HAVE_PXLIB

class ParadoxPxlib : public TScratch {
protected:
    // Returns null when pxlib cannot open the file. Otherwise the caller owns the document and
    // must call PX_close and then PX_delete. An empty Mb means there is no blob file to attach.
    pxdoc_t* OpenWithPxlib(const std::string& Db, const std::string& Mb) {
        pxdoc_t* px = PX_new();
        if (PX_open_file(px, Db.c_str()) < 0) {
            // The document exists even though the open failed, so it has to be deleted here; the
            // caller gets no pointer to do it with.
            PX_delete(px);
            return nullptr;
        }
        if (!Mb.empty()) PX_set_blob_file(px, Mb.c_str());
        return px;
    }
    static std::string Take(pxdoc_t* Px, char* Value, int Length) {
        std::string s(Value, static_cast<std::size_t>(Length));
        Px->free(Px, Value);
        return s;
    }
};

// What pxlib reads from a field, as a TValue of the kind our codec gives (blobs as bytes).
TValue ReadWithPxlib(pxdoc_t* Px, const pxfield_t& F, char* Data) {
    // Data points at the field's first byte inside the record. For everything but blobs, a getter
    // result of zero or less becomes a null TValue, so the caller's comparison fails wherever a
    // value was stored.
    switch (F.px_ftype) {
    case pxfAlpha: {
        char* v = nullptr;
        if (PX_get_data_alpha(Px, Data, F.px_flen, &v) <= 0) return {};
        std::string s(v);
        // pxlib allocated the text with the document's own allocator, so it must go back through
        // the same document, not through free or delete.
        Px->free(Px, v);
        return s;
    }
    case pxfDate:
    case pxfLong:
    case pxfAutoInc:
    case pxfTime: {
        // Four types share this getter because each is stored as a four-byte integer. It fills a
        // long, which is 64 bits wide on some platforms, hence the casts to 32 bits before
        // comparing or wrapping.
        long v = 0;
        // pxlib reads a blank date or time as the most negative 32-bit value, not as null.
        if (PX_get_data_long(Px, Data, F.px_flen, &v) <= 0 || static_cast<std::int32_t>(v) == INT32_MIN)
            return {};
        if (F.px_ftype == pxfDate) return TDate{static_cast<std::int32_t>(v)};
        if (F.px_ftype == pxfTime) return TTime{static_cast<std::int32_t>(v)};
        return std::int64_t{v};
    }
    case pxfShort: {
        short v = 0;
        if (PX_get_data_short(Px, Data, F.px_flen, &v) <= 0) return {};
        return std::int64_t{v};
    }
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp: {
        double v = 0;
        if (PX_get_data_double(Px, Data, F.px_flen, &v) <= 0) return {};
        // A timestamp is stored as a double just like a number. Only the wrapper differs, and it
        // is needed for the value to have the same kind as the expected one.
        if (F.px_ftype == pxfTimestamp) return TTimestamp{v};
        return v;
    }
    case pxfLogical: {
        char v = 0;
        if (PX_get_data_byte(Px, Data, F.px_flen, &v) <= 0) return {};
        return v != 0;
    }
    case pxfBCD: {
        char* v = nullptr;
        // The BCD getter takes the number of decimals where the others take the length. The result
        // is text, so the comparison covers the digits after the point too: with two decimals the
        // first row must give exactly -123.45.
        if (PX_get_data_bcd(Px, reinterpret_cast<unsigned char*>(Data), F.px_fdc, &v) <= 0) return {};
        std::string s(v);
        Px->free(Px, v);
        return s;
    }
    case pxfBytes: {
        char* v = nullptr;
        if (PX_get_data_bytes(Px, Data, F.px_flen, &v) <= 0) return {};
        // Copied by length and not as a string, because the value may contain zeros: the first
        // row's 1, 0, 2, 3, 4, 5 would otherwise end after one byte.
        TBytes b(v, v + F.px_flen);
        Px->free(Px, v);
        return b;
    }
    default: {
        int mod = 0, size = 0;
        char* v = nullptr;
        // Graphics need their own getter, and the other four blob types share one. px_flen is the
        // room the field takes inside the record; the blob's real length comes back in size.
        const int got = F.px_ftype == pxfGraphic ? PX_get_data_graphic(Px, Data, F.px_flen, &mod, &size, &v)
                                                 : PX_get_data_blob(Px, Data, F.px_flen, &mod, &size, &v);
        // A missing blob becomes an empty byte string, not null, which is what the test expects
        // for rows without an entry in Blobs.
        if (got <= 0 || !v) return TBytes{};
        TBytes b(v, v + size);
        Px->free(Px, v);
        return b;
    }
    }
}

} // namespace

TEST_F(ParadoxPxlib, ReadsTheTablesWeWrite) {
    auto t = Make("ours.db", EveryType(), 1, 4);
    const auto rows = Rows();
    for (const TRow& r : rows) t->Insert(Row(*t, r.Values), r.Blobs);
    // The table is closed before its files are copied or opened by pxlib, so that pxlib sees the
    // finished files.
    t.reset();

    // pxlib 0.6.8 overruns its stack opening a blob file whose size is a whole number of 4 KB
    // blocks, which every complete .mb is; it reads a copy with one byte more.
    auto mb = Bytes(PathOf("ours.mb"));
    // Guards the workaround: the extra byte only helps while the real size is a multiple of 4096,
    // as when 8192 becomes 8193.
    ASSERT_EQ(mb.size() % 4096, 0u);
    mb.push_back(0);
    Save(PathOf("pxlib-view.mb"), mb);
    pxdoc_t* px = OpenWithPxlib(PathOf("ours.db"), PathOf("pxlib-view.mb"));
    ASSERT_NE(px, nullptr) << "pxlib refused the table";
    ASSERT_EQ(PX_get_num_records(px), 3);
    ASSERT_EQ(PX_get_num_fields(px), 17);
    EXPECT_EQ(px->px_head->px_primarykeyfields, 1);
    pxfield_t* fields = PX_get_fields(px);
    const TPxFields ours = EveryType();
    std::vector<char> data(static_cast<std::size_t>(PX_get_recordsize(px)));
    for (int r = 0; r < 3; ++r) {
        ASSERT_NE(PX_get_record(px, r, data.data()), nullptr);
        // Walks through the record field by field, using the lengths pxlib took from our header.
        // One wrong length would shift all the fields after it.
        char* at = data.data();
        for (int f = 0; f < 17; ++f) {
            SCOPED_TRACE("record " + std::to_string(r) + " field " + fields[f].px_fname);
            EXPECT_EQ(fields[f].px_fname, ours[static_cast<std::size_t>(f)].Name);
            EXPECT_EQ(fields[f].px_ftype, ours[static_cast<std::size_t>(f)].Type);
            const TValue got = ReadWithPxlib(px, fields[f], at);
            at += fields[f].px_flen;
            const TRow& row = rows[static_cast<std::size_t>(r)];
            if (PxIsBlob(ours[static_cast<std::size_t>(f)].Type)) {
                auto blob = std::find_if(row.Blobs.begin(), row.Blobs.end(),
                                         [f](const auto& b) { return b.first == unsigned(f); });
                EXPECT_EQ(got, TValue(blob == row.Blobs.end() ? TBytes{} : blob->second));
            } else if (f == 14) {
                // Rows leaves the counter null and Insert numbers the records from 1, so records
                // 0, 1 and 2 must hold 1, 2 and 3.
                EXPECT_EQ(got, TValue(std::int64_t{r + 1})) << "autoincrement";
            } else {
                // The second row lists only its key, so its remaining plain fields are expected to
                // be null.
                EXPECT_EQ(got, static_cast<std::size_t>(f) < row.Values.size()
                                   ? row.Values[static_cast<std::size_t>(f)]
                                   : TValue());
            }
        }
    }
    PX_close(px);
    PX_delete(px);

    // pxlib also takes our primary index.
    pxdoc_t* index = OpenWithPxlib(PathOf("ours.px"), "");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(PX_read_primary_index(index), 0);
    PX_close(index);
    PX_delete(index);
}

TEST_F(ParadoxPxlib, ReadsAKeyedTableAfterSplitsAndDeletes) {
    auto t = Make("split.db", {Field("ID", pftLong), Field("Name", pftAlpha, 100)}, 1, 1);
    std::vector<int> keys;
    // 37 has no factor in common with 500, so each key from 0 to 499 comes up exactly once but out
    // of order: 0, 37, 74 and so on to 481, then 18. Most inserts therefore land between existing
    // records, which is what splits blocks.
    for (int k = 0; k < 500; ++k) keys.push_back(k * 37 % 500);
    for (int k : keys) t->Insert(Row(*t, {TValue(k), TValue("n" + std::to_string(k))}), {});
    // Positions close up after each delete, so i * 3 hits what was row i * 4 at the start: 0, then
    // 4, then 8, up to 396. The gaps are spread over many blocks, and 400 records remain.
    for (int i = 0; i < 100; ++i) t->Delete(static_cast<std::uint32_t>(i * 3));
    std::vector<std::int64_t> ids;
    // The engine's own reading order, noted before closing, is the reference. pxlib must then find
    // the same keys in the same order by following the block chain itself.
    for (std::uint32_t i = 0; i < t->RecordCount(); ++i) ids.push_back(Cell(*t, i, 0).Get<std::int64_t>());
    t.reset();

    pxdoc_t* px = OpenWithPxlib(PathOf("split.db"), "");
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(PX_get_num_records(px), 400);
    std::vector<char> data(static_cast<std::size_t>(PX_get_recordsize(px)));
    for (int r = 0; r < 400; ++r) {
        ASSERT_NE(PX_get_record(px, r, data.data()), nullptr);
        long v = 0;
        // The key is the first field, so it starts at the beginning of the record and takes 4
        // bytes. A result of 1 means a value was present.
        ASSERT_EQ(PX_get_data_long(px, data.data(), 4, &v), 1);
        EXPECT_EQ(v, ids[static_cast<std::size_t>(r)]) << "record " << r;
    }
    PX_close(px);
    PX_delete(px);
    pxdoc_t* index = OpenWithPxlib(PathOf("split.px"), "");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(PX_read_primary_index(index), 0);
    PX_close(index);
    PX_delete(index);
}

TEST_F(ParadoxPxlib, WeReadTheTablesPxlibWrites) {
    const TPxFields ours = EveryType();
    std::vector<pxfield_t> fields(ours.size());
    pxdoc_t* px = PX_new();
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // pxlib takes over the names and frees them with the document, so they must come from its
        // allocator. The extra byte holds the terminating zero.
        fields[i].px_fname = static_cast<char*>(px->malloc(px, ours[i].Name.size() + 1, "name"));
        std::strcpy(fields[i].px_fname, ours[i].Name.c_str());
        // A plain cast is enough because our type codes and pxlib's are the same numbers.
        fields[i].px_ftype = static_cast<char>(ours[i].Type);
        // A BCD field always takes 17 bytes and keeps its decimals in px_fdc. Types declared
        // without a size stay at 0 here, which marks them for the loop below.
        fields[i].px_flen = static_cast<int>(ours[i].Type == pftBcd ? 17 : ours[i].Size ? ours[i].Size : 0);
        fields[i].px_fdc = static_cast<int>(ours[i].Decimals);
    }
    // Sizes of the fixed types as pxlib wants them.
    for (auto& f : fields)
        if (!f.px_flen)
            f.px_flen = f.px_ftype == pxfShort     ? 2
                        : f.px_ftype == pxfLogical ? 1
                        : (f.px_ftype == pxfCurrency || f.px_ftype == pxfNumber || f.px_ftype == pxfTimestamp)
                            ? 8
                            : 4;
    // The field array also passes to pxlib, so the vector's memory cannot be handed over. The copy
    // is shallow: both arrays point to the same names, but only pxlib frees them.
    pxfield_t* owned = static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t) * fields.size(), "fields"));
    std::memcpy(owned, fields.data(), sizeof(pxfield_t) * fields.size());
    // The table is created without a key, so records stay in the order they are put and can be
    // compared by position later.
    ASSERT_EQ(PX_create_file(px, owned, static_cast<int>(fields.size()), PathOf("theirs.db").c_str(),
                             pxfFileTypNonIndexDB),
              0);
    PX_set_blob_file(px, PathOf("theirs.mb").c_str());
    const auto rows = Rows();
    std::vector<char> data(static_cast<std::size_t>(PX_get_recordsize(px)));
    for (const TRow& row : rows) {
        // A field of zero bytes reads as null, so whatever is skipped below comes out null.
        // Clearing also removes the values of the previous row.
        std::fill(data.begin(), data.end(), 0);
        char* at = data.data();
        for (std::size_t f = 0; f < ours.size(); ++f) {
            const TValue v = f < row.Values.size() ? row.Values[f] : TValue();
            const int len = owned[f].px_flen;
            auto blob =
                std::find_if(row.Blobs.begin(), row.Blobs.end(), [f](const auto& b) { return b.first == f; });
            // Blobs are handled before the null test, because their place in Values is always null
            // and their bytes are in Blobs.
            if (PxIsBlob(ours[f].Type)) {
                // pxlib stores graphics without the 8 bytes it skips when reading them.
                if (blob != row.Blobs.end() && ours[f].Type != pftGraphic)
                    PX_put_data_blob(px, at, len,
                                     reinterpret_cast<char*>(const_cast<std::uint8_t*>(blob->second.data())),
                                     static_cast<int>(blob->second.size()));
            } else if (!v.IsNull()) {
                switch (ours[f].Type) {
                case pftAlpha:
                    // The const_cast is needed because pxlib's setters take plain char pointers.
                    PX_put_data_alpha(px, at, len, const_cast<char*>(v.Get<std::string>().c_str()));
                    break;
                case pftDate:
                    PX_put_data_long(px, at, len, v.Get<TDate>().Days);
                    break;
                case pftTime:
                    PX_put_data_long(px, at, len, v.Get<TTime>().Milliseconds);
                    break;
                case pftLong:
                    PX_put_data_long(px, at, len, static_cast<int>(v.Get<std::int64_t>()));
                    break;
                case pftShort:
                    PX_put_data_short(px, at, len, static_cast<short>(v.Get<std::int64_t>()));
                    break;
                case pftCurrency:
                case pftNumber:
                    PX_put_data_double(px, at, len, v.Get<double>());
                    break;
                case pftTimestamp:
                    PX_put_data_double(px, at, len, v.Get<TTimestamp>().Milliseconds);
                    break;
                case pftLogical:
                    PX_put_data_byte(px, at, len, v.Get<bool>() ? 1 : 0);
                    break;
                case pftBcd:
                    PX_put_data_bcd(px, at, owned[f].px_fdc, const_cast<char*>(v.Get<std::string>().c_str()));
                    break;
                case pftBytes:
                    PX_put_data_bytes(
                        px, at, len,
                        reinterpret_cast<char*>(const_cast<std::uint8_t*>(v.Get<TBytes>().data())));
                    break;
                // The counter would end up here, but it is null in every row and so never reaches
                // the switch.
                default:
                    break;
                }
            }
            // Advances for null and skipped fields too, otherwise the next value would be written
            // into the wrong field.
            at += len;
        }
        ASSERT_GE(PX_put_record(px, data.data()), 0);
    }
    PX_close(px);
    PX_delete(px);

    auto t = TPxTable::Open(Files(), PathOf("theirs.db"), true, false);
    ASSERT_EQ(t->RecordCount(), rows.size());
    std::vector<std::uint8_t> record(t->Header().RecordSize);
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
        t->ReadRecord(r, record.data());
        for (std::size_t f = 0; f < ours.size(); ++f) {
            SCOPED_TRACE("record " + std::to_string(r) + " field " + ours[f].Name);
            const TPxField& field = t->Fields()[f];
            EXPECT_EQ(field.Name, ours[f].Name);
            EXPECT_EQ(field.Type, ours[f].Type);
            // No graphic was written above, so there is nothing to compare beyond the name and
            // type.
            if (ours[f].Type == pftGraphic) continue;
            if (PxIsBlob(field.Type)) {
                auto blob = std::find_if(rows[r].Blobs.begin(), rows[r].Blobs.end(),
                                         [f](const auto& b) { return b.first == f; });
                EXPECT_EQ(t->ReadBlob(static_cast<unsigned>(f), record.data() + field.Offset),
                          blob == rows[r].Blobs.end() ? TBytes{} : blob->second);
                continue;
            }
            // Unlike in the table we write ourselves, the counter is expected to be null here,
            // because nothing was put into it.
            const TValue expected = f < rows[r].Values.size() ? rows[r].Values[f] : TValue();
            EXPECT_EQ(PxDecode(field, record.data() + field.Offset), expected);
        }
    }
    EXPECT_TRUE(t->Check().empty());
}

#else

// Uses the same suite name as the real tests, so a build without pxlib reports a skip and does not
// silently run nothing.
TEST(ParadoxPxlib, NeedsPxlib) {
    GTEST_SKIP() << "pxlib (pxlib-dev) is not installed";
}

#endif
