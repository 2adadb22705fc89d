// The C entry points of the engine over the work areas (jnv_api.h).
#include "plugins/jnv/jnv_api.h"

#include "plugins/jnv/filter_dialog.h"
#include "plugins/jnv/gauge.h"
#include "plugins/jnv/orders.h"
#include "plugins/jnv/table_creation.h"
#include "plugins/jnv/work_areas.h"

#include <algorithm>
#include <string>

using namespace engine;
using jnv::TWorkArea;
using jnv::TWorkAreas;

namespace {

constexpr int PropertyIsWorkArea = 65002;
constexpr int PropertyOrderCount = 3000;

// Success never clears it, so it keeps the text of the last recorded failure. Failed writes it
// from a result code; jn_SetFilter and jn_IndexOn store their own message.
std::string LastError;

// Records the failure of Code for jn_LastError; true when there was one.
bool Failed(DBIResult Code) {
    if (Code) LastError = ErrorMessage(Code);
    return Code != DBIERR_NONE;
}

// May be null, so callers test the result before using it.
TWorkArea* Current() {
    return TWorkAreas::Instance().CurrentArea();
}

// Turns a null pointer from a C caller into an empty string, since building a std::string from
// null is undefined.
std::string Text(const char* Value) {
    return Value ? std::string(Value) : std::string();
}

} // namespace

