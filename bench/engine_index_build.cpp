// Building an index on the 20-character NAME column of a 1,000,000-record dBASE III table (10 fields,
// 146-byte records), beside SQLite's CREATE INDEX on the same rows, in one run:
//   BM_SqliteCreateIndex   CREATE INDEX on a file database holding the same ten columns
//   BM_IndexBuildFromScan  a scan through the dBASE driver feeding TIndexBuilder (the whole job)
//   BM_IndexBuildFromKeys  TIndexBuilder alone, over NAME values already in memory
//   BM_IndexBuildFromSharedPrefixKeys  the same over names that share long prefixes and repeat
//   BM_DbiAddIndex         DbiAddIndex on the table open exclusively, definitions file included
// The tables are written once into a temporary directory; the page cache is warm after the first
// iteration of each.
#include "engine/dbase/dbase.h"
#include "engine/dbi.h"
#include "engine/index/index.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::uint32_t Records = 1'000'000;

struct TColumnLayout {
    const char* Name;
    char Type;
    int Length, Decimals;
};
constexpr TColumnLayout Table[] = {
    {"NAME", 'C', 20, 0},  {"CITY", 'C', 20, 0}, {"STREET", 'C', 30, 0}, {"ZIP", 'C', 5, 0},
    {"PHONE", 'C', 15, 0}, {"BORN", 'D', 8, 0},  {"AMOUNT", 'N', 12, 2}, {"QTY", 'N', 6, 0},
    {"ACTIVE", 'L', 1, 0}, {"NOTE", 'C', 28, 0},
};
// One deletion byte plus the ten lengths of Table: 1 + 20 + 20 + 30 + 5 + 15 + 8 + 12 + 6 + 1 + 28
// = 146. WriteDbf puts this number in the header, so it must change with Table.
constexpr int RecordLength = 146;

// Deterministic text of uneven length, so that names share prefixes and vary in width.
struct TGenerator {
    std::uint64_t State = 0x9E3779B97F4A7C15u;
    // A 64-bit linear congruential step that returns its top 31 bits, because the low bits of such
    // a generator repeat in short cycles. The seed is fixed, so each run gets the same sequence.
    std::uint32_t Next() {
        State = State * 6364136223846793005u + 1442695040888963407u;
        return std::uint32_t(State >> 33);
    }
    // Takes one number for the length and then one for each letter. Word(5, 20) computes 5 +
    // Next() % 16, which gives 5 to 20 letters. Max must not be below Min; with Min 0 the word may
    // be empty.
    std::string Word(int Min, int Max) {
        std::string w(std::size_t(Min + int(Next() % std::uint32_t(Max - Min + 1))), ' ');
        for (char& c : w) c = char('A' + Next() % 26);
        return w;
    }
};

struct TRow {
    std::string Text[10];
};

TRow MakeRow(TGenerator& G, std::uint32_t I) {
    TRow r;
    r.Text[0] = G.Word(5, 20);
    r.Text[1] = G.Word(4, 20);
    r.Text[2] = G.Word(10, 30);
    r.Text[3] = std::to_string(10000 + I % 90000);
    char phone[32];
    std::snprintf(phone, sizeof phone, "+1 555 %07u", I % 9000000);
    r.Text[4] = phone;
    char date[16];
    // Days stop at 28, so each month and day pair is a real date. Row 0 gives 19300101.
    std::snprintf(date, sizeof date, "%04u%02u%02u", 1930 + I % 80, 1 + I % 12, 1 + I % 28);
    r.Text[5] = date;
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.2f", double(I % 100000) / 7.0);
    r.Text[6] = amount;
    r.Text[7] = std::to_string(I % 1000);
    r.Text[8] = std::string(1, I % 3 ? 'T' : 'F');
    r.Text[9] = G.Word(0, 28);
    return r;
}

struct TData {
    std::filesystem::path Dir;
    std::string Dbf;
    std::string Sqlite;
    std::vector<engine::TValue> Names;
};

