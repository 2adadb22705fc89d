/*
 * Copies the rest of a stream into a new vector, empty when the position is at or past the end,
 * and writes bytes at the current position.
 */
#include "framework/graphics/codecs/codecs.h"

namespace fw {

TBytes ReadStreamBytes(TStream* Stream) {
    const Int64 remaining = Stream->Size() - Stream->Position();
    TBytes result(remaining > 0 ? static_cast<std::size_t>(remaining) : 0);
    Stream->ReadBuffer(result.data(), static_cast<Int64>(result.size()));
    return result;
}

void WriteStreamBytes(TStream* Stream, std::span<const Byte> Data) {
    Stream->WriteBuffer(Data.data(), static_cast<Int64>(Data.size()));
}

} // namespace fw
