/*
 * Resolves the table engine's entry points on first use and wraps each in a function that falls
 * back to a neutral value. A wrapper asks Entry for its pointer, Entry runs isJNVLoaded, and the
 * resolved table stays in file-level state for the rest of the process. Most engine calls work on
 * whichever work area is current, so the dataset routines first construct a TJNVWorkArea, which
 * selects the dataset's area and puts the former one back when it goes out of scope. Routines that
 * move the cursor also synchronise the dataset before and after.
 */
#include "vantic/foundation/jnv_binding.h"

#include "framework/core/class_impl.h"
#include "framework/core/dynlib.h"
#include "framework/core/strings.h"
#include "framework/dialogs/dialogs.h"
#include "framework/forms/application.h"

#include <array>

namespace vantic {

namespace {

using TSelect = std::int16_t (*)(std::int16_t);
using TWorkAreaOf = std::int32_t (*)(const char*);
using TSysProp = std::int32_t (*)(std::int32_t, std::int32_t);
using TAlias = const char* (*)(std::int32_t);
using TText = const char* (*)();
using TInteger = std::int32_t (*)();
using TShort = std::int16_t (*)();
using TFraction = double (*)();
using TSetFraction = void (*)(double);
using TGo = void (*)(std::int32_t);
using TSetOrder = std::int32_t (*)(std::int16_t);
using TProcedure = void (*)();
using TCreateNew = std::int16_t (*)(const char*, const char*, std::int32_t, std::int16_t);
using TCreateField = void (*)(const char*, const char*, std::int32_t, std::int16_t);
using TGaugeHook = void (*)(std::uintptr_t);
using TCopyStructure = std::int32_t (*)(const char*);
using TSetStringType = void (*)(std::int32_t);

// Indexes both EntryNames and Entries, so a new entry needs its name at the same position. A
// forgotten name at the end still compiles and leaves a null pointer in EntryNames.
enum TEntry : std::size_t {
    eSelect,
    eWorkArea,
    eSysProp,
    eAlias,
    eIndexKeyField,
    eIndexFlip,
    eIndexOrd,
    eOrderPosGet,
    eOrderPosSet,
    eRecNo,
    eRecCount,
    eGo,
    eSetOrder,
    eClose,
    eCreateNew,
    eCreateField,
    eCreateExec,
    eSetGaugeHook,
    eCopyStructureExtended,
    EntryCount
};

constexpr std::array<const char*, EntryCount> EntryNames = {
    "jn_Select",
    "jn_WorkArea",
    "jn_SysProp",
    "jn_Alias",
    "jn_IndexKeyField",
    "jn_IndexFlip",
    "jn_IndexOrd",
    "jn_OrderPosGet",
    "jn_OrderPosSet",
    "jn_RecNo",
    "jn_RecCount",
    "jn_Go",
    "jn_SetOrder",
    "jn_Close",
    "jn_CreateNew",
    "jn_CreateField",
    "jn_CreateExec",
    "jn_SetGaugeHook",
    "jn_CopyStructureExtended",
};

constexpr std::array<const char*, 2> ModuleNames = {"JNV3032", "JNV2532"};

// Set once and not cleared again, so the addresses in Entries are taken to stay valid from then
// on.
bool Loaded = false;
std::array<void*, EntryCount> Entries{};

void* FindEntry(const char* Name) {
    // The modules are tried in order for each name separately, so an entry missing from the first
    // can still come from the second.
    for (const char* Module : ModuleNames)
        if (void* Entry = fw::GetProcAddress(fw::GetModuleHandle(Module), Name)) return Entry;
    return nullptr;
}

// The entry point as its type; null while the engine is absent or when it lacks the entry.
template <class T> T Entry(TEntry Which) {
    // The cast is unchecked: T has to match the signature of the entry that Which names.
    return isJNVLoaded() ? reinterpret_cast<T>(Entries[Which]) : nullptr;
}

std::string Copied(const char* Text) {
    return Text ? std::string(Text) : std::string();
}

bool IsWorkAreaNumber(std::uintptr_t Handle) {
    // Zero, the handle used for a null dataset, is rejected, as is anything above 255.
    return Handle >= 1 && Handle <= 255;
}

bool IsOpenWorkArea(std::uintptr_t Handle) {
    // Without the engine xkSysProp answers 0, so no area counts as open.
    return xkSysProp(jnPropIsWorkArea, int(Handle)) != 0;
}

// The dataset in browse mode with the engine's cursor on its current record.
void ToCurrentRecord(fw::TBDEDataSet* DataSet) {
    DataSet->CheckBrowseMode();
    DataSet->UpdateCursorPos();
}

// The dataset shows the record the engine's cursor was moved to.
void ShowCursorRecord(fw::TBDEDataSet* DataSet) {
    DataSet->CursorPosChanged();
    DataSet->Resync({});
}

} // namespace

bool isJNVLoaded() {
    if (Loaded) return true;
    // This entry doubles as the probe for the engine: while it cannot be found, nothing is stored
    // and the next call looks again.
    auto SetStringType = reinterpret_cast<TSetStringType>(FindEntry("jn_SetStringType"));
    if (!SetStringType) return false;
    SetStringType(1);
    for (std::size_t I = 0; I < EntryCount; ++I) {
        Entries[I] = FindEntry(EntryNames[I]);
        // A missing entry is reported but does not stop the loop; its slot stays null and its
        // wrapper falls back to the neutral value.
        if (!Entries[I])
            fw::MessageBox(std::string("Could not find : ") + EntryNames[I], fw::Application()->Title(),
                           fw::MB_OK);
    }
    Loaded = true;
    return true;
}

std::int16_t xkSelect(std::int16_t WorkArea) {
    auto Call = Entry<TSelect>(eSelect);
    // The -1 matters to TJNVWorkArea, whose destructor restores only numbers above 0.
    return Call ? Call(WorkArea) : std::int16_t(-1);
}

int xkWorkArea(const char* Alias) {
    auto Call = Entry<TWorkAreaOf>(eWorkArea);
    return Call ? Call(Alias) : 0;
}

int xkSysProp(int Property, int Value) {
    auto Call = Entry<TSysProp>(eSysProp);
    return Call ? Call(Property, Value) : 0;
}

std::string xkAlias(int WorkArea) {
    auto Call = Entry<TAlias>(eAlias);
    return Call ? Copied(Call(WorkArea)) : std::string();
}

std::string xkIndexKeyField() {
    auto Call = Entry<TText>(eIndexKeyField);
    return Call ? Copied(Call()) : std::string();
}

int xkIndexFlip() {
    auto Call = Entry<TInteger>(eIndexFlip);
    return Call ? Call() : 1;
}

std::int16_t xkIndexOrd() {
    auto Call = Entry<TShort>(eIndexOrd);
    return Call ? Call() : std::int16_t(0);
}

double xkOrderPosGet() {
    auto Call = Entry<TFraction>(eOrderPosGet);
    return Call ? Call() : 0.0;
}

void xkOrderPosSet(double Fraction) {
    if (auto Call = Entry<TSetFraction>(eOrderPosSet)) Call(Fraction);
}

int xkRecNo() {
    auto Call = Entry<TInteger>(eRecNo);
    return Call ? Call() : 0;
}

int xkRecCount() {
    auto Call = Entry<TInteger>(eRecCount);
    return Call ? Call() : 0;
}

void xkGo(int RecNo) {
    if (auto Call = Entry<TGo>(eGo)) Call(RecNo);
}

int xkSetOrder(std::int16_t Order) {
    auto Call = Entry<TSetOrder>(eSetOrder);
    return Call ? Call(Order) : 0;
}

void xkClose() {
    if (auto Call = Entry<TProcedure>(eClose)) Call();
}

std::int16_t xkCreateNew(const std::string& FileName, const std::string& Alias, int Kind,
                         std::int16_t FieldCount) {
    auto Call = Entry<TCreateNew>(eCreateNew);
    // The engine receives pointers into the caller's strings, which hold no longer than those
    // strings do.
    return Call ? Call(FileName.c_str(), Alias.c_str(), Kind, FieldCount) : std::int16_t(0);
}

void xkCreateField(const std::string& Name, const std::string& Type, int Size, std::int16_t Decimals) {
    if (auto Call = Entry<TCreateField>(eCreateField)) Call(Name.c_str(), Type.c_str(), Size, Decimals);
}

bool xkCreateExec() {
    auto Call = Entry<TInteger>(eCreateExec);
    return Call && Call() != 0;
}

void xkSetGaugeHook(fw::HWND Window) {
    if (auto Call = Entry<TGaugeHook>(eSetGaugeHook)) Call(Window);
}

bool xkCopyStructureExtended(const std::string& FileName) {
    auto Call = Entry<TCopyStructure>(eCopyStructureExtended);
    return Call && Call(FileName.c_str()) != 0;
}

bool xkSetStringType() {
    // The engine's own string-type call is made inside isJNVLoaded, on the first successful probe.
    return isJNVLoaded();
}

// ---- TJNVWorkArea ------------------------------------------------------------------------------

TJNVWorkArea::TJNVWorkArea(fw::TBDEDataSet* DataSet) {
    isJNVLoaded();
    FHandle = DataSet ? DataSet->Handle() : 0;
    FNotEngine = !IsWorkAreaNumber(FHandle);
    // xkSelect answers the area that was current: with area 5 current and a handle of 3, area 3 is
    // selected and 5 is kept for the destructor.
    if (!FNotEngine && IsOpenWorkArea(FHandle)) FWorkArea = xkSelect(std::int16_t(FHandle));
    // Still -2 means nothing was selected. The current area is remembered all the same, so a later
    // SelectAgain or IndexFlip is undone too; a number of 256 or more becomes 0, which the
    // destructor skips.
    if (FWorkArea == -2) {
        const int Current = xkWorkArea();
        FWorkArea = Current >= 256 ? 0 : Current;
    }
}

TJNVWorkArea::~TJNVWorkArea() {
    // An empty alias means the remembered area no longer holds a table, so it is not selected
    // again.
    if (FWorkArea > 0 && !xkAlias(FWorkArea).empty()) xkSelect(std::int16_t(FWorkArea));
}

FW_IMPLEMENT_CLASS(TJNVWorkArea)

bool TJNVWorkArea::SelectAgain(std::uintptr_t Handle) {
    // FHandle and FWorkArea keep their values: the destructor still restores the area remembered
    // at construction, and IndexFlip still uses the first handle. A valid number that is not open
    // selects nothing yet answers true.
    FNotEngine = !IsWorkAreaNumber(Handle);
    if (FNotEngine) return false;
    if (IsOpenWorkArea(Handle)) xkSelect(std::int16_t(Handle));
    return true;
}

void TJNVWorkArea::IndexFlip() {
    // The flip acts on the current area, so the dataset's own has to be selected first; it stays
    // selected until another selection or the destructor.
    xkSelect(std::int16_t(FHandle));
    xkIndexFlip();
}

// ---- routines on a dataset ---------------------------------------------------------------------

int xkFindIndexForField(fw::TBDEDataSet* DataSet, const std::string& FieldName) {
    TJNVWorkArea Area(DataSet);
    // The key expression can be read only for the active order, so the search switches through the
    // orders and has to put this one back.
    const std::int16_t Remembered = xkIndexOrd();
    const std::string Wanted = fw::UpperCase(FieldName);
    int Found = 0;
    const int Count = xkSysProp(jnPropOrderCount, 0);
    for (int Order = 1; Order <= Count && !Found; ++Order) {
        xkSetOrder(std::int16_t(Order));
        // The whole expression has to match: for keys CITY, NAME and NAME, "name" gives 2, while a
        // key such as UPPER(NAME) is not a match for it.
        if (fw::UpperCase(xkIndexKeyField()) == Wanted) Found = Order;
    }
    xkSetOrder(Remembered);
    return Found;
}

void xkTableGo(fw::TBDEDataSet* DataSet, int RecNo) {
    // Area lives to the end of the routine, so the dataset is resynchronised while its work area
    // is still selected.
    TJNVWorkArea Area(DataSet);
    ToCurrentRecord(DataSet);
    xkGo(RecNo);
    ShowCursorRecord(DataSet);
}

void xkTableOrderPosSet(fw::TBDEDataSet* DataSet, double Fraction) {
    TJNVWorkArea Area(DataSet);
    ToCurrentRecord(DataSet);
    xkOrderPosSet(Fraction);
    ShowCursorRecord(DataSet);
}

bool xkTableCopyStructureExtended(fw::TBDEDataSet* DataSet, const std::string& FileName) {
    TJNVWorkArea Area(DataSet);
    return xkCopyStructureExtended(FileName);
}

} // namespace vantic
