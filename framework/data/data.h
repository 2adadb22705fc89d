// The dataset layer (framework/data): datasets over the engine's tables and local SQL, their
// fields, and the data sources and links through which every data-aware control reaches them.
// It is the only part of the framework that talks to the engine. It promises that a control sees
// records only through a link, that notifications follow the contract below whatever the dataset
// kind, and that a failing write leaves the record being edited as the user typed it.
//
// The data-link contract
// ----------------------
// Notifications (each link, in the order its data source holds them, then the source's events):
//   ActiveChanged     the link became active or inactive: the dataset opened or closed, the data
//                     source was enabled or disabled, or the link moved to another source (leaving
//                     one fires it once, joining the next fires it again).
//   EditingChanged    the dataset entered or left dsEdit/dsInsert/dsSetKey.
//   DataSetChanged    the buffered records changed as a whole: open, First, Last, Post, Cancel,
//                     Delete, Refresh, Resync, a new order, range or filter, Insert and Append.
//   DataSetScrolled(Distance)
//                     Next, Prior, MoveBy: the link's window moved Distance rows (0 when the
//                     current record only moved within it). By default it calls DataSetChanged.
//   RecordChanged(Field)
//                     a field of the current record was written (Field), or the whole record
//                     changed (null): Edit, ClearFields. The link that is writing the record
//                     (inside UpdateRecord) does not hear its own write.
//   LayoutChanged     fields or their display properties changed; by default DataSetChanged.
//   UpdateData        Post and CheckBrowseMode ask every link to write the control's pending
//                     edit (through UpdateRecord) before the record is written.
//   CheckBrowseMode   the dataset is about to leave the record or the edit state.
//   FocusControl(Field)
//                     a field asked for its control's focus; the link that takes it clears Field.
// Edit: Edit fires EditingChanged (state change), then RecordChanged(null), then returns.
// Insert fires EditingChanged, then DataSetChanged. Every move, edit, post and cancel first sends
// CheckBrowseMode. DisableControls silences every notification (UpdateData included, so controls
// write nothing) until the matching EnableControls, which then sends EditingChanged if the state
// changed meanwhile and one DataSetChanged (LayoutChanged when the layout changed).
//
// The buffer window: the dataset keeps BufferCount record buffers, the largest BufferCount of
// its links (at least 1). A link sees a window of its own BufferCount rows; its RecordCount is the
// number of them that hold records, its ActiveRecord the current record's row in it (always within
// 0 to RecordCount - 1 while the dataset has records). Setting ActiveRecord makes fields read that
// buffered row without moving the dataset or notifying anyone; the caller restores it.
//
// TFieldDataLink: Field is null while inactive or when no field has FieldName. OnDataChange fires
// on activation, on every record change and scroll, and for a write to its own field; Modified is
// cleared right after OnDataChange returns, so a write a control makes inside OnDataChange does not
// count as the user's change, while marking the link modified inside OnDataChange is undone.
// Edit answers true when the dataset is already editing, false when the dataset or field cannot be
// modified; when it starts an edit, OnEditingChange and then OnDataChange fire before it returns
// (on an empty dataset Edit inserts). Reset fires OnDataChange again. UpdateRecord calls
// OnUpdateData only when the link was marked modified.
//
// Headers: db_types.h (states, field types, options), db_errors.h, field.h and field_kinds.h,
// field_defs.h, dataset.h, data_link.h, blob_stream.h, bde_dataset.h, table.h, index_defs.h,
// query.h, session.h, filter_condition.h.
#pragma once

#include "framework/data/bde_dataset.h"
#include "framework/data/blob_stream.h"
#include "framework/data/data_link.h"
#include "framework/data/dataset.h"
#include "framework/data/db_errors.h"
#include "framework/data/db_types.h"
#include "framework/data/field.h"
#include "framework/data/field_defs.h"
#include "framework/data/field_kinds.h"
#include "framework/data/filter_condition.h"
#include "framework/data/index_defs.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
