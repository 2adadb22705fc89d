// The extended engine's services the grid uses on a table of that engine: the table's position
// for the thumb, placing it at a thumb position, and ordering it by a clicked column. The grid
// reaches them through this one table of calls, which the engine binding fills when it is linked
// into the program (SetBrimexCalls); until then every call gives the engine-absent answer, as the
// binding's own wrappers do when the engine is not loaded.
#pragma once

#include "framework/data/data.h"

#include <functional>
#include <string>

namespace vantic {

// Where a table of the engine stands, read through a work area of the table.
struct TxkBrimexPosition {
    int IndexOrd = 0;    // the current order; 0 is the natural record order
    int RecNo = 0;       // the current record's number
    int RecCount = 0;    // the number of records
    double OrderPos = 0; // the record's place in the current order, 0 to 1
};

struct TxkBrimexCalls {
    // Whether the engine is loaded (isJNVLoaded).
    std::function<bool()> IsLoaded;
    // Selects the table's work area and reads its position; false when the table's handle is not
    // a work area of the engine.
    std::function<bool(fw::TDataSet* DataSet, TxkBrimexPosition& Position)> ReadPosition;
    // The number (from 1) of an order whose key is FieldName, 0 when none (xkFindIndexForField).
    std::function<int(fw::TDataSet* DataSet, const std::string& FieldName)> FindIndexForField;
    // Reverses the direction of the table's current order (through a work area, xkIndexFlip).
    std::function<void(fw::TDataSet* DataSet)> IndexFlip;
    // Moves the table to a record number (xkTableGo) or an order position (xkTableOrderPosSet).
    std::function<void(fw::TDataSet* DataSet, int RecNo)> TableGo;
    std::function<void(fw::TDataSet* DataSet, double Fraction)> TableOrderPosSet;
};

// The calls in force: the engine binding's, or the engine-absent answers.
const TxkBrimexCalls& BrimexCalls();
// Replaces the calls; a call left empty keeps its engine-absent answer.
void SetBrimexCalls(const TxkBrimexCalls& Calls);

} // namespace vantic
