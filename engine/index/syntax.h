// The error both expression languages of the engine (dBASE key expressions here, local SQL in
// engine/sql) report for text they cannot use: where it went wrong and why.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine::index {

class TSyntaxError : public std::runtime_error {
public:
    // Offset counts bytes from 0; the message and Position() count from 1.
    TSyntaxError(std::size_t Offset, const std::string& Problem)
        : std::runtime_error(Problem + " at position " + std::to_string(Offset + 1)), FOffset(Offset) {}
    std::size_t Offset() const { return FOffset; }
    std::size_t Position() const { return FOffset + 1; }

private:
    std::size_t FOffset;
};

} // namespace engine::index
