// The entry points of libJNV3032.so, the work-area table engine. Programs find them by name in the
// loaded module; this header gives their C types. Entries that act on "the current table" use the
// current work area; where there is none they do nothing and answer 0 (or an empty text). Texts
// answered stay valid until the next call of the same entry.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Makes the work area current (0: the lowest free one); answers the one that was, or -1 when the
// number is outside 0..255.
int16_t jn_Select(int16_t WorkArea);
// The work area whose table has this alias (any case), 0 when none; null or "": the current one.
int32_t jn_WorkArea(const char* Alias);
// 65002: 1 when Value is an open work area; 3000: the current table's order count. Others: 0.
int32_t jn_SysProp(int32_t Property, int32_t Value);
// The alias of the table in the work area; "" when it holds none.
const char* jn_Alias(int32_t WorkArea);
// The key expression of the current order; "" in natural order.
const char* jn_IndexKeyField(void);
// Runs the current order the other way; 1, or 0 without a table.
int32_t jn_IndexFlip(void);
// 1 while the current order runs the other way. (Beyond the classic set.)
int32_t jn_IndexFlipped(void);
// The current order's number; 0 for natural record order.
int16_t jn_IndexOrd(void);
// Where the current record stands in the current order, 0 (first) to 1 (last).
double jn_OrderPosGet(void);
// Goes to the record nearest that place of the current order (clamped to 0..1).
void jn_OrderPosSet(double Fraction);
// The current record's physical number; 0 when there is none.
int32_t jn_RecNo(void);
// The records of the current order: in natural order every record of the table, deleted ones
// included.
int32_t jn_RecCount(void);
void jn_Go(int32_t RecNo);
// Makes order Order current (0: natural order), staying on the record; answers the order that was
// current, leaving it so when Order is not one of the table's.
int32_t jn_SetOrder(int16_t Order);
void jn_Close(void);

// Kinds: -1 Clipper, 0 dBASE, 1 FoxPro, 2 Klonda. Answers the work area the table will open in
// (now current), or 0 when refused.
int16_t jn_CreateNew(const char* FileName, const char* Alias, int32_t Kind, int16_t FieldCount);
// Type letters: C, N, D, L, M for every kind; F, G for FoxPro, F, B, G for dBASE and Klonda.
void jn_CreateField(const char* Name, const char* Type, int32_t Size, int16_t Decimals);
// Writes the table and opens it; non-zero on success. Nothing is left behind on failure.
int32_t jn_CreateExec(void);
// Long calls post their progress to the window as key-down messages whose key code is the
// negated percentage; 0 stops the reports.
void jn_SetGaugeHook(uintptr_t Window);
// Non-zero on success.
int32_t jn_CopyStructureExtended(const char* FileName);
// Accepted for compatibility: texts are UTF-8 whatever the mode.
void jn_SetStringType(int32_t Mode);
// A modal dialog that builds a filter for the current table from Expression. OK answers the
// expression and makes it the table's filter; Cancel answers "" and changes nothing.
const char* jn_FilterDlg(uintptr_t Parent, const char* Expression, const char* Caption, int32_t HasIndexList);

// Beyond the classic set, for the dataset that shows a work area's table.
// Opens a table into the lowest free work area, which becomes current; its number, or 0.
int16_t jn_Use(const char* FileName, const char* Alias, int32_t Exclusive);
// The engine cursor (engine/dbi.h) of the work area's table; 0 when it holds none.
uint32_t jn_Cursor(int16_t WorkArea);
// Whether the record (a buffer of that cursor's layout) passes the work area's filter.
int32_t jn_FilterAccepts(int16_t WorkArea, const uint8_t* Record);
// The current table's filter; "" when it has none. Setting "" removes it; a bad condition answers
// 0 and leaves the filter as it was (jn_LastError says why).
const char* jn_Filter(void);
int32_t jn_SetFilter(const char* Condition);
// Adds an order on the current table with a key expression, and makes it current; non-zero on
// success. Reports progress.
int32_t jn_IndexOn(const char* Tag, const char* KeyExpression, int32_t Descending);
// Removes the deleted records of the current table (opened exclusively); non-zero on success.
int32_t jn_Pack(void);
// Why the last call that failed did.
const char* jn_LastError(void);

#ifdef __cplusplus
}
#endif
