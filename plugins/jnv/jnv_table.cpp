/*
 * Connects the dataset to the table engine through function pointers looked up by name at run
 * time. Engine() loads the library on first use and fills one shared table of entries, which
 * CheckedEngine() hands to the overrides or else raises a database error. The engine acts on a
 * current work area, so closing and the filter and direction queries go through In, which switches
 * to the wanted area and back again.
 */
#include "plugins/jnv/jnv_table.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/dynlib.h"
#include "framework/data/db_errors.h"
#include "plugins/jnv/jnv_api.h"

namespace jnv {

namespace {

// The entry points the dataset calls, resolved once the library is loaded.
struct TEngine {
    decltype(&jn_Use) Use = nullptr;
    decltype(&jn_Select) Select = nullptr;
    decltype(&jn_Close) Close = nullptr;
    decltype(&jn_Cursor) Cursor = nullptr;
    decltype(&jn_Filter) Filter = nullptr;
    decltype(&jn_IndexFlipped) IndexFlipped = nullptr;
    decltype(&jn_FilterAccepts) FilterAccepts = nullptr;
    decltype(&jn_LastError) LastError = nullptr;

    bool Complete() const {
        return Use && Select && Close && Cursor && Filter && IndexFlipped && FilterAccepts && LastError;
    }

    // Work run with the work area current, the one current before selected again afterwards.
    template <class F> auto In(int WorkArea, F Work) const {
        // With area 3 current and 5 wanted, Select(5) answers 3, Work runs, and Select(3) restores
        // it. A previous 0 or -1 is not selected again, since Select(0) would pick the lowest free
        // area.
        const int Previous = Select(std::int16_t(WorkArea));
        const auto Answer = Work();
        if (Previous > 0 && Previous != WorkArea) Select(std::int16_t(Previous));
        return Answer;
    }
};

template <class T> void Resolve(fw::HMODULE Module, const char* Name, T& Entry) {
    Entry = reinterpret_cast<T>(fw::GetProcAddress(Module, Name));
}

const TEngine* Engine() {
    static TEngine Loaded;
    // An incomplete table is not kept as a result: the next call tries the load again.
    if (Loaded.Complete()) return &Loaded;
    fw::HMODULE Module = fw::LoadLibrary("JNV3032");
    if (!Module) return nullptr;
    Resolve(Module, "jn_Use", Loaded.Use);
    Resolve(Module, "jn_Select", Loaded.Select);
    Resolve(Module, "jn_Close", Loaded.Close);
    Resolve(Module, "jn_Cursor", Loaded.Cursor);
    Resolve(Module, "jn_Filter", Loaded.Filter);
    Resolve(Module, "jn_IndexFlipped", Loaded.IndexFlipped);
    Resolve(Module, "jn_FilterAccepts", Loaded.FilterAccepts);
    Resolve(Module, "jn_LastError", Loaded.LastError);
    // The library stays loaded: the engine's own binding finds it among the loaded modules.
    return Loaded.Complete() ? &Loaded : nullptr;
}

const TEngine& CheckedEngine() {
    const TEngine* Found = Engine();
    if (!Found) fw::DatabaseError("The table engine " + fw::LibraryFileName("JNV3032") + " cannot be loaded");
    // Relies on DatabaseError not returning, as Found is null in that case.
    return *Found;
}

const bool Registered = (fw::RegisterClass(TJnvTable::StaticClass()), true);

} // namespace

TJnvTable::TJnvTable(fw::TComponent* AOwner) : fw::TWorkAreaTable(AOwner) {}

FW_IMPLEMENT_CLASS(TJnvTable)

bool TJnvTable::LoadEngine() {
    return Engine() != nullptr;
}

int TJnvTable::OpenWorkArea(const fw::String& FileName, engine::hDBICur& Cursor) {
    const TEngine& Jnv = CheckedEngine();
    const int WorkArea = Jnv.Use(FileName.c_str(), nullptr, Exclusive() ? 1 : 0);
    // Use answers 0 on failure, and the reason is read before another failing call can replace it.
    if (WorkArea < 1) fw::DatabaseError("Cannot open table " + FileName + ": " + Jnv.LastError());
    Cursor = Jnv.Cursor(std::int16_t(WorkArea));
    return WorkArea;
}

void TJnvTable::CloseWorkArea(int WorkArea) {
    const TEngine& Jnv = CheckedEngine();
    Jnv.In(WorkArea, [&Jnv] {
        Jnv.Close();
        // In stores what Work returns, so the lambda has to return something.
        return true;
    });
}

bool TJnvTable::WorkAreaFiltered(int WorkArea) const {
    const TEngine& Jnv = CheckedEngine();
    // Tested inside the lambda, while the area is current, so that a bool leaves and not the
    // engine's text pointer.
    return Jnv.In(WorkArea, [&Jnv] { return *Jnv.Filter() != '\0'; });
}

bool TJnvTable::WorkAreaFlipped(int WorkArea) const {
    const TEngine& Jnv = CheckedEngine();
    return Jnv.In(WorkArea, [&Jnv] { return Jnv.IndexFlipped() != 0; });
}

bool TJnvTable::WorkAreaAccepts(int WorkArea, const std::uint8_t* Record) const {
    // Takes the area number itself, so no switch through In is needed.
    return CheckedEngine().FilterAccepts(std::int16_t(WorkArea), Record) != 0;
}

} // namespace jnv
