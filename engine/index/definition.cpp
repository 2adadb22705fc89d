/*
 * Converts index definitions between the API's fixed-size IDXDesc, the in-memory TIndexDefinition
 * and a text file kept beside the table. Saving formats the whole list and replaces the file;
 * loading reads it back and refuses it entirely if one line is malformed. Each definition is one
 * line of six tab-separated parts: name, tag, flag letters, key field numbers, expression and
 * condition. Free text is escaped on the way out, which lets the parser split on newlines and tabs
 * first and unescape afterwards.
 */
#include "engine/index/definition.h"

#include "engine/value.h"

#include <algorithm>
#include <cstring>

namespace engine::index {

namespace {

// Has to match a file's first line exactly; changing it makes existing files fail with
// DBIERR_INDEXCORRUPT.
constexpr std::string_view Header = "ORDERS 1";

// Text longer than N - 1 bytes is cut without an error, and the result always ends in a NUL.
template <std::size_t N> void CopyText(char (&To)[N], const std::string& From) {
    std::size_t n = std::min(From.size(), N - 1);
    std::memcpy(To, From.data(), n);
    To[n] = '\0';
}

// The bounded length keeps the read inside the array even when the text fills it without a NUL.
template <std::size_t N> std::string TextOf(const char (&From)[N]) {
    return std::string(From, strnlen(From, N));
}

// Fields are separated by tabs and records by newlines, so those and the backslash are escaped.
void AppendEscaped(std::string& Out, std::string_view Text) {
    for (char c : Text) {
        if (c == '\\')
            Out += "\\\\";
        else if (c == '\t')
            Out += "\\t";
        else if (c == '\n')
            Out += "\\n";
        else if (c == '\r')
            Out += "\\r";
        else
            Out += c;
    }
}

// Fails on a lone backslash at the end or an unknown escape; Out then holds the part decoded so
// far.
bool Unescape(std::string_view Text, std::string& Out) {
    Out.clear();
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\\') {
            Out += Text[i];
            continue;
        }
        if (++i == Text.size()) return false;
        switch (Text[i]) {
        case '\\':
            Out += '\\';
            break;
        case 't':
            Out += '\t';
            break;
        case 'n':
            Out += '\n';
            break;
        case 'r':
            Out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

// Always returns at least one part, and a trailing separator yields an empty last one: "2,1" gives
// "2" and "1", "2," gives "2" and "". The parts point into Text, which must outlive them.
std::vector<std::string_view> Split(std::string_view Text, char Separator) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t at = Text.find(Separator);
        parts.push_back(Text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        Text.remove_prefix(at + 1);
    }
}

struct TFlag {
    char Letter;
    bool TIndexDefinition::*Member;
};
// FormatDefinitions writes letters in this order, while ParseLine accepts them in any. The letters
// are stored in files, so an existing one cannot change its meaning.
constexpr TFlag Flags[] = {
    {'P', &TIndexDefinition::Primary},         {'U', &TIndexDefinition::Unique},
    {'D', &TIndexDefinition::Descending},      {'M', &TIndexDefinition::Maintained},
    {'S', &TIndexDefinition::Subset},          {'X', &TIndexDefinition::Expression},
    {'C', &TIndexDefinition::CaseInsensitive},
};

// D must be freshly constructed, since flags are only ever switched on and key fields appended.
bool ParseLine(std::string_view Line, TIndexDefinition& D) {
    std::vector<std::string_view> parts = Split(Line, '\t');
    if (parts.size() != 6) return false;
    if (!Unescape(parts[0], D.Name) || !Unescape(parts[1], D.TagName) ||
        !Unescape(parts[4], D.KeyExpression) || !Unescape(parts[5], D.KeyCondition))
        return false;
    for (char c : parts[2]) {
        auto flag =
            std::find_if(std::begin(Flags), std::end(Flags), [&](const TFlag& f) { return f.Letter == c; });
        if (flag == std::end(Flags)) return false;
        D.*(flag->Member) = true;
    }
    // No key fields is valid, as for an expression index. Without this return, Split would hand
    // the loop one empty number and the line would be refused.
    if (parts[3].empty()) return true;
    for (std::string_view number : Split(parts[3], ',')) {
        unsigned value = 0;
        // Five digits keep the value at 99999 or less, so it cannot overflow before the range test
        // below: "70000" passes here and fails there.
        if (number.empty() || number.size() > 5) return false;
        for (char c : number) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + unsigned(c - '0');
        }
        if (value == 0 || value > 0xFFFF) return false;
        D.KeyFields.push_back(std::uint16_t(value));
    }
    // ToIndexDesc would silently drop fields beyond this limit, so a longer list is refused here.
    return D.KeyFields.size() <= DBIMAXFLDSINKEY;
}

} // namespace

TIndexDefinition FromIndexDesc(const IDXDesc& Desc) {
    TIndexDefinition d;
    d.Name = TextOf(Desc.szName);
    d.TagName = TextOf(Desc.szTagName);
    d.Primary = Desc.bPrimary;
    d.Unique = Desc.bUnique;
    d.Descending = Desc.bDescending;
    d.Maintained = Desc.bMaintained;
    d.Subset = Desc.bSubset;
    d.Expression = Desc.bExpIdx;
    d.CaseInsensitive = Desc.bCaseInsensitive;
    // An expression index takes no field numbers from the descriptor. For the others the caller's
    // count is capped, so that the copy stays within the limit.
    if (!d.Expression)
        d.KeyFields.assign(Desc.aiKeyFld,
                           Desc.aiKeyFld + std::min<std::size_t>(Desc.iFldsInKey, DBIMAXFLDSINKEY));
    d.KeyExpression = TextOf(Desc.szKeyExp);
    // The condition counts only with the subset flag; otherwise whatever the descriptor holds
    // there is ignored.
    if (d.Subset) d.KeyCondition = TextOf(Desc.szKeyCond);
    return d;
}

