// The dataset layer's vocabulary: dataset states, field types and kinds, the events a dataset sends
// to its data sources, and the option sets of filters, lookups, indexes and tables.
#pragma once

#include "framework/core/alignment.h"
#include "framework/core/properties.h"
#include "framework/core/set.h"
#include "framework/core/types.h"

namespace fw {

FW_ENUM(TDataSetState, Byte,
        {
            dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey,
            dsCalcFields, // computing the calculated fields of a record buffer
            dsUpdateNew, dsUpdateOld,
            dsFilter, // the filter is looking at a record
        })

inline bool InEditMode(TDataSetState State) {
    return State == dsEdit || State == dsInsert || State == dsSetKey;
}

FW_ENUM(TFieldType, Byte,
        {
            ftUnknown, ftString,  ftSmallint, ftInteger,    ftWord,     ftBoolean,     ftFloat,   ftCurrency,
            ftBCD,     ftDate,    ftTime,     ftDateTime,   ftBytes,    ftVarBytes,    ftAutoInc, ftBlob,
            ftMemo,    ftGraphic, ftFmtMemo,  ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor,
        })

inline bool IsBlobType(TFieldType Type) {
    return Type >= ftBlob && Type <= ftTypedBinary;
}

FW_ENUM(TFieldKind, Byte,
        {
            fkData,
            fkCalculated,
            fkLookup,
        })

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

FW_ENUM(TFilterOption, Byte,
        {
            foCaseInsensitive,
            foNoPartialCompare,
        })
using TFilterOptions = TSet<TFilterOption>;

FW_ENUM(TLocateOption, Byte,
        {
            loCaseInsensitive,
            loPartialKey,
        })
using TLocateOptions = TSet<TLocateOption>;

FW_ENUM(TUpdateMode, Byte,
        {
            upWhereAll,
            upWhereChanged,
            upWhereKeyOnly,
        })

FW_ENUM(TIndexOption, Byte,
        {
            ixPrimary,
            ixUnique,
            ixDescending,
            ixCaseInsensitive,
            ixExpression,
        })
using TIndexOptions = TSet<TIndexOption>;

// Values above ttASCII are the work-area engine's table kinds (framework/data/work_area_table.h).
FW_ENUM(TTableType, Byte,
        {
            ttDefault,
            ttParadox,
            ttDBase,
            ttASCII,
            ttClipper,
            ttFoxPro,
            ttKlonda,
        })

enum TBlobStreamMode : Byte {
    bmRead,
    bmWrite,
    bmReadWrite,
};

FW_ENUM(TTransIsolation, Byte,
        {
            tiDirtyRead,
            tiReadCommitted,
            tiRepeatableRead,
        })

FW_ENUM(TTraceFlag, Byte,
        {
            tfQPrepare,
            tfQExecute,
            tfError,
            tfStmt,
            tfConnect,
            tfTransact,
            tfBlob,
            tfMisc,
            tfVendor,
        })
using TTraceFlags = TSet<TTraceFlag>;

} // namespace fw
