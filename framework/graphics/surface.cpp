#include "framework/graphics/surface.h"

#include "framework/graphics/codecs/codecs.h"

namespace fw {

void TSurface::SaveToPNG(const std::string& FileName) const {
    WriteFileBytes(FileName, WritePng(*this));
}

void TSurface::LoadFromPNG(const std::string& FileName) {
    *this = ReadPng(ReadFileBytes(FileName));
}

} // namespace fw