void ToIndexDesc(const TIndexDefinition& D, IDXDesc& Desc) {
    // Clearing first leaves zeros in the key field entries beyond iFldsInKey instead of the
    // caller's old contents.
    Desc = IDXDesc{};
    CopyText(Desc.szName, D.Name);
    CopyText(Desc.szTagName, D.TagName);
    Desc.bPrimary = D.Primary;
    Desc.bUnique = D.Unique;
    Desc.bDescending = D.Descending;
    Desc.bMaintained = D.Maintained;
    Desc.bSubset = D.Subset;
    Desc.bExpIdx = D.Expression;
    Desc.bCaseInsensitive = D.CaseInsensitive;
    Desc.iFldsInKey = std::uint16_t(std::min<std::size_t>(D.KeyFields.size(), DBIMAXFLDSINKEY));
    std::copy_n(D.KeyFields.begin(), Desc.iFldsInKey, Desc.aiKeyFld);
    CopyText(Desc.szKeyExp, D.KeyExpression);
    CopyText(Desc.szKeyCond, D.KeyCondition);
}

bool HasName(const TIndexDefinition& D, std::string_view Name) {
    // An empty name matches nothing; otherwise it would find any index that lacks a tag.
    return !Name.empty() && (SameText(D.Name, Name) || SameText(D.TagName, Name));
}

std::string DefinitionsPath(const std::string& TablePath) {
    // The table's extension stays in the name, so "a.dbf" and "a.db" get separate files,
    // "a.dbf.ord" and "a.db.ord".
    return TablePath + ".ord";
}

std::string FormatDefinitions(const std::vector<TIndexDefinition>& Definitions) {
    std::string out(Header);
    out += '\n';
    for (const TIndexDefinition& d : Definitions) {
        AppendEscaped(out, d.Name);
        out += '\t';
        AppendEscaped(out, d.TagName);
        out += '\t';
        // A unique, maintained index BYNAME without a tag on fields 2 and 1 becomes BYNAME, an
        // empty part, UM, 2,1 and two empty parts.
        for (const TFlag& f : Flags)
            if (d.*(f.Member)) out += f.Letter;
        out += '\t';
        for (std::size_t i = 0; i < d.KeyFields.size(); ++i) {
            if (i) out += ',';
            out += std::to_string(d.KeyFields[i]);
        }
        out += '\t';
        AppendEscaped(out, d.KeyExpression);
        out += '\t';
        AppendEscaped(out, d.KeyCondition);
        out += '\n';
    }
    return out;
}

DBIResult ParseDefinitions(std::string_view Text, std::vector<TIndexDefinition>& Definitions) {
    std::vector<std::string_view> lines = Split(Text, '\n');
    // The text must end in a newline, which makes the last part empty; a file cut off within a
    // line is thereby refused.
    if (lines.empty() || lines.front() != Header || !lines.back().empty()) return DBIERR_INDEXCORRUPT;
    std::vector<TIndexDefinition> parsed;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        TIndexDefinition d;
        if (!ParseLine(lines[i], d)) return DBIERR_INDEXCORRUPT;
        parsed.push_back(std::move(d));
    }
    // Assigned only once every line has parsed, so a failure leaves the caller's list untouched.
    Definitions = std::move(parsed);
    return DBIERR_NONE;
}

DBIResult LoadDefinitions(io::TFileSystem& Files, const std::string& TablePath,
                          std::vector<TIndexDefinition>& Definitions) {
    std::string path = io::FindCaseInsensitive(Files, DefinitionsPath(TablePath));
    // Cleared before anything can fail, so an error never leaves another table's definitions in
    // the list. A missing file simply means no indexes.
    Definitions.clear();
    if (!Files.Exists(path)) return DBIERR_NONE;
    std::unique_ptr<io::TFile> file;
    if (DBIResult r = Files.Open(path, io::ofRead, file)) return r;
    std::uint64_t size = 0;
    if (DBIResult r = file->Size(size)) return r;
    // Definitions are a few lines; anything larger is not ours.
    if (size > (std::uint64_t{1} << 20)) return DBIERR_INDEXCORRUPT;
    std::string text(std::size_t(size), '\0');
    if (DBIResult r = io::ReadExact(*file, 0, text.data(), text.size())) return r;
    return ParseDefinitions(text, Definitions);
}

DBIResult SaveDefinitions(io::TFileSystem& Files, const std::string& TablePath,
                          const std::vector<TIndexDefinition>& Definitions) {
    std::string path = io::FindCaseInsensitive(Files, DefinitionsPath(TablePath));
    // An empty list is stored as no file at all, which LoadDefinitions reads back as an empty
    // list.
    if (Definitions.empty()) return Files.Exists(path) ? Files.Remove(path) : DBIERR_NONE;
    // The new text goes to a replacement file that Commit puts in place, so a failed write returns
    // with the old definitions still there.
    io::TReplacement replacement(Files, path);
    if (DBIResult r = replacement.Begin()) return r;
    std::string text = FormatDefinitions(Definitions);
    if (DBIResult r = replacement.File().Write(0, text.data(), text.size())) return r;
    return replacement.Commit();
}

} // namespace engine::index
