/*
 * Answers the form's questions about field types and names by plain comparisons against fixed
 * lists, with no state that changes. The table kind picks the type list and the rule function:
 * Paradox has its own of both, while the other kinds share one rule function. A kind that is
 * neither Paradox nor dBASE gets the engine's list. Texts are compared exactly, so a type in
 * another letter case counts as unknown.
 */
#include "vantic/tables/field_rules.h"

#include <algorithm>

namespace vantic {

namespace {

const std::vector<std::string> ParadoxTypes = {
    "Alpha", "Number",    "Currency", "Short", "Long Integer", "BCD",      "Date",   "Time",  "TimeStamp",
    "Memo",  "Fmt. Memo", "Graphic",  "OLE",   "Logical",      "Auto Inc", "Binary", "Bytes",
};
const std::vector<std::string> DbaseTypes = {"Character", "Float", "Number", "Date",
                                             "Logical",   "Memo",  "OLE",    "Binary"};
const std::vector<std::string> EngineTypes = {"Character", "Date", "Logical", "Memo", "Number"};

constexpr fw::Char Backspace = 8;

bool Offers(const std::string& TableKind, const std::string& Type) {
    const auto& types = FieldTypesFor(TableKind);
    return std::find(types.begin(), types.end(), Type) != types.end();
}

// The types named here are all in the Paradox list, so only the last line has to look the type up:
// "Memo" comes out known with both boxes off, an unlisted text comes out unknown.
TxkTypeRule ParadoxRule(const std::string& Type) {
    if (Type == "Date") return {8, false, false, true};
    if (Type == "Logical") return {1, false, false, true};
    if (Type == "Alpha" || Type == "Number" || Type == "BCD" || Type == "Bytes")
        return {{}, true, false, true};
    return {{}, false, false, Offers(ParadoxKind, Type)};
}

// The lookup comes first because dBASE and the engine kinds share the lines below it. "Float"
// fixes the size at 20 for dBASE, but FoxPro does not offer it and gets the empty rule with Known
// false.
TxkTypeRule OtherRule(const std::string& TableKind, const std::string& Type) {
    const bool known = Offers(TableKind, Type);
    if (!known) return {};
    if (Type == "Date") return {8, false, false, true};
    if (Type == "Memo" || Type == "Binary") return {10, false, false, true};
    if (Type == "Logical") return {1, false, false, true};
    if (Type == "Float") return {20, false, false, true};
    if (Type == "Character") return {{}, true, false, true};
    if (Type == "Number") return {{}, true, true, true};
    return {{}, false, false, true};
}

} // namespace

const std::vector<std::string>& FieldTypesFor(const std::string& TableKind) {
    if (TableKind == ParadoxKind) return ParadoxTypes;
    if (TableKind == DbaseKind) return DbaseTypes;
    return EngineTypes;
}

TxkTypeRule TypeRuleFor(const std::string& TableKind, const std::string& Type) {
    return TableKind == ParadoxKind ? ParadoxRule(Type) : OtherRule(TableKind, Type);
}

TxkBounds SizeBoundsFor(const std::string& Type) {
    if (Type == "Number") return {1, 20};
    if (Type == "BCD") return {1, 32};
    if (Type == "Bytes") return {1, 255};
    return {1, 254};
}

TxkBounds DecimalsBoundsFor(int Size) {
    // Size 10 gives 0 to 8; size 1 would give -1 and is held at 0, so Max never falls below Min.
    return {0, std::max(0, Size - 2)};
}

fw::Char FilterNameKey(const std::string& TableKind, const std::string& Name, fw::Char Key) {
    if (TableKind == ParadoxKind) return Name.size() >= ParadoxNameLength && Key != Backspace ? 0 : Key;
    const bool allowed = Key == Backspace || (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z') ||
                         Key == '_' || (Key >= 'a' && Key <= 'z');
    if (!allowed) return 0;
    if (Name.size() >= OtherNameLength && Key != Backspace) return 0;
    // Shifts by the distance between the two alphabets: 'c' is 99 - 97 + 65 = 67, which is 'C'.
    return Key >= 'a' && Key <= 'z' ? fw::Char(Key - 'a' + 'A') : Key;
}

std::string SizeHint(TxkBounds Bounds) {
    return "Specify a field size from " + std::to_string(Bounds.Min) + " to " + std::to_string(Bounds.Max) +
           ".";
}

std::string NameHint(const std::string& TableKind) {
    if (TableKind == ParadoxKind) return "Enter a field name of 25 characters or less.";
    return "Enter a field name of 10 characters or less, beginning with a letter. Use only A-Z, 0-9, or _.";
}

} // namespace vantic
