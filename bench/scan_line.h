// The line every dBASE reader in the scan benchmark prints, `records=N crc32=xxxxxxxx`: each live
// record's field texts, spaces dropped at both ends, chained through zlib's crc32 from 0 in file and
// descriptor order. Readers that agree on it read the same texts.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace bench {

struct TScanLine {
    uLong Crc = 0;
    std::uint64_t Records = 0;

    void Trimmed(const char* Text, std::size_t Length) {
        Crc = crc32(Crc, reinterpret_cast<const Bytef*>(Text), uInt(Length));
    }
    void Untrimmed(const char* Text, std::size_t Length) {
        const char *Begin = Text, *End = Text + Length;
        while (Begin < End && *Begin == ' ') ++Begin;
        while (End > Begin && End[-1] == ' ') --End;
        Trimmed(Begin, std::size_t(End - Begin));
    }
    std::string Text() const {
        char Line[64];
        std::snprintf(Line, sizeof Line, "records=%llu crc32=%08lx", static_cast<unsigned long long>(Records),
                      Crc);
        return Line;
    }
};

} // namespace bench
