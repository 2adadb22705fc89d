// TJnvTable: a table of the work-area engine libJNV3032.so, which the dataset loads by module name
// ("JNV3032") the first time one opens and keeps loaded for the process. DatabaseName is the
// table's directory and TableName its file; the table opens shared into the lowest free work area
// under the alias the file name gives, and its cursor handle is that work-area number.
#pragma once

#include "framework/data/work_area_table.h"

namespace jnv {

class TJnvTable : public fw::TWorkAreaTable {
    FW_CLASS(TJnvTable, fw::TWorkAreaTable)

public:
    explicit TJnvTable(fw::TComponent* AOwner);

    // Whether the engine library is loaded (or loads now); false when it cannot be found.
    static bool LoadEngine();

protected:
    ~TJnvTable() override = default;
    int OpenWorkArea(const fw::String& FileName, engine::hDBICur& Cursor) override;
    void CloseWorkArea(int WorkArea) override;
    bool WorkAreaFiltered(int WorkArea) const override;
    bool WorkAreaFlipped(int WorkArea) const override;
    bool WorkAreaAccepts(int WorkArea, const std::uint8_t* Record) const override;
};

} // namespace jnv
