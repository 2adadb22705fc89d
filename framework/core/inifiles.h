// INI files: "[Section]" lines, then "Key=Value" lines. Section and key names ignore case; the first
// of repeated sections or keys is the one read and written; lines that are neither (comments after
// ";", stray text, lines before the first section) are kept as they are and otherwise ignored.
//
// TIniDocument is the text in memory; TIniFile keeps one in step with its file, writing through on
// every change: the new text goes to a temporary file beside the old one, is synced, and replaces
// it by rename, so a failed write leaves the previous file whole.
#pragma once

#include "framework/core/object.h"
#include "framework/core/types.h"

#include <string_view>
#include <vector>

namespace fw {

class TIniDocument {
public:
    TIniDocument() = default;
    // Any text is accepted; parsing takes time and memory in proportion to it.
    explicit TIniDocument(std::string_view Text);

    // The text with every untouched line as it was; lines end as the first line of the source did.
    String Text() const;

    bool SectionExists(std::string_view Section) const;
    bool ValueExists(std::string_view Section, std::string_view Ident) const;
    // The value without the blanks around it, and without one pair of matching quotes around it.
    String ReadString(std::string_view Section, std::string_view Ident, std::string_view Default) const;
    // Sections in file order, each name once; the keys of a section; its "Key=Value" lines.
    std::vector<String> Sections() const;
    std::vector<String> Keys(std::string_view Section) const;
    std::vector<String> SectionValues(std::string_view Section) const;

    // Replaces the key's value, or adds the key after the section's last key, or adds the section
    // at the end. Names and values that would change the file's structure on rereading (a line
    // break anywhere, "]" in a section name, "=" in a key, a key starting with "[" or ";", an empty
    // key) raise EIniFileException.
    void WriteString(std::string_view Section, std::string_view Ident, std::string_view Value);
    // Removes every section of that name with its lines.
    void EraseSection(std::string_view Section);
    void DeleteKey(std::string_view Section, std::string_view Ident);

private:
    struct TLine {
        String Text;        // as read or as last written
        bool IsKey = false; // a "Key=Value" line inside a section
        String Key, Value;  // of a key line, trimmed
    };
    struct TSection {
        String Name;
        String Header;
        std::vector<TLine> Lines;
    };
    std::vector<String> FPreamble; // lines before the first section
    std::vector<TSection> FSections;
    String FLineBreak = "\n";

    const TSection* FindSection(std::string_view Section) const;
    TSection* FindSection(std::string_view Section);
    static const TLine* FindKey(const TSection& Section, std::string_view Ident);
};

class TIniFile : public TObject {
    FW_CLASS(TIniFile, TObject)

public:
    // A name without a separator is taken in WindowsDirectory(); the file need not exist until
    // the first write creates it.
    explicit TIniFile(const String& FileName);

    // The path the file is read from and written to.
    const String& FileName() const { return FFileName; }

    // Reads give Default for a missing file, section or key. A file that exists but cannot be read
    // reads as empty and refuses writes.
    String ReadString(std::string_view Section, std::string_view Ident, std::string_view Default);
    // Decimal, "$"- or "0x"-hexadecimal; Default for anything else.
    Integer ReadInteger(std::string_view Section, std::string_view Ident, Integer Default);
    // Any integer other than 0 is true.
    bool ReadBool(std::string_view Section, std::string_view Ident, bool Default);
    std::vector<String> ReadSection(std::string_view Section);
    std::vector<String> ReadSections();
    std::vector<String> ReadSectionValues(std::string_view Section);
    bool SectionExists(std::string_view Section);
    bool ValueExists(std::string_view Section, std::string_view Ident);

    // Every change is written at once; a failure raises EIniFileException "Unable to write to
    // <file>" and leaves both the file and this object as they were.
    void WriteString(std::string_view Section, std::string_view Ident, std::string_view Value);
    void WriteInteger(std::string_view Section, std::string_view Ident, Integer Value);
    // As "1" or "0".
    void WriteBool(std::string_view Section, std::string_view Ident, bool Value);
    void EraseSection(std::string_view Section);
    void DeleteKey(std::string_view Section, std::string_view Ident);
    // Writes the content again (creating the file when it is missing).
    void UpdateFile();

private:
    struct TStamp {
        bool Exists = false;
        Int64 Device = 0, Inode = 0, Size = 0, Modified = 0;
        bool operator==(const TStamp&) const = default;
    };

    String FFileName;
    TIniDocument FDocument;
    TStamp FStamp;
    bool FUnreadable = false;

    static TStamp StampOf(const String& FileName);
    // Rereads the file when it changed on disk since it was last read or written.
    void Refresh();
    template <class Change> void Modify(Change Apply, bool CreateFile);
    void Save(const TIniDocument& Document);
};

} // namespace fw
