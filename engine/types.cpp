/*
 * Turns result codes into fixed English texts and keeps, per thread, the last noted failure with
 * its reason. A failing call passes its code through NoteFailure; later the same thread asks
 * FailureMessage, which adds the reason to the code's text when the noted code matches. A note
 * lasts until the next one replaces it or ClearFailure empties it, so clear it before work whose
 * messages must not carry an older reason.
 */
#include "engine/types.h"

#include <cctype>
#include <cstdio>

namespace engine {

namespace {

struct TErrorText {
    DBIResult Code;
    const char* Text;
};

// ErrorMessage scans from the top and takes the first match, so the order is free, but a second
// entry for the same code would never be reached.
constexpr TErrorText ErrorTexts[] = {
    {DBIERR_NONE, "Operation succeeded."},
    {DBIERR_BOF, "At beginning of table."},
    {DBIERR_EOF, "At end of table."},
    {DBIERR_RECMOVED, "Record moved because key value changed."},
    {DBIERR_RECDELETED, "Record/Key deleted."},
    {DBIERR_NOCURRREC, "No current record."},
    {DBIERR_RECNOTFOUND, "Could not find record."},
    {DBIERR_ENDOFBLOB, "End of BLOB."},
    {DBIERR_OBJNOTFOUND, "Could not find object."},
    {DBIERR_BLOBFILEMISSING, "BLOB file is missing."},
    {DBIERR_HEADERCORRUPT, "Corrupt table/index header."},
    {DBIERR_FILECORRUPT, "Corrupt file - other than header."},
    {DBIERR_MEMOCORRUPT, "Corrupt memo/BLOB file."},
    {DBIERR_INDEXCORRUPT, "Corrupt index."},
    {DBIERR_READERR, "Read failure."},
    {DBIERR_WRITEERR, "Write failure."},
    {DBIERR_DIRNOACCESS, "Cannot access directory."},
    {DBIERR_FILEDELETEFAIL, "File delete operation failed."},
    {DBIERR_FILENOACCESS, "Cannot access file."},
    {DBIERR_NOMEMORY, "Insufficient memory for this operation."},
    {DBIERR_RECTOOBIG, "Record size is too big for table."},
    {DBIERR_TOOMANYFIELDS, "Too many fields in table."},
    {DBIERR_KEYVIOL, "Key violation."},
    {DBIERR_REQDERR, "Field value required."},
    {DBIERR_INVALIDPARAM, "Invalid parameter."},
    {DBIERR_INVALIDHNDL, "Invalid handle to the function."},
    {DBIERR_BLOBNOTOPENED, "BLOB not opened."},
    {DBIERR_OUTOFRANGE, "Value out of bounds."},
    {DBIERR_INVALIDFLDTYPE, "Invalid field type."},
    {DBIERR_INVALIDRECSTRUCT, "Invalid record structure."},
    {DBIERR_TABLEREADONLY, "Table is read only."},
    {DBIERR_PRODINDEXREADONLY,
     "Table has a production index (.MDX) that this engine does not maintain; it is open read-only."},
    {DBIERR_NOTSUPPORTED, "Capability not supported."},
    {DBIERR_NOSUCHTABLE, "Table does not exist."},
    {DBIERR_NOTINITIALIZED, "Engine not initialized."},
    {DBIERR_NOTINDEXED, "Table is not indexed."},
    {DBIERR_NEEDEXCLACCESS, "Table cannot be opened for exclusive use."},
    {DBIERR_TABLEEXISTS, "Table already exists."},
    {DBIERR_INVALIDFIELDNAME, "Invalid field name."},
    {DBIERR_UNKNOWNTBLTYPE, "Unknown table type."},
    {DBIERR_INDEXEXISTS, "Index already exists."},
    {DBIERR_UNKNOWNALIAS, "Unknown database."},
    {DBIERR_LOCKED, "Record locked by another user."},
    {DBIERR_FILELOCKED, "Table is busy."},
    {DBIERR_TABLEINUSE, "Table is open; exclusive access is not possible."},
    {DBIERR_USERABORT, "Operation aborted."},
    {DBIERR_SQLSYNTAX, "Invalid use of keyword or syntax error in SQL."},
    {DBIERR_SQLUNSUPPORTED, "SQL statement not supported."},
    {DBIERR_ACTIVETRAN, "A user transaction is already in progress."},
    {DBIERR_NOACTIVETRAN, "There is no active transaction."},
};

} // namespace

std::string ErrorMessage(DBIResult Code) {
    for (const TErrorText& Entry : ErrorTexts)
        if (Entry.Code == Code) return Entry.Text;
    // A 16-bit code prints as exactly four hex digits, so the text takes 21 characters plus the
    // NUL, as in "Unknown error 0x2999."
    char Text[40];
    std::snprintf(Text, sizeof Text, "Unknown error 0x%04X.", Code);
    return Text;
}

namespace {

struct TNotedFailure {
    DBIResult Code = DBIERR_NONE;
    std::string Reason;
};

// Each thread gets its own note, made on first use, so no lock is needed and one thread's reason
// can't appear in another's message.
TNotedFailure& Noted() {
    thread_local TNotedFailure Failure;
    return Failure;
}

} // namespace

// Replaces any earlier note, even one for a different code. Handing Code back lets a caller note
// the failure and return it in one statement.
DBIResult NoteFailure(DBIResult Code, std::string Reason) {
    Noted() = {Code, std::move(Reason)};
    return Code;
}

void ClearFailure() {
    Noted() = {};
}

std::string FailureMessage(DBIResult Code) {
    const TNotedFailure& Failure = Noted();
    std::string Text = ErrorMessage(Code);
    // An empty reason also stops here, which guarantees that Reason[0] and Reason.back() below
    // have a character to work on.
    if (Failure.Code != Code || Failure.Reason.empty()) return Text;
    std::string Reason = Failure.Reason;
    // The cast matters because toupper is undefined for negative char values, which UTF-8 bytes
    // can be. DBIERR_KEYVIOL with "duplicate in NAME" gives "Key violation. Duplicate in NAME."
    Reason[0] = char(std::toupper(static_cast<unsigned char>(Reason[0])));
    return Text + " " + Reason + (Reason.back() == '.' ? "" : ".");
}

} // namespace engine
