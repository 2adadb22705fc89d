// The text form of a component stream: the tree a form file parses into, its parser and its
// printer. The reader and the writer work on this tree only, so the grammar lives in one place:
//
//   object Name: TClass            a component; "object TClass" when it has no name
//     Prop = value                 Prop may be a path into sub-objects: Font.Name
//     object Child: TChild ... end nested components
//   end
//
// Values: integers (decimal or $hex), floats, 'strings' with '' for a quote and #nn for any
// character, joined by + across lines, identifiers (True, clBtnFace, Form2.DataSource1), sets
// [a, b], value lists ( ... ), collections < item ... end ... > and binary data { hex }.
// Malformed text raises EParserError with the line and column of the fault.
#pragma once

#include "framework/core/types.h"

#include <string>
#include <vector>

namespace fw {

enum TFormValueKind : Byte {
    fvInteger,
    fvFloat,
    fvString,
    fvIdent,
    fvSet,
    fvList,
    fvCollection,
    fvBinary,
};

struct TFormProperty;

struct TFormItem {
    std::vector<TFormProperty> Properties;
    int Line = 0;
    int Column = 0;
};

struct TFormValue {
    TFormValueKind Kind = fvInteger;
    Int64 Integer = 0;
    double Float = 0;
    std::string Text;                 // string, identifier, or the bytes of binary data
    std::vector<std::string> Members; // set
    std::vector<TFormValue> Items;    // value list
    std::vector<TFormItem> CollectionItems;
    int Line = 0;
    int Column = 0;
};

struct TFormProperty {
    std::string Name;
    TFormValue Value;
    int Line = 0;
    int Column = 0;
};

struct TFormObject {
    std::string Name;
    std::string ClassName;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
    int Line = 0;
    int Column = 0;
};

// Parses one top-level object; only blanks may follow its "end".
TFormObject ParseFormText(const std::string& Text);
std::string PrintFormText(const TFormObject& Object);

// A float as the stream writes it: the shortest text that reads back to the same value, always
// with a fraction or exponent; INF, -INF and NAN for the values without digits.
std::string FloatToFormText(double Value);

} // namespace fw
