// The description library of the about box: one description per component number (1 to 32, the
// about box's list of class names) and the sales and support text, each written into the caller's
// 256-byte buffer as a length byte followed by the text. Numbers outside the list get an empty text.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The position in this array is the component number less one, so entries must keep their order
// and a new one belongs at the end. Neighbouring literals join into one text, which is why each
// broken line ends in a space and each entry in a comma. A lost comma would merge two entries,
// shift the later ones down by one and leave the last element empty, which FitsBuffers rejects at
// compile time. The numbered comments are for readers; no code checks them against the texts.
constexpr std::array<std::string_view, 32> Descriptions = {
    // 1 TxkDBText
    "Three-dimensional text: a caption drawn raised, recessed or shadowed, at any angle, that can "
    "show a field of the current record. Users can move and resize it at run time and keep its place "
    "in an INI file.",
    // 2 TxkDBEdit
    "The data-aware single-line edit for one field of the current record, with the run-time move, "
    "resize and INI layout of the library's other components.",
    // 3 TxkDBCheckBox
    "A data-aware check box for logical fields, drawn entirely by the library, as a classic box or as "
    "a LED.",
    // 4 TxkDBListBox
    "A data-aware list box: the current record's field selects the matching line, and choosing a line "
    "writes its text to the field.",
    // 5 TxkDBComboBox
    "A data-aware combo box whose list offers the values a field may take; the chosen text is written "
    "to the field of the current record.",
    // 6 TxkDBMemo
    "A data-aware memo for memo and text fields, with scroll bars, word wrap and the run-time layout "
    "of the library; it loads and saves the whole memo of the current record.",
    // 7 TxkDBNavigator
    "A seventeen-button navigator: first, prior, next and last, page moves, insert, delete, edit, post, "
    "cancel and refresh, a bookmark toggle, the record edit dialog, pack, zap and record duplication.",
    // 8 TxkDBGrid
    "An enhanced data grid with typed columns (standard, check box, pick list, lookup, picture, memo), "
    "titles that sort by a click, a layout kept in INI files and a thumb that follows the record.",
    // 9 TxkDBRichEdit
    "A data-aware rich edit that shows and stores formatted text in a memo or binary field of the "
    "current record.",
    // 10 TxkDBKeyCombo
    "A combo box that lists the indexes of a table and switches the table to the order the user picks.",
    // 11 TxkDBLabelEdit
    "A data-aware edit with its own three-dimensional label, placed to the left of or above the edit, "
    "that names the field it shows.",
    // 12 TxkDBPanel
    "A panel that shows a field of the current record as its caption in any of nine positions, with "
    "bevels, and that users can move and resize at run time.",
    // 13 TxkDBSpinEdit
    "A data-aware spin edit for numeric fields: arrow buttons and keys step the value up and down "
    "between limits, repeating while held.",
    // 14 TxkDBSpinImage
    "A picture selector: it shows one picture out of a strip of equally wide pictures, chosen by the "
    "integer value of a field, and steps through the strip with spin buttons.",
    // 15 TxkDBLookupListBox
    "A data-aware list box that fills its lines from a second dataset and stores the key of the chosen "
    "line in the field of the current record.",
    // 16 TxkDBLookupComboBox
    "A data-aware combo box that looks its list up in a second dataset and stores the key of the chosen "
    "entry in the field of the current record.",
    // 17 TxkDBState
    "A read-only display of the dataset's state (browsing, editing, inserting, inactive) in words.",
    // 18 TxkDBRecordPos
    "A read-only display of the current record's number and the number of records of the dataset.",
    // 19 TxkDBStatusPanel
    "A status panel that holds a state display and a record position display side by side.",
    // 20 TxkDBCalendar
    "A data-aware month calendar for date fields: the day shown is the field's date, and picking a day "
    "writes it back; spin buttons change the month and the year.",
    // 21 TxkDBImageButton
    "A data button whose face is a stretched bitmap and whose caption is three-dimensional text; a "
    "click runs the action it is given on the dataset.",
    // 22 TxkDBRecordEdit
    "A record editor panel that builds one labelled edit for every field of the dataset, so a whole "
    "record can be viewed and edited without designing a form.",
    // 23 TxkDBEditDialog
    "A dialog component that shows the current record in a generated editor with a navigator and a "
    "status panel, as a modal window.",
    // 24 TxkCreateIndexDialog
    "A dialog component that builds an index on a table from chosen fields or an expression, showing "
    "its progress while the engine works.",
    // 25 TxkCreateTableDialog
    "A dialog component that lets the user define the fields of a new table and creates it as a dBASE "
    "or Paradox table, or through the extended table engine.",
    // 26 TxkDBButton
    "A data button drawn as a bevelled panel with a three-dimensional caption; a click runs the action "
    "it is given on the dataset.",
    // 27 TxkDBDebug
    "A session debugger that shows the sessions, databases, datasets, fields and indexes of a running "
    "application, with a navigator to step through the records.",
    // 28 TxkFilterDialog
    "A dialog component that builds a filter expression for a table of the extended table engine in "
    "the engine's own dialog and refreshes the table to show the matching records.",
    // 29 TxkDBProgressBar
    "A progress bar fed by the database engines' progress reports during long operations such as "
    "packing and index building, with an optional message and cancel.",
    // 30 TxkDBRadioGroup
    "A data-aware radio group: the button whose value matches the field is selected, and choosing a "
    "button writes its value to the field of the current record.",
    // 31 TxkDBMetaGrid
    "A composite of an enhanced grid, a navigator and a status panel, laid out together and bound to "
    "one data source.",
    // 32 TxkDBImage
    "A data-aware picture for graphic and binary fields that shows the image stored in the current "
    "record.",
};

