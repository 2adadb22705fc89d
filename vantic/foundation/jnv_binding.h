// The binding to the extended table engine: a library of that engine's (module "JNV3032", else
// "JNV2532") that something else already loaded into the process; the binding only looks it up,
// never loads it. isJNVLoaded resolves the entry points once; until it finds the engine every
// wrapper answers its neutral value without calling anything, and an entry point the engine lacks
// answers the same. Texts the engine answers are copied at once (a null one reads as empty).
//
// A dataset of the engine has its work-area number (1 to 255) as cursor handle; TJNVWorkArea
// makes it the engine's current work area for one operation and restores the previous one.
#pragma once

#include "framework/controls/create_params.h"
#include "framework/core/object.h"
#include "framework/data/data.h"

#include <string>

namespace vantic {

// True once the engine's entry points are resolved. The first successful probe reports every
// entry point that neither module exports with a box "Could not find : " + its name; a failed
// probe is not remembered, so the next call probes again.
bool isJNVLoaded();

// The wrappers, in the engine's terms (plugins/jnv/jnv_api.h); a comment gives what one answers
// without the engine.
std::int16_t xkSelect(std::int16_t WorkArea); // the work area that was current; -1
int xkWorkArea(const char* Alias = nullptr);  // null: the current work area; 0
int xkSysProp(int Property, int Value);       // 0
std::string xkAlias(int WorkArea);            // ""
std::string xkIndexKeyField();                // ""
int xkIndexFlip();                            // 1
std::int16_t xkIndexOrd();                    // 0 (natural order)
double xkOrderPosGet();                       // 0
void xkOrderPosSet(double Fraction);
int xkRecNo();    // 0
int xkRecCount(); // 0
void xkGo(int RecNo);
int xkSetOrder(std::int16_t Order); // 0
void xkClose();
std::int16_t xkCreateNew(const std::string& FileName, const std::string& Alias, int Kind,
                         std::int16_t FieldCount); // 0; 0 or less is a failure
void xkCreateField(const std::string& Name, const std::string& Type, int Size, std::int16_t Decimals);
bool xkCreateExec(); // false
void xkSetGaugeHook(fw::HWND Window);
bool xkCopyStructureExtended(const std::string& FileName); // false
bool xkSetStringType();                                    // isJNVLoaded

// Engine properties for xkSysProp.
inline constexpr int jnPropIsWorkArea = 65002; // with a number: non-zero when it is an open work area
inline constexpr int jnPropOrderCount = 3000;  // with 0: the orders of the current work area

class TJNVWorkArea : public fw::TObject {
    FW_CLASS(TJNVWorkArea, fw::TObject)

public:
    // Selects the dataset's work area when it is one the engine has open.
    explicit TJNVWorkArea(fw::TBDEDataSet* DataSet);
    // Selects the work area that was current before, when it still holds a table.
    ~TJNVWorkArea() override;
    TJNVWorkArea(const TJNVWorkArea&) = delete;
    TJNVWorkArea& operator=(const TJNVWorkArea&) = delete;

    bool NotEngine() const { return FNotEngine; }
    int WorkArea() const { return FWorkArea; }
    std::uintptr_t Handle() const { return FHandle; }

    // Selects Handle when it is an open work area; false when it is no work-area number.
    bool SelectAgain(std::uintptr_t Handle);
    // Selects the dataset's work area and runs its current order the other way.
    void IndexFlip();

private:
    bool FNotEngine = true;
    int FWorkArea = -2;
    std::uintptr_t FHandle = 0;
};

// The first order (1 up) whose key expression is FieldName, without regard to case; 0 when none.
// The table stays on the order it had.
int xkFindIndexForField(fw::TBDEDataSet* DataSet, const std::string& FieldName);
// Goes to the record with that physical number and shows it.
void xkTableGo(fw::TBDEDataSet* DataSet, int RecNo);
// Goes to that place (0 to 1) of the current order and shows it.
void xkTableOrderPosSet(fw::TBDEDataSet* DataSet, double Fraction);
bool xkTableCopyStructureExtended(fw::TBDEDataSet* DataSet, const std::string& FileName);

} // namespace vantic
