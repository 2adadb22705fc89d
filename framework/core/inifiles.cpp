// Sections: TIniDocument (parsing, reading, changing); TIniFile (reading and atomic writing).
#include "framework/core/inifiles.h"

#include "framework/core/class_impl.h"
#include "framework/core/settings.h"
#include "framework/core/sysutils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fw {

// --- TIniDocument --------------------------------------------------------------------------------

namespace {

// Only one pair goes, so ""x"" still has quotes around x afterwards. The size test keeps a lone
// quote, which would otherwise match itself.
String Unquoted(String Value) {
    if (Value.size() >= 2 && (Value.front() == '"' || Value.front() == '\'') && Value.back() == Value.front())
        return Value.substr(1, Value.size() - 2);
    return Value;
}

bool HasLineBreak(std::string_view S) {
    return S.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

TIniDocument::TIniDocument(std::string_view Text) {
    const size_t firstBreak = Text.find('\n');
    // The first line break decides for the whole document: "A\r\n" has it at 2 with "\r" at 1, so
    // Text() ends every line with "\r\n".
    if (firstBreak != std::string_view::npos && firstBreak > 0 && Text[firstBreak - 1] == '\r')
        FLineBreak = "\r\n";
    size_t start = 0;
    while (start < Text.size()) {
        size_t end = Text.find('\n', start);
        if (end == std::string_view::npos) end = Text.size();
        std::string_view raw = Text.substr(start, end - start);
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        const String line = Trim(raw);
        if (!line.empty() && line[0] == '[') {
            // Text after "]" stays in Header but not in the name: "[ A ] x" is section "A".
            // Without "]" substr runs to the end, so "[abc" names "abc".
            const size_t close = line.find(']');
            FSections.push_back(TSection{Trim(std::string_view(line).substr(1, close - 1)), String(raw), {}});
            continue;
        }
        if (FSections.empty()) {
            FPreamble.emplace_back(raw);
            continue;
        }
        TLine entry;
        entry.Text = raw;
        // The first "=" splits, so "Path = a=b" gives key "Path" and value "a=b". A line such as
        // "=x" has an empty key and stays plain text.
        const size_t equals = line.find('=');
        if (equals != String::npos && line[0] != ';') {
            entry.Key = TrimRight(std::string_view(line).substr(0, equals));
            entry.Value = TrimLeft(std::string_view(line).substr(equals + 1));
            entry.IsKey = !entry.Key.empty();
        }
        FSections.back().Lines.push_back(std::move(entry));
    }
}

// Each stored line gets FLineBreak, so a source without a final line break gains one.
String TIniDocument::Text() const {
    String out;
    for (const String& line : FPreamble) out += line + FLineBreak;
    for (const TSection& section : FSections) {
        out += section.Header + FLineBreak;
        for (const TLine& line : section.Lines) out += line.Text + FLineBreak;
    }
    return out;
}

// Returns a pointer into FSections, valid only until that vector changes.
const TIniDocument::TSection* TIniDocument::FindSection(std::string_view Section) const {
    const String name = Trim(Section);
    for (const TSection& section : FSections)
        if (SameText(section.Name, name)) return &section;
    return nullptr;
}

TIniDocument::TSection* TIniDocument::FindSection(std::string_view Section) {
    return const_cast<TSection*>(std::as_const(*this).FindSection(Section));
}

const TIniDocument::TLine* TIniDocument::FindKey(const TSection& Section, std::string_view Ident) {
    const String name = Trim(Ident);
    for (const TLine& line : Section.Lines)
        if (line.IsKey && SameText(line.Key, name)) return &line;
    return nullptr;
}

bool TIniDocument::SectionExists(std::string_view Section) const {
    return FindSection(Section) != nullptr;
}

bool TIniDocument::ValueExists(std::string_view Section, std::string_view Ident) const {
    const TSection* section = FindSection(Section);
    return section && FindKey(*section, Ident);
}

// A key with nothing after "=" gives an empty string, not Default. Quotes come off here and not
// while parsing, so the stored line keeps them.
String TIniDocument::ReadString(std::string_view Section, std::string_view Ident,
                                std::string_view Default) const {
    const TSection* section = FindSection(Section);
    const TLine* line = section ? FindKey(*section, Ident) : nullptr;
    return line ? Unquoted(line->Value) : String(Default);
}

std::vector<String> TIniDocument::Sections() const {
    std::vector<String> names;
    // Looking the name up again and comparing addresses keeps the first of repeats: "[A]" and
    // "[a]" list only "A".
    for (const TSection& section : FSections)
        if (FindSection(section.Name) == &section) names.push_back(section.Name);
    return names;
}

std::vector<String> TIniDocument::Keys(std::string_view Section) const {
    std::vector<String> keys;
    if (const TSection* section = FindSection(Section))
        for (const TLine& line : section->Lines)
            if (line.IsKey && FindKey(*section, line.Key) == &line) keys.push_back(line.Key);
    return keys;
}

// Values pass through ReadString, so they come without their surrounding quotes and blanks, not as
// they stand in the file.
std::vector<String> TIniDocument::SectionValues(std::string_view Section) const {
    std::vector<String> values;
    for (const String& key : Keys(Section)) values.push_back(key + "=" + ReadString(Section, key, ""));
    return values;
}

void TIniDocument::WriteString(std::string_view Section, std::string_view Ident, std::string_view Value) {
    const String sectionName = Trim(Section);
    const String key = Trim(Ident);
    // Line breaks are looked for in the untrimmed arguments, since Value is also written
    // untrimmed. All checks precede the first change, so a throw leaves the document as it was.
    if (HasLineBreak(Section) || sectionName.find(']') != String::npos || HasLineBreak(Ident) ||
        key.empty() || key.find('=') != String::npos || key[0] == '[' || key[0] == ';' || HasLineBreak(Value))
        throw EIniFileException("Cannot write '" + key + "' in section '" + sectionName +
                                "': the name or value does not fit in an INI file");
    TSection* section = FindSection(sectionName);
    if (!section) {
        // A blank line before a new section, unless there is one already.
        if (!FSections.empty()) {
            std::vector<TLine>& last = FSections.back().Lines;
            if (last.empty() || !Trim(last.back().Text).empty()) last.push_back(TLine{});
        } else if (!FPreamble.empty() && !Trim(FPreamble.back()).empty()) {
            FPreamble.emplace_back();
        }
        FSections.push_back(TSection{sectionName, "[" + sectionName + "]", {}});
        section = &FSections.back();
    }
    // Text keeps the blanks around Value while the stored value is trimmed, so a read gives the
    // same now as after parsing the file again.
    TLine line{key + "=" + String(Value), true, key, Trim(Value)};
    if (auto* existing = const_cast<TLine*>(FindKey(*section, key))) {
        line.Key = existing->Key; // keep the case the file already uses
        line.Text = existing->Key + "=" + String(Value);
        *existing = std::move(line);
        return;
    }
    // base() is the position just after the key line found: with "A=1", "; note" and a blank line,
    // the new key goes in at index 1. Without key lines it is the beginning, right below the
    // header.
    auto after =
        std::find_if(section->Lines.rbegin(), section->Lines.rend(), [](const TLine& l) { return l.IsKey; });
    section->Lines.insert(after.base(), std::move(line));
}

// Erasing only the first would let a repeat further down take its place. Comments below the header
// go too, being lines of the section.
void TIniDocument::EraseSection(std::string_view Section) {
    const String name = Trim(Section);
    std::erase_if(FSections, [&](const TSection& s) { return SameText(s.Name, name); });
}

// Repeats of the key go as well, or the next one would become the value read. Only the first
// section of that name is searched.
void TIniDocument::DeleteKey(std::string_view Section, std::string_view Ident) {
    TSection* section = FindSection(Section);
    if (!section) return;
    const String name = Trim(Ident);
    std::erase_if(section->Lines, [&](const TLine& l) { return l.IsKey && SameText(l.Key, name); });
}

// --- TIniFile ------------------------------------------------------------------------------------

FW_IMPLEMENT_CLASS(TIniFile)

namespace {

// Bigger files are refused rather than read whole.
constexpr Int64 MaxIniFileSize = 64 << 20;

// False when the file cannot be opened or read, or is not a regular file.
bool ReadWholeFile(const String& FileName, String& Text) {
    const int fd = open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[65536];
    while (ok) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (static_cast<Int64>(Text.size()) + n > MaxIniFileSize)
            ok = false;
        else
            Text.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return ok;
}

} // namespace

// A missing file has the same stamp as the default FStamp, so Refresh returns early with an empty
// document. It throws for a file over the size limit.
TIniFile::TIniFile(const String& FileName)
    : FFileName(FileName.find(PathDelim) == String::npos ? WindowsDirectory() + PathDelim + FileName
                                                         : FileName) {
    Refresh();
}

// Device and inode reveal a file replaced by rename even when size and time are equal. Modified
// counts nanoseconds: 2 s and 5 ns give 2000000005.
TIniFile::TStamp TIniFile::StampOf(const String& FileName) {
    struct stat st;
    if (stat(FileName.c_str(), &st) != 0) return TStamp{};
    return TStamp{true, static_cast<Int64>(st.st_dev), static_cast<Int64>(st.st_ino),
                  static_cast<Int64>(st.st_size),
                  static_cast<Int64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void TIniFile::Refresh() {
    // Taken before reading, so a change made in between gives a different stamp on the next call
    // and the file is read again.
    const TStamp stamp = StampOf(FFileName);
    if (stamp == FStamp) return;
    // Stored before the read can fail, so a failed read is not repeated until the stamp changes.
    FStamp = stamp;
    FDocument = TIniDocument();
    FUnreadable = false;
    if (!stamp.Exists) return;
    if (stamp.Size > MaxIniFileSize) {
        FUnreadable = true;
        throw EIniFileException("'" + FFileName + "' is too large for an INI file");
    }
    String text;
    if (!ReadWholeFile(FFileName, text)) {
        FUnreadable = true;
        return;
    }
    FDocument = TIniDocument(text);
}

String TIniFile::ReadString(std::string_view Section, std::string_view Ident, std::string_view Default) {
    Refresh();
    return FDocument.ReadString(Section, Ident, Default);
}

Integer TIniFile::ReadInteger(std::string_view Section, std::string_view Ident, Integer Default) {
    return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

// Default travels as 1 or 0. Text such as "yes" is no integer and gives Default too.
bool TIniFile::ReadBool(std::string_view Section, std::string_view Ident, bool Default) {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

std::vector<String> TIniFile::ReadSection(std::string_view Section) {
    Refresh();
    return FDocument.Keys(Section);
}

std::vector<String> TIniFile::ReadSections() {
    Refresh();
    return FDocument.Sections();
}

std::vector<String> TIniFile::ReadSectionValues(std::string_view Section) {
    Refresh();
    return FDocument.SectionValues(Section);
}

bool TIniFile::SectionExists(std::string_view Section) {
    Refresh();
    return FDocument.SectionExists(Section);
}

bool TIniFile::ValueExists(std::string_view Section, std::string_view Ident) {
    Refresh();
    return FDocument.ValueExists(Section, Ident);
}

// Apply works on a copy, and the members change only after Save returns, so a throw from either
// loses nothing. The new stamp keeps the next Refresh from rereading this write.
template <class Change> void TIniFile::Modify(Change Apply, bool CreateFile) {
    Refresh();
    // Writing over a file that could not be read would lose its content.
    if (FUnreadable) throw EIniFileException("Unable to write to " + FFileName);
    TIniDocument changed = FDocument;
    Apply(changed);
    // Writing "1" over "A=1" leaves the file alone; over "A = 1" it saves, since the line becomes
    // "A=1".
    if (changed.Text() == FDocument.Text() && (FStamp.Exists || !CreateFile)) return;
    Save(changed);
    FDocument = std::move(changed);
    FStamp = StampOf(FFileName);
}

void TIniFile::WriteString(std::string_view Section, std::string_view Ident, std::string_view Value) {
    Modify([&](TIniDocument& d) { d.WriteString(Section, Ident, Value); }, true);
}

void TIniFile::WriteInteger(std::string_view Section, std::string_view Ident, Integer Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

void TIniFile::WriteBool(std::string_view Section, std::string_view Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

void TIniFile::EraseSection(std::string_view Section) {
    Modify([&](TIniDocument& d) { d.EraseSection(Section); }, false);
}

void TIniFile::DeleteKey(std::string_view Section, std::string_view Ident) {
    Modify([&](TIniDocument& d) { d.DeleteKey(Section, Ident); }, false);
}

// Saves without comparing texts, unlike Modify. Refresh comes first so that changes made by other
// programs are written back rather than overwritten.
void TIniFile::UpdateFile() {
    Refresh();
    if (FUnreadable) throw EIniFileException("Unable to write to " + FFileName);
    Save(FDocument);
    FStamp = StampOf(FFileName);
}

void TIniFile::Save(const TIniDocument& Document) {
    // A link is followed, so the file it points to is replaced and the link stays.
    String target = FFileName;
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = realpath(target.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    // mkstemp gives access to the owner only, so the old permissions are carried over: 0100640 &
    // 07777 is 0640.
    const mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;

    // Placed beside the target because rename replaces a file in one step only within one file
    // system. mkstemp fills in the X characters in place.
    String temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    const auto fail = [&]() -> void { throw EIniFileException("Unable to write to " + FFileName); };
    if (fd < 0) fail();
    const String text = Document.Text();
    bool ok = fchmod(fd, mode) == 0;
    // write may take fewer bytes than asked: of 10 bytes with n = 4, the next call starts at 4 and
    // asks for 6. A result of 0 counts as failure and ends the loop.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && fsync(fd) == 0;
    // close stands first in the condition so that it also runs after a failure.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        fail();
    }
    // Makes the rename itself durable.
    const int dir = open(ExtractFileDir(target).empty() ? "." : ExtractFileDir(target).c_str(), O_RDONLY);
    // Errors here are not reported, because the new content is already in place under its name.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

} // namespace fw
