// Hand-built .dbf files for the dBASE tests: the bytes other tools (or damage) leave, which the
// engine's own writer would never make.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace dbftest {

// A hand-built table: fields as (name, type, length, decimals), records as raw field text.
inline std::vector<std::uint8_t> BuildDbf(std::uint8_t Version, std::uint8_t LanguageDriver,
                                          const std::vector<std::tuple<const char*, char, int, int>>& Fields,
                                          const std::vector<std::string>& Records) {
    std::vector<std::uint8_t> Bytes(32, 0);
    int RecordLength = 1;
    for (auto& [Name, Type, Length, Decimals] : Fields) {
        std::uint8_t D[32] = {};
        std::memcpy(D, Name, std::strlen(Name));
        D[11] = std::uint8_t(Type), D[16] = std::uint8_t(Length), D[17] = std::uint8_t(Decimals);
        Bytes.insert(Bytes.end(), D, D + 32);
        RecordLength += Length;
    }
    Bytes.push_back(0x0D);
    Bytes[0] = Version, Bytes[1] = 126, Bytes[2] = 1, Bytes[3] = 2;
    Bytes[4] = std::uint8_t(Records.size());
    Bytes[8] = std::uint8_t(Bytes.size()), Bytes[9] = std::uint8_t(Bytes.size() >> 8);
    Bytes[10] = std::uint8_t(RecordLength), Bytes[11] = std::uint8_t(RecordLength >> 8);
    Bytes[29] = LanguageDriver;
    for (const std::string& R : Records) Bytes.insert(Bytes.end(), R.begin(), R.end());
    Bytes.push_back(0x1A);
    return Bytes;
}

} // namespace dbftest
