/*
 * Default versions of bulk reading and salvage, built on the driver's own RecordCount and
 * ReadRecord, plus the damage check made before a rewrite. Both scans reuse one buffer, so a
 * visitor must copy what it wants to keep.
 */
#include "engine/driver.h"

namespace engine {

DBIResult TTableDriver::ReadRecords(const std::vector<bool>&, TRecordVisitor& Visitor) {
    std::vector<std::uint8_t> Buffer(Desc().RecordBufferSize);
    // The count is taken once: records added meanwhile are not visited, and a table that shrinks
    // ends the scan with ReadRecord's error.
    std::uint32_t Count = RecordCount();
    for (std::uint32_t Position = 0; Position < Count; ++Position) {
        bool Deleted = false;
        if (DBIResult Code = ReadRecord(Position, Buffer.data(), Deleted)) return Code;
        if (!Visitor.Record(Position, Buffer.data(), Deleted)) return DBIERR_USERABORT;
    }
    return DBIERR_NONE;
}

DBIResult CheckBeforeRewrite(TTableDriver& Table) {
    std::vector<std::string> Problems;
    if (DBIResult Code = Table.Check(Problems)) return Code;
    if (Problems.empty()) return DBIERR_NONE;
    return NoteFailure(DBIERR_FILECORRUPT, "the table is damaged, so it is not packed: " + Problems.front());
}

DBIResult TTableDriver::Salvage(TRecordVisitor& Visitor) {
    std::vector<std::uint8_t> Buffer(Desc().RecordBufferSize);
    std::uint32_t Count = RecordCount();
    for (std::uint32_t Position = 0; Position < Count; ++Position) {
        bool Deleted = false;
        // Any failed read is passed over, so success does not mean that every record was
        // delivered.
        if (ReadRecord(Position, Buffer.data(), Deleted)) continue;
        if (!Visitor.Record(Position, Buffer.data(), Deleted)) return DBIERR_USERABORT;
    }
    return DBIERR_NONE;
}

} // namespace engine
