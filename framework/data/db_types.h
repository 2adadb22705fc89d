// The dataset layer's vocabulary: dataset states, field types and kinds, the events a dataset sends
// to its data sources, and the option sets of filters, lookups, indexes and tables.
#pragma once

#include "framework/controls/control.h" // TAlignment, shared with the controls
#include "framework/core/properties.h"
#include "framework/core/set.h"
#include "framework/core/types.h"

namespace fw {

enum TDataSetState : Byte {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields, // computing the calculated fields of a record buffer
    dsUpdateNew,
    dsUpdateOld,
    dsFilter, // the filter is looking at a record
};
FW_ENUM_INFO(TDataSetState, "dsInactive", "dsBrowse", "dsEdit", "dsInsert", "dsSetKey", "dsCalcFields",
             "dsUpdateNew", "dsUpdateOld", "dsFilter")

inline bool InEditMode(TDataSetState State) {
    return State == dsEdit || State == dsInsert || State == dsSetKey;
}

enum TFieldType : Byte {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
};
FW_ENUM_INFO(TFieldType, "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat",
             "ftCurrency", "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc",
             "ftBlob", "ftMemo", "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary",
             "ftCursor")

inline bool IsBlobType(TFieldType Type) {
    return Type >= ftBlob && Type <= ftTypedBinary;
}

enum TFieldKind : Byte {
    fkData,
    fkCalculated,
    fkLookup,
};
FW_ENUM_INFO(TFieldKind, "fkData", "fkCalculated", "fkLookup")

// What a dataset tells its data sources; Info carries a field, a distance or nothing.
enum TDataEvent : Byte {
    deFieldChange,     // Info: the field
    deRecordChange,    // the whole current record changed (edit started, record re-read)
    deDataSetChange,   // the buffered records changed
    deDataSetScroll,   // Info: how far the buffer window moved
    deLayoutChange,    // fields or their display properties changed
    deUpdateRecord,    // controls: write pending edits into the record now
    deUpdateState,     // the dataset's state changed
    deCheckBrowseMode, // about to leave the record or the edit state
    deFocusControl,    // Info: a field whose control should take the focus
};

enum TFilterOption : Byte {
    foCaseInsensitive,
    foNoPartialCompare,
};
FW_ENUM_INFO(TFilterOption, "foCaseInsensitive", "foNoPartialCompare")
using TFilterOptions = TSet<TFilterOption>;

enum TLocateOption : Byte {
    loCaseInsensitive,
    loPartialKey,
};
FW_ENUM_INFO(TLocateOption, "loCaseInsensitive", "loPartialKey")
using TLocateOptions = TSet<TLocateOption>;

enum TUpdateMode : Byte {
    upWhereAll,
    upWhereChanged,
    upWhereKeyOnly,
};
FW_ENUM_INFO(TUpdateMode, "upWhereAll", "upWhereChanged", "upWhereKeyOnly")

enum TIndexOption : Byte {
    ixPrimary,
    ixUnique,
    ixDescending,
    ixCaseInsensitive,
    ixExpression,
};
FW_ENUM_INFO(TIndexOption, "ixPrimary", "ixUnique", "ixDescending", "ixCaseInsensitive", "ixExpression")
using TIndexOptions = TSet<TIndexOption>;

// Values above ttASCII are the work-area engine's table kinds (framework/data/work_area_table.h).
enum TTableType : Byte {
    ttDefault,
    ttParadox,
    ttDBase,
    ttASCII,
    ttClipper,
    ttFoxPro,
    ttKlonda,
};
FW_ENUM_INFO(TTableType, "ttDefault", "ttParadox", "ttDBase", "ttASCII", "ttClipper", "ttFoxPro", "ttKlonda")

enum TBlobStreamMode : Byte {
    bmRead,
    bmWrite,
    bmReadWrite,
};

enum TTransIsolation : Byte {
    tiDirtyRead,
    tiReadCommitted,
    tiRepeatableRead,
};
FW_ENUM_INFO(TTransIsolation, "tiDirtyRead", "tiReadCommitted", "tiRepeatableRead")

enum TTraceFlag : Byte {
    tfQPrepare,
    tfQExecute,
    tfError,
    tfStmt,
    tfConnect,
    tfTransact,
    tfBlob,
    tfMisc,
    tfVendor,
};
FW_ENUM_INFO(TTraceFlag, "tfQPrepare", "tfQExecute", "tfError", "tfStmt", "tfConnect", "tfTransact", "tfBlob",
             "tfMisc", "tfVendor")
using TTraceFlags = TSet<TTraceFlag>;

} // namespace fw
