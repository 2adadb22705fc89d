// The rules that make a row of the create-table form a field definition: the field types each
// table kind offers, the size a type fixes or lets the user choose (and within which bounds), the
// decimals bound, and which typed characters a field name takes. The table kind is the text of
// the form's table-type list; the rules only tell "Paradox" and "dBASE" from every other kind.
#pragma once

#include "framework/core/types.h"

#include <optional>
#include <string>
#include <vector>

namespace vantic {

inline const std::string ParadoxKind = "Paradox";
inline const std::string DbaseKind = "dBASE";

// The field types of a kind, in the order the form adds them.
const std::vector<std::string>& FieldTypesFor(const std::string& TableKind);

// What a type does to the size and decimals boxes.
struct TxkTypeRule {
    std::optional<int> FixedSize; // the size the type sets, when it sets one
    bool SizeEnabled = false;
    bool DecimalsEnabled = false;
    bool Known = false; // the kind offers the type
};
TxkTypeRule TypeRuleFor(const std::string& TableKind, const std::string& Type);

struct TxkBounds {
    int Min;
    int Max;
};
// The sizes a type allows: 1 to 20 for "Number", 1 to 32 for "BCD", 1 to 255 for "Bytes", 1 to
// 254 for every other type.
TxkBounds SizeBoundsFor(const std::string& Type);
// Decimals from 0 to the size less two, never below 0.
TxkBounds DecimalsBoundsFor(int Size);

inline constexpr std::size_t ParadoxNameLength = 25;
inline constexpr std::size_t OtherNameLength = 10;
// A character typed into a field name that already holds Name: #0 when it is refused, the
// character as the name takes it otherwise (lower-case letters upper-cased outside Paradox).
// Return is the form's business and not handled here.
fw::Char FilterNameKey(const std::string& TableKind, const std::string& Name, fw::Char Key);

// The hints the rows show.
std::string SizeHint(TxkBounds Bounds);
std::string NameHint(const std::string& TableKind);
inline const std::string DecimalsHint = "Specify the number of digits after the decimal point. This value "
                                        "must be from 0 to the field length minus two.";
inline const std::string TypeHint = "Select a field type from the drop down list.";

} // namespace vantic
