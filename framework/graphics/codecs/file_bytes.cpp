/*
 * Loads a whole file into memory and replaces a file's contents with given bytes, both in binary
 * mode so that no line endings are translated. Failures to open or write surface as exceptions,
 * and an existing file is truncated before writing.
 */
#include "framework/core/exceptions.h"
#include "framework/graphics/codecs/codecs.h"

#include <fstream>
#include <iterator>

namespace fw {

TBytes ReadFileBytes(const std::string& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + FileName + "\"");
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& FileName, std::span<const Byte> Data) {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + FileName + "\"");
    out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    if (!out) throw EFCreateError("Cannot write file \"" + FileName + "\"");
}

} // namespace fw
