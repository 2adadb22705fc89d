// The one error the Paradox layer raises: a damaged file, a value a field cannot hold, a broken
// rule of the table (duplicate key). The driver adapter turns it into the engine's result codes.
#pragma once

#include <stdexcept>
#include <string>

namespace engine::paradox {

enum TPxErrorKind : int {
    pxeCorrupt,       // the file contradicts its own structure
    pxeUnsupported,   // valid, but a form this layer does not handle (encryption, unknown type)
    pxeBlobCorrupt,   // a blob pointer that does not lead to its blob
    pxeBlobMissing,   // the table has blob fields pointing into a .mb that is not there
    pxeValue,         // a value that the field cannot store
    pxeKeyViolation,  // a keyed insert or modify would duplicate a key
    pxeReadOnly,      // a write on a table that may only be read
    pxeNeedExclusive, // a rewrite of a table that others may have open
    pxeNoRecord,      // a position past the last record
    pxeIo,            // the file system refused
    pxeAborted,       // a progress callback asked to stop
};

class EParadoxError : public std::runtime_error {
public:
    EParadoxError(TPxErrorKind Kind, const std::string& Message, int IoResult = 0)
        : std::runtime_error(Message), FKind(Kind), FIoResult(IoResult) {}
    TPxErrorKind Kind() const { return FKind; }
    int IoResult() const { return FIoResult; } // the file seam's result code for pxeIo

private:
    TPxErrorKind FKind;
    int FIoResult;
};

[[noreturn]] inline void PxFail(TPxErrorKind Kind, const std::string& Message, int IoResult = 0) {
    throw EParadoxError(Kind, Message, IoResult);
}

} // namespace engine::paradox