extern "C" {

int16_t jn_Select(int16_t WorkArea) {
    return int16_t(TWorkAreas::Instance().Select(WorkArea));
}

int32_t jn_WorkArea(const char* Alias) {
    // A null or empty alias asks for the number of the current area.
    if (!Alias || !*Alias) return TWorkAreas::Instance().Current();
    return TWorkAreas::Instance().Find(Alias);
}

int32_t jn_SysProp(int32_t Property, int32_t Value) {
    if (Property == PropertyIsWorkArea) return TWorkAreas::Instance().Area(Value) ? 1 : 0;
    if (Property == PropertyOrderCount) return Current() ? int32_t(jnv::Orders(*Current()).size()) : 0;
    return 0;
}

const char* jn_Alias(int32_t WorkArea) {
    // The static string owns the characters returned, so the pointer holds only until the next
    // call of this function. The other functions returning text from a static string work the same
    // way.
    static std::string Alias;
    const TWorkArea* Area = TWorkAreas::Instance().Area(WorkArea);
    Alias = Area ? Area->Alias : std::string();
    return Alias.c_str();
}

const char* jn_IndexKeyField(void) {
    static std::string Key;
    Key = Current() ? jnv::CurrentOrderKey(*Current()) : std::string();
    return Key.c_str();
}

int32_t jn_IndexFlip(void) {
    TWorkArea* Area = Current();
    if (!Area) return 0;
    // Only the flag changes here; the cursor does not move. jn_OrderPosGet and jn_OrderPosSet
    // mirror their fractions by it.
    Area->Flipped = !Area->Flipped;
    return 1;
}

int32_t jn_IndexFlipped(void) {
    return Current() && Current()->Flipped ? 1 : 0;
}

int16_t jn_IndexOrd(void) {
    return Current() ? int16_t(jnv::CurrentOrder(*Current())) : 0;
}

double jn_OrderPosGet(void) {
    const TWorkArea* Area = Current();
    double Fraction = 0;
    if (!Area || DbiGetFraction(Area->Cursor, Fraction)) return 0;
    // In a flipped area the position counts from the other end: a cursor fraction of 0.25 is
    // reported as 0.75.
    return Area->Flipped ? 1 - Fraction : Fraction;
}

void jn_OrderPosSet(double Fraction) {
    const TWorkArea* Area = Current();
    if (!Area) return;
    // Clamped before mirroring, so 1.2 becomes 1 and, when flipped, 0. The same mirroring as in
    // jn_OrderPosGet lets a position read there be set again here.
    Fraction = std::clamp(Fraction, 0.0, 1.0);
    Failed(DbiSetToFraction(Area->Cursor, Area->Flipped ? 1 - Fraction : Fraction));
}

int32_t jn_RecNo(void) {
    const TWorkArea* Area = Current();
    RECProps Props;
    // No record buffer is passed because only the properties are wanted. Failure, or no table,
    // answers 0.
    if (!Area || DbiGetRecord(Area->Cursor, dbiNOLOCK, nullptr, &Props)) return 0;
    return int32_t(Props.iPhyRecNum);
}

int32_t jn_RecCount(void) {
    const TWorkArea* Area = Current();
    std::uint32_t Count = 0;
    if (Area) DbiGetRecordCount(Area->Cursor, Count);
    return int32_t(Count);
}

void jn_Go(int32_t RecNo) {
    // A negative number becomes 0 before the cast; -1 would otherwise turn into record
    // 4,294,967,295.
    if (const TWorkArea* Area = Current()) DbiSetToRecordNo(Area->Cursor, std::uint32_t(std::max(RecNo, 0)));
}

int32_t jn_SetOrder(int16_t Order) {
    TWorkArea* Area = Current();
    if (!Area) return 0;
    // Read before the switch, which replaces it. It is answered even when the switch fails, and
    // the flip is reset only when the switch succeeds.
    const int Previous = jnv::CurrentOrder(*Area);
    if (!Failed(jnv::SwitchOrder(*Area, Order))) Area->Flipped = false;
    return Previous;
}

void jn_Close(void) {
    TWorkAreas::Instance().Close(TWorkAreas::Instance().Current());
}

// Starts a creation that jn_CreateField adds to and jn_CreateExec carries out. No handle passes
// between the calls, so they must come in that order.
int16_t jn_CreateNew(const char* FileName, const char* Alias, int32_t Kind, int16_t FieldCount) {
    return int16_t(jnv::BeginCreation(Text(FileName), Text(Alias), Kind, FieldCount));
}

void jn_CreateField(const char* Name, const char* Type, int32_t Size, int16_t Decimals) {
    jnv::AddField(Text(Name), Text(Type), Size, Decimals);
}

int32_t jn_CreateExec(void) {
    return jnv::ExecuteCreation() ? 1 : 0;
}

void jn_SetGaugeHook(uintptr_t Window) {
    jnv::SetGaugeWindow(Window);
}

int32_t jn_CopyStructureExtended(const char* FileName) {
    return jnv::CopyStructureExtended(Text(FileName)) ? 1 : 0;
}

void jn_SetStringType(int32_t) {}

const char* jn_FilterDlg(uintptr_t Parent, const char* Expression, const char* Caption,
                         int32_t HasIndexList) {
    static std::string Answer;
    Answer.clear();
    TWorkArea* Area = Current();
    if (!Area) return Answer.c_str();
    const std::optional<jnv::TFilterChoice> Choice =
        jnv::RunFilterDialog(*Area, Parent, Text(Expression), Text(Caption), HasIndexList != 0);
    // An empty answer stands for no table, a cancelled dialog or a refused filter alike, and also
    // for an accepted empty expression. The order chosen is applied whether or not the filter was
    // accepted.
    if (!Choice) return Answer.c_str();
    std::string Problem;
    if (Area->SetFilter(Choice->Expression, Problem)) Answer = Choice->Expression;
    if (Choice->Order >= 0 && Choice->Order != jnv::CurrentOrder(*Area))
        jnv::SwitchOrder(*Area, Choice->Order);
    return Answer.c_str();
}

int16_t jn_Use(const char* FileName, const char* Alias, int32_t Exclusive) {
    TWorkAreas& Areas = TWorkAreas::Instance();
    const int Number = Areas.LowestFree();
    // 0 means no free area, so it can also serve as the failure answer of this function. The new
    // area is selected only once its table is open.
    if (!Number) return 0;
    if (Failed(Areas.Open(Number, Text(FileName), Text(Alias), Exclusive != 0))) return 0;
    Areas.Select(Number);
    return int16_t(Number);
}

uint32_t jn_Cursor(int16_t WorkArea) {
    const TWorkArea* Area = TWorkAreas::Instance().Area(WorkArea);
    return Area ? Area->Cursor : 0;
}

int32_t jn_FilterAccepts(int16_t WorkArea, const uint8_t* Record) {
    const TWorkArea* Area = TWorkAreas::Instance().Area(WorkArea);
    // With no such area or no record there is nothing to test, and the answer is 1, as if no
    // filter were set.
    return !Area || !Record || Area->Accepts(Record) ? 1 : 0;
}

const char* jn_Filter(void) {
    static std::string Filter;
    Filter = Current() ? Current()->FilterText : std::string();
    return Filter.c_str();
}

int32_t jn_SetFilter(const char* Condition) {
    TWorkArea* Area = Current();
    if (!Area) return 0;
    std::string Problem;
    if (!Area->SetFilter(Text(Condition), Problem)) {
        // SetFilter reports a message, not a result code, so it is stored directly instead of
        // through Failed.
        LastError = Problem;
        return 0;
    }
    return 1;
}

int32_t jn_IndexOn(const char* Tag, const char* KeyExpression, int32_t Descending) {
    TWorkArea* Area = Current();
    if (!Area) return 0;
    // Lives until the function returns, and so spans the whole building of the order.
    jnv::TGaugeScope Gauge;
    std::string Problem;
    if (!jnv::AddOrder(*Area, Text(Tag), Text(KeyExpression), Descending != 0, Problem)) {
        LastError = Problem;
        return 0;
    }
    return 1;
}

int32_t jn_Pack(void) {
    TWorkArea* Area = Current();
    if (!Area) return 0;
    jnv::TGaugeScope Gauge;
    return Failed(jnv::Pack(*Area)) ? 0 : 1;
}

const char* jn_LastError(void) {
    // Points into LastError itself, so a later failure can change or invalidate the text.
    return LastError.c_str();
}

} // extern "C"