// Writes a dBASE III file by hand: a 32-byte header, one 32-byte descriptor per column, the
// terminator, then fixed-length records. It does not go through the engine, so the table the
// engine reads does not depend on the engine's own writing.
void WriteDbf(const std::string& Path, const std::vector<TRow>& Rows) {
    std::FILE* f = std::fopen(Path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + Path);
    std::uint8_t header[32] = {0x03, 124, 12, 18};
    std::uint32_t count = std::uint32_t(Rows.size());
    // The count and the two lengths below are copied in the machine's own byte order, which agrees
    // with the format on a little-endian machine.
    std::memcpy(header + 4, &count, 4);
    // The header length is where the first record starts: 32 + 320 + 1 = 353, the last 1 being the
    // 0x0D written after the descriptors.
    std::uint16_t headerLength = 32 + 32 * 10 + 1, recordLength = RecordLength;
    std::memcpy(header + 8, &headerLength, 2);
    std::memcpy(header + 10, &recordLength, 2);
    header[29] = 0x03; // Windows ANSI
    std::fwrite(header, 1, 32, f);
    for (const TColumnLayout& s : Table) {
        // Zero filling ends the name, which has eleven bytes in the descriptor, and clears the
        // bytes not set below.
        std::uint8_t d[32] = {};
        std::memcpy(d, s.Name, std::strlen(s.Name));
        d[11] = std::uint8_t(s.Type);
        d[16] = std::uint8_t(s.Length);
        d[17] = std::uint8_t(s.Decimals);
        std::fwrite(d, 1, 32, f);
    }
    std::fputc(0x0D, f);
    std::string record;
    for (const TRow& r : Rows) {
        // The leading blank marks the record as not deleted.
        record.assign(1, ' ');
        for (int i = 0; i < 10; ++i) {
            // Cutting to the column width comes first: a longer text would make the unsigned
            // subtraction for the padding wrap around to a huge size.
            std::string text = r.Text[i].substr(0, std::size_t(Table[i].Length));
            std::string pad(std::size_t(Table[i].Length) - text.size(), ' ');
            // Numbers are right-aligned and everything else left-aligned. An AMOUNT of 14285.57
            // has eight characters, so four blanks go before it.
            record += Table[i].Type == 'N' ? pad + text : text + pad;
        }
        std::fwrite(record.data(), 1, record.size(), f);
    }
    std::fputc(0x1A, f);
    std::fclose(f);
}

