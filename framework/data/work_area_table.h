// TWorkAreaTable: a table shown through a work area of an extended table engine, an engine loaded
// at run time that keeps its open tables in numbered work areas (1 to 255) under aliases. The
// engine gives each work area an engine cursor (engine/dbi.h), from which the records come as for
// every table; Handle is the work-area number, which is what callers hand to that engine. A
// filter the engine keeps on the work area applies to the records shown, whatever Filtered says,
// and an order the engine runs backwards shows backwards (through a view, built on open and on
// Refresh).
//
// A kind fills in how its engine opens, closes, filters and flips a work area; TableType is one of
// the kinds above ttASCII.
#pragma once

#include "framework/data/table.h"

namespace fw {

class TWorkAreaTable : public TTable {
    FW_CLASS(TWorkAreaTable, TTable)

public:
    explicit TWorkAreaTable(TComponent* AOwner);

    // The work area while open; 0 while closed.
    engine::hDBICur Handle() const override { return FWorkArea; }
    // Record numbers count in natural order without the work area's filter.
    bool IsSequenced() override;

protected:
    // Opens the table file into a work area: its number, and the engine cursor it shows.
    virtual int OpenWorkArea(const String& FileName, engine::hDBICur& Cursor) = 0;
    virtual void CloseWorkArea(int WorkArea) = 0;
    virtual bool WorkAreaFiltered(int WorkArea) const { return false; }
    virtual bool WorkAreaFlipped(int WorkArea) const { return false; }
    virtual bool WorkAreaAccepts(int WorkArea, const std::uint8_t* Record) const { return true; }

    engine::hDBICur OpenCursor() override;
    void ReleaseCursor(engine::hDBICur Cursor) override;
    bool CursorAccepts(const TRecordBuffer& Buffer) const override;
    bool UsesView() const override;
    void BuildView(std::vector<TBookmark>& View) override;

private:
    int FWorkArea = 0;
};

} // namespace fw