// The three literals form one text under the same 255-byte limit as the descriptions, so
// lengthening it can stop the build.
constexpr std::string_view SupportText =
    "DB Vantic - Professional Database Components. For licences, upgrades and technical support, "
    "contact the DB Vantic team through the project's issue tracker, or see README.md and "
    "docs/architecture.md in the source distribution.";

// Evaluated by the compiler through the assertion below. The limit is 255 because the length is
// kept in a single byte and 1 + 255 bytes fill the buffer exactly; a text of 256 bytes would be
// recorded as length 0 and run one byte past the end. A description must also hold some text, so
// that an empty answer from ComponentDesc can only mean a number outside the list.
constexpr bool FitsBuffers() {
    for (std::string_view Text : Descriptions)
        if (Text.empty() || Text.size() > 255) return false;
    return SupportText.size() <= 255;
}
// Fill does no length check of its own and relies on this one. A text that is passed to Fill from
// anywhere but the two constants above has to be added to FitsBuffers as well.
static_assert(FitsBuffers(), "every text fits a length-prefixed 256-byte buffer");

// Writes the length byte and then the text, with no terminating zero; the bytes after the text
// keep what they held. A text of 5 bytes sets Buffer[0] to 5 and fills Buffer[1] to Buffer[5], so
// a reader must go by the length byte. The buffer's size is not passed in: the caller has to
// provide all 256 bytes.
void Fill(unsigned char* Buffer, std::string_view Text) {
    // A null buffer makes the call do nothing, and the caller gets no sign of it.
    if (!Buffer) return;
    // The cast loses nothing, as sizes stay within 0 to 255.
    Buffer[0] = static_cast<unsigned char>(Text.size());
    // An empty view made by default has a null data pointer, which memcpy must not be given even
    // for zero bytes. The length byte is already 0 by then, so the result is complete.
    if (!Text.empty()) std::memcpy(Buffer + 1, Text.data(), Text.size());
}

} // namespace

extern "C" {

// C linkage keeps the plain function name, so the name and the parameter types are the contract
// with callers.
void ComponentDesc(unsigned char* Buffer, std::int32_t Number) {
    // The range is tested on the signed number before the subtraction and the conversion, because
    // a negative value would turn into a huge index and the array's operator does no bounds check.
    // Number 1 reads element 0 and 32 reads element 31; 0, 33 or -1 take the empty view and store
    // just a zero length byte. The 32 here must change together with the array's size.
    Fill(Buffer, Number >= 1 && Number <= 32 ? Descriptions[std::size_t(Number - 1)] : std::string_view());
}

void SupportSales(unsigned char* Buffer) {
    Fill(Buffer, SupportText);
}

} // extern "C"