// Runs SQL that returns no rows of interest and turns a failure into an exception. The message is
// copied first, because SQLite's buffer has to be released before the throw leaves the function.
void Exec(sqlite3* Db, const char* Sql) {
    char* error = nullptr;
    if (sqlite3_exec(Db, Sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// Stores the same rows in SQLite, every value bound as text. The column types then convert what
// looks like a number, so AMOUNT and QTY are stored as numbers while the T and F of ACTIVE stay
// text.
void WriteSqlite(const std::string& Path, const std::vector<TRow>& Rows) {
    std::filesystem::remove(Path);
    sqlite3* db = nullptr;
    sqlite3_open(Path.c_str(), &db);
    Exec(db,
         "CREATE TABLE t (NAME TEXT, CITY TEXT, STREET TEXT, ZIP TEXT, PHONE TEXT, BORN TEXT, AMOUNT REAL, "
         "QTY INTEGER, ACTIVE INTEGER, NOTE TEXT)");
    // One transaction around all the inserts; otherwise each would be committed to disk
    // separately.
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (const TRow& r : Rows) {
        // Parameters count from 1. SQLITE_STATIC makes SQLite keep the pointer without copying,
        // which holds here because Rows outlives each step.
        for (int i = 0; i < 10; ++i) sqlite3_bind_text(insert, i + 1, r.Text[i].c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// Builds both files and the key list on the first call and returns the same object afterwards. The
// benchmarks call it before their timing loops, so the million rows are not generated inside a
// measurement.
const TData& Data() {
    static const TData data = [] {
        TData d;
        // The process number keeps runs at the same time apart. TCleanup builds the same name
        // again, so the two expressions must stay alike.
        d.Dir = std::filesystem::temp_directory_path() / ("engine_index_build_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d.Dir);
        d.Dbf = (d.Dir / "PEOPLE.DBF").string();
        d.Sqlite = (d.Dir / "people.sqlite").string();
        TGenerator g;
        std::vector<TRow> rows;
        rows.reserve(Records);
        for (std::uint32_t i = 0; i < Records; ++i) rows.push_back(MakeRow(g, i));
        WriteDbf(d.Dbf, rows);
        WriteSqlite(d.Sqlite, rows);
        for (const TRow& r : rows) d.Names.emplace_back(r.Text[0]);
        return d;
    }();
    return data;
}

// Removes the directory when the program exits. It works the path out again instead of calling
// Data(), whose object is created later and therefore destroyed earlier, and which would otherwise
// be built just to be deleted. The error code overload keeps a failed removal from throwing out of
// a destructor.
struct TCleanup {
    ~TCleanup() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("engine_index_build_" + std::to_string(::getpid())),
                                    ignored);
    }
} Cleanup;

engine::index::TIndexDefinition NameIndex() {
    engine::index::TIndexDefinition d;
    d.TagName = "NAME";
    // Field numbers count from 1, so this is NAME, the first column of Table.
    d.KeyFields = {1};
    return d;
}

void BM_SqliteCreateIndex(benchmark::State& State) {
    sqlite3* db = nullptr;
    sqlite3_open(Data().Sqlite.c_str(), &db);
    Exec(db, "SELECT count(*) FROM t"); // warm the page cache
    for (auto _ : State) {
        Exec(db, "CREATE INDEX name_index ON t (NAME)");
        // The index must be dropped before the next iteration can create it under the same name;
        // the pause keeps that out of the result.
        State.PauseTiming();
        Exec(db, "DROP INDEX name_index");
        State.ResumeTiming();
    }
    sqlite3_close(db);
}

// Times reading and building together: each record is read into one buffer, and the builder takes
// its key from there through the reader.
void BM_IndexBuildFromScan(benchmark::State& State) {
    std::unique_ptr<engine::TTableDriver> table;
    if (engine::dbase::DBaseDriverKind().Open(engine::io::RealFileSystem(), Data().Dbf, {}, table))
        throw std::runtime_error("cannot open the dBASE table");
    const engine::TTableDesc& desc = table->Desc();
    std::unique_ptr<engine::index::TIndex> index;
    std::string message;
    engine::index::TIndex::Create(NameIndex(), desc.Fields, index, message);
    std::vector<std::uint8_t> buffer(desc.RecordBufferSize);
    // The reader is tied to this buffer's address, so the buffer must not be resized from here on.
    // Each ReadRecord replaces the bytes that the reader sees.
    engine::index::TFieldReader reader = engine::index::BufferReader(desc.Fields, buffer.data());
    for (auto _ : State) {
        engine::index::TIndexBuilder builder(*index);
        std::uint32_t count = table->RecordCount();
        builder.Reserve(count);
        for (std::uint32_t p = 0; p < count; ++p) {
            bool deleted = false;
            table->ReadRecord(p, buffer.data(), deleted);
            // The driver counts records from 0 and the index from 1, so position 0 is added as
            // record 1. Deleted records get no key but still use up their number.
            if (!deleted) builder.Add(reader, p + 1);
        }
        builder.Finish();
        benchmark::DoNotOptimize(index->Order().Size());
    }
}

// Times the builder without any file access. The index is defined over a single made-up field of
// width 20, like NAME, and its values come from the vector.
void BuildFromKeys(benchmark::State& State, const std::vector<engine::TValue>& names) {
    std::vector<engine::FLDDesc> fields(1);
    std::strcpy(fields[0].szName, "NAME");
    fields[0].iFldType = engine::fldZSTRING;
    fields[0].iUnits1 = 20;
    std::unique_ptr<engine::index::TIndex> index;
    std::string message;
    engine::index::TIndex::Create(NameIndex(), fields, index, message);
    std::size_t current = 0;
    // Ignores the field number, as there is only one field, and returns a copy of the value at
    // current. That copy is part of the measured time.
    engine::index::TFieldReader reader = [&](std::size_t) { return names[current]; };
    for (auto _ : State) {
        engine::index::TIndexBuilder builder(*index);
        builder.Reserve(names.size());
        // The loop must advance the captured variable itself; a counter of its own would leave the
        // reader on one name throughout.
        for (current = 0; current < names.size(); ++current) builder.Add(reader, current + 1);
        builder.Finish();
        benchmark::DoNotOptimize(index->Order().Size());
    }
}

void BM_IndexBuildFromKeys(benchmark::State& State) {
    BuildFromKeys(State, Data().Names);
}

// Names as people tables hold them: a few hundred long family names, each with a handful of given
// names, so that keys share their first ten to eighteen bytes and every one repeats.
const std::vector<engine::TValue>& SharedPrefixNames() {
    static const std::vector<engine::TValue> names = [] {
        TGenerator g;
        std::vector<std::string> families(300), givens(12);
        for (std::string& f : families) f = "VAN DER " + g.Word(6, 10);
        for (std::string& n : givens) n = g.Word(3, 6);
        std::vector<engine::TValue> result;
        result.reserve(Records);
        // At most 300 x 12 = 3600 different names fill the million records, about 278 uses each.
        // Full names run from 18 to 25 characters and are cut to 20, so a ten-letter family name
        // (8 + 10 + 1 = 19) leaves room for one letter of the given name.
        for (std::uint32_t i = 0; i < Records; ++i)
            result.emplace_back(
                (families[g.Next() % families.size()] + " " + givens[g.Next() % givens.size()])
                    .substr(0, 20));
        return result;
    }();
    return names;
}

void BM_IndexBuildFromSharedPrefixKeys(benchmark::State& State) {
    BuildFromKeys(State, SharedPrefixNames());
}

// Goes through the public API, so the time covers everything one DbiAddIndex call does on the open
// table.
void BM_DbiAddIndex(benchmark::State& State) {
    engine::hDBIDb db = 0;
    engine::hDBICur cursor = 0;
    engine::DbiInit(nullptr);
    std::string dir = Data().Dir.string();
    // A nonzero result means failure, and the table is opened only if the database was.
    if (engine::DbiOpenDatabase(dir.c_str(), nullptr, engine::dbiREADWRITE, engine::dbiOPENSHARED, db) ||
        engine::DbiOpenTable(db, "PEOPLE.DBF", nullptr, nullptr, nullptr, 0, engine::dbiREADWRITE,
                             engine::dbiOPENEXCL, cursor))
        throw std::runtime_error("cannot open the dBASE table through the API");
    engine::IDXDesc desc;
    std::strcpy(desc.szTagName, "NAME");
    desc.bMaintained = true;
    desc.iFldsInKey = 1;
    desc.aiKeyFld[0] = 1;
    for (auto _ : State) {
        if (engine::DbiAddIndex(db, cursor, nullptr, nullptr, desc, nullptr))
            throw std::runtime_error("DbiAddIndex failed");
        // The tag is deleted outside the timing so that the next iteration can add it again.
        State.PauseTiming();
        engine::DbiDeleteIndex(db, cursor, nullptr, nullptr, nullptr, "NAME", 0);
        State.ResumeTiming();
    }
    engine::DbiCloseCursor(cursor);
    engine::DbiCloseDatabase(db);
}

// The iteration count is fixed at three, so the library does not search for one by repeating these
// long builds.
BENCHMARK(BM_SqliteCreateIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IndexBuildFromScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IndexBuildFromKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IndexBuildFromSharedPrefixKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DbiAddIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
