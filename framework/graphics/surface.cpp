/*
 * Moves a whole surface to or from a PNG file through the codec.
 */
#include "framework/graphics/surface.h"

#include "framework/graphics/codecs/codecs.h"

namespace fw {

void TSurface::SaveToPNG(const std::string& FileName) const {
    // Encoded first, so a failure here never touches the file.
    const TBytes data = WritePng(*this);
    TFileStream file(FileName, fmCreate);
    WriteStreamBytes(&file, data);
}

void TSurface::LoadFromPNG(const std::string& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    *this = ReadPng(ReadStreamBytes(&file));
}

} // namespace fw
