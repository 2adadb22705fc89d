// BMP files: the 14-byte file header, then a core (12-byte) or info (40 bytes and later) header,
// an optional palette and the pixel rows. Rows are stored bottom-up unless the height is negative;
// each row is padded to four bytes. RLE8 and RLE4 encode the rows as runs and escapes.
#include "framework/core/exceptions.h"
#include "framework/graphics/codecs/codecs.h"

#include <bit>
#include <unordered_map>

namespace fw {

namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t CoreHeaderSize = 12;
constexpr std::size_t InfoHeaderSize = 40;

[[noreturn]] void Invalid(const char* Why) {
    throw EInvalidGraphic(std::string("Invalid graphic format: ") + Why);
}

// Bounds-checked little-endian reads over the file.
class TReader {
public:
    explicit TReader(std::span<const Byte> Data) : FData(Data) {}
    std::size_t Size() const { return FData.size(); }
    // Written as a subtraction because Offset + Count could wrap around. The first test keeps the
    // subtraction from going below zero. With 100 bytes, offset 90 and count 20, it compares 20
    // with 10 and fails.
    bool Has(std::size_t Offset, std::size_t Count) const {
        return Offset <= FData.size() && Count <= FData.size() - Offset;
    }
    Byte U8(std::size_t Offset) const {
        if (!Has(Offset, 1)) Invalid("the file is truncated");
        return FData[Offset];
    }
    // Wider reads are composed of U8 calls, so each byte is checked and a value cut off by the end
    // of the file raises an exception.
    std::uint16_t U16(std::size_t Offset) const {
        return static_cast<std::uint16_t>(U8(Offset) | U8(Offset + 1) << 8);
    }
    std::uint32_t U32(std::size_t Offset) const {
        return U16(Offset) | static_cast<std::uint32_t>(U16(Offset + 2)) << 16;
    }
    std::int32_t I32(std::size_t Offset) const { return static_cast<std::int32_t>(U32(Offset)); }
    std::span<const Byte> Bytes(std::size_t Offset, std::size_t Count) const {
        if (!Has(Offset, Count)) Invalid("the file is truncated");
        return FData.subspan(Offset, Count);
    }

private:
    std::span<const Byte> FData;
};

// The header in the form the row readers rely on: Height is positive with the direction moved to
// TopDown, and an alpha mask of zero means the pixels are opaque. For depths up to 8, Palette
// holds exactly 2^BitsPerPixel entries.
struct THeader {
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int BitsPerPixel = 0;
    std::uint32_t Compression = BI_RGB;
    std::uint32_t Masks[4] = {}; // red, green, blue, alpha
    std::vector<std::uint32_t> Palette;
};

std::uint32_t Opaque(Byte R, Byte G, Byte B) {
    return 0xFF000000u | std::uint32_t(R) << 16 | std::uint32_t(G) << 8 | B;
}

// Reads and validates all that the row readers later take for granted. Size, depth and compression
// are checked together here because ReadRows and ReadRle do not test them again.
THeader ReadHeader(const TReader& In) {
    THeader h;
    const std::uint32_t headerSize = In.U32(FileHeaderSize);
    // Counted from the start of the file: 14 + 40 = 54 for a plain info header. Masks that follow
    // such a header push it further on.
    std::size_t paletteOffset = FileHeaderSize + headerSize;
    std::size_t paletteEntrySize = 4;
    std::uint32_t colorsUsed = 0;
    if (headerSize == CoreHeaderSize) {
        h.Width = In.U16(FileHeaderSize + 4);
        h.Height = In.U16(FileHeaderSize + 6);
        h.BitsPerPixel = In.U16(FileHeaderSize + 10);
        paletteEntrySize = 3;
    } else if (headerSize >= InfoHeaderSize && headerSize <= 4096) {
        const std::int32_t width = In.I32(FileHeaderSize + 4);
        const std::int32_t height = In.I32(FileHeaderSize + 8);
        // INT32_MIN is refused because its negation, needed for a top-down height, does not fit in
        // 32 bits.
        if (width <= 0 || height == 0 || height == INT32_MIN) Invalid("bad image dimensions");
        h.Width = width;
        h.TopDown = height < 0;
        h.Height = height < 0 ? -height : height;
        h.BitsPerPixel = In.U16(FileHeaderSize + 14);
        h.Compression = In.U32(FileHeaderSize + 16);
        colorsUsed = In.U32(FileHeaderSize + 32);
        if (h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS) {
            const int count = h.Compression == BI_ALPHABITFIELDS ? 4 : 3;
            // A plain info header is followed by the masks; later headers hold them.
            const std::size_t maskOffset = FileHeaderSize + InfoHeaderSize;
            for (int i = 0; i < count; ++i) h.Masks[i] = In.U32(maskOffset + 4 * i);
            // A header of 56 bytes or more has room for a fourth mask at file offset 66, so alpha
            // is taken from there even when the compression promises only three masks.
            if (headerSize >= InfoHeaderSize + 16) h.Masks[3] = In.U32(maskOffset + 12);
            if (headerSize == InfoHeaderSize) paletteOffset += 4 * count;
        }
    } else {
        Invalid("unknown bitmap header");
    }
    // The plane count sits right after the dimensions, which take 4 bytes in a core header and 8
    // in an info header, so it is at file offset 22 or 26.
    if (In.U16(FileHeaderSize + 8 + (headerSize == CoreHeaderSize ? 0 : 4)) != 1) Invalid("bad plane count");
    // The product is formed in 64 bits, since two valid 32-bit dimensions can overflow an int.
    // This limit also bounds the later stride and allocation sizes.
    if (h.Width <= 0 || h.Height <= 0 || std::int64_t(h.Width) * h.Height > MaxImagePixels)
        Invalid("bad image dimensions");

    switch (h.Compression) {
    case BI_RGB:
        if (h.BitsPerPixel != 1 && h.BitsPerPixel != 4 && h.BitsPerPixel != 8 && h.BitsPerPixel != 16 &&
            h.BitsPerPixel != 24 && h.BitsPerPixel != 32)
            Invalid("unsupported bit depth");
        break;
    case BI_RLE8:
    case BI_RLE4:
        if (h.BitsPerPixel != (h.Compression == BI_RLE8 ? 8 : 4)) Invalid("bad bit depth for RLE");
        if (h.TopDown) Invalid("a run-length encoded bitmap cannot be top-down");
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        if (h.BitsPerPixel != 16 && h.BitsPerPixel != 32) Invalid("bad bit depth for bit fields");
        break;
    default:
        Invalid("unsupported compression");
    }
    // Uncompressed 16-bit pixels carry no masks in the file and are five bits per channel. Setting
    // the masks here lets ReadRows treat them like bit fields; the alpha mask stays zero, so the
    // top bit is ignored.
    if (h.Compression == BI_RGB && h.BitsPerPixel == 16) {
        h.Masks[0] = 0x7C00;
        h.Masks[1] = 0x03E0;
        h.Masks[2] = 0x001F;
    }

    if (h.BitsPerPixel <= 8) {
        const std::uint32_t maximum = 1u << h.BitsPerPixel;
        // Zero means a full palette, and a count above the maximum is cut down to it, so a 4-bit
        // image never reads more than 16 entries.
        const std::uint32_t count = colorsUsed == 0 || colorsUsed > maximum ? maximum : colorsUsed;
        // Old writers leave the palette short; whatever is missing reads as black.
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = paletteOffset + i * paletteEntrySize;
            // Three bytes are enough even for four-byte entries, because the fourth is not used.
            if (!In.Has(at, 3)) break;
            h.Palette.push_back(Opaque(In.U8(at + 2), In.U8(at + 1), In.U8(at)));
        }
        if (h.Palette.empty()) Invalid("the palette is missing");
        // Filling up to the maximum makes each index a pixel can hold valid, which is why the row
        // readers look up colours without a range check.
        h.Palette.resize(maximum, 0xFF000000u);
    }
    return h;
}

// Scales a masked field to eight bits.
Byte Channel(std::uint32_t Value, std::uint32_t Mask) {
    if (Mask == 0) return 0;
    const int shift = std::countr_zero(Mask);
    const int bits = std::popcount(Mask >> shift);
    const std::uint32_t v = (Value & Mask) >> shift;
    if (bits >= 8) return static_cast<Byte>(v >> (bits - 8));
    const std::uint32_t maximum = (1u << bits) - 1;
    return static_cast<Byte>((v * 255 + maximum / 2) / maximum);
}

void ReadRows(const TReader& In, std::size_t Offset, const THeader& H, TSurface& Out) {
    // Rounds the row up to whole 32-bit words. Five pixels at 24 bits are 120 bits, which become 4
    // words or 16 bytes, one of them padding.
    const std::size_t stride = ((std::size_t(H.Width) * H.BitsPerPixel + 31) / 32) * 4;
    const std::span<const Byte> data = In.Bytes(Offset, stride * H.Height);
    const bool alpha = H.Masks[3] != 0;
    for (int row = 0; row < H.Height; ++row) {
        const Byte* src = data.data() + stride * row;
        // In a bottom-up file the first stored row is the lowest one of the image.
        std::uint32_t* dst = Out.Scanline(H.TopDown ? row : H.Height - 1 - row);
        for (int x = 0; x < H.Width; ++x) {
            switch (H.BitsPerPixel) {
            case 1:
                // The leftmost pixel is in the highest bit of the byte; for 4-bit pixels it is
                // likewise in the high half.
                dst[x] = H.Palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                dst[x] = H.Palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
                break;
            case 8:
                dst[x] = H.Palette[src[x]];
                break;
            case 24:
                dst[x] = Opaque(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            default: {
                const std::uint32_t v = H.BitsPerPixel == 16
                                            ? std::uint32_t(src[2 * x] | src[2 * x + 1] << 8)
                                            : std::uint32_t(src[4 * x]) | std::uint32_t(src[4 * x + 1]) << 8 |
                                                  std::uint32_t(src[4 * x + 2]) << 16 |
                                                  std::uint32_t(src[4 * x + 3]) << 24;
                // The fourth byte of an uncompressed 32-bit pixel is replaced by full opacity.
                // This case has no masks, so the branch below would turn it black. There, Opaque
                // sets alpha to 255 and the AND lowers it to the file's value if an alpha mask
                // exists.
                if (H.BitsPerPixel == 32 && H.Compression == BI_RGB)
                    dst[x] = 0xFF000000u | (v & 0xFFFFFF);
                else
                    dst[x] =
                        Opaque(Channel(v, H.Masks[0]), Channel(v, H.Masks[1]), Channel(v, H.Masks[2])) &
                        (alpha ? 0x00FFFFFFu | std::uint32_t(Channel(v, H.Masks[3])) << 24 : 0xFFFFFFFFu);
            }
            }
        }
    }
}

// Run-length rows: pixels the runs do not reach keep palette entry 0.
void ReadRle(const TReader& In, std::size_t Offset, const THeader& H, TSurface& Out) {
    const bool four = H.Compression == BI_RLE4;
    int x = 0;
    int y = H.Height - 1; // bottom-up
    auto put = [&](unsigned Index) {
        // Only x is checked per pixel. The row stays the same throughout a run, so the callers
        // test y once before the first pixel.
        if (x >= H.Width) Invalid("a run-length encoded row runs past its end");
        Out.Scanline(y)[x++] = H.Palette[Index];
    };
    std::size_t at = Offset;
    while (at < In.Size()) {
        const Byte count = In.U8(at);
        const Byte value = In.U8(at + 1);
        at += 2;
        if (count > 0) {
            if (y < 0) Invalid("run-length data continues below the image");
            // An RLE4 run alternates the two halves of the value, high half first: count 5 with
            // value 0x3A gives 3, A, 3, A, 3.
            for (int i = 0; i < count; ++i) put(four ? (i & 1 ? value & 0xF : value >> 4) : value);
        } else if (value == 0) { // end of line
            x = 0;
            // After the last row y becomes -1. That is accepted as long as no more pixels follow,
            // so a file may end its final line before the end-of-bitmap mark.
            --y;
        } else if (value == 1) { // end of bitmap
            return;
        } else if (value == 2) { // delta
            x += In.U8(at);
            y -= In.U8(at + 1);
            at += 2;
            // A delta may stop just past the right edge or just below the last row; a pixel
            // written from there still raises an exception.
            if (x > H.Width || y < -1) Invalid("a run-length delta leaves the image");
        } else { // absolute run of `value` pixels, padded to a word
            if (y < 0) Invalid("run-length data continues below the image");
            // Five RLE4 pixels take 3 bytes, and the cursor then advances by 4 to stay on a word
            // boundary.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            const std::span<const Byte> run = In.Bytes(at, bytes);
            for (int i = 0; i < value; ++i) put(four ? (i & 1 ? run[i / 2] & 0xF : run[i / 2] >> 4) : run[i]);
            at += (bytes + 1) & ~std::size_t(1);
        }
    }
    // Reached when the data ends without an end-of-bitmap mark, which is accepted. Only a missing
    // pad byte after the last absolute run can put the cursor past the end.
    if (at > In.Size()) Invalid("the file is truncated");
}

// Low byte first; bits above the sixteenth are dropped. PutU32 builds on it, low half first.
void PutU16(TBytes& Out, std::uint32_t Value) {
    Out.push_back(static_cast<Byte>(Value));
    Out.push_back(static_cast<Byte>(Value >> 8));
}
void PutU32(TBytes& Out, std::uint32_t Value) {
    PutU16(Out, Value & 0xFFFF);
    PutU16(Out, Value >> 16);
}

} // namespace

bool IsBmp(std::span<const Byte> Data) {
    return Data.size() >= 2 && Data[0] == 'B' && Data[1] == 'M';
}

TDecodedImage ReadBmp(std::span<const Byte> Data) {
    if (!IsBmp(Data)) Invalid("not a bitmap");
    const TReader in(Data);
    const THeader h = ReadHeader(in);
    // This offset counts from the start of the file, and it alone locates the pixels; the end of
    // the palette is not used for that.
    const std::uint32_t offset = in.U32(10);
    if (offset >= in.Size()) Invalid("the pixel data is missing");
    TDecodedImage result;
    result.BitsPerPixel = h.BitsPerPixel;
    result.Palette = h.Palette;
    if (h.Compression == BI_RLE8 || h.Compression == BI_RLE4) {
        // The fill supplies the colour of pixels that the runs skip. ReadHeader has made sure that
        // entry 0 exists.
        result.Pixels.SetSize(h.Width, h.Height, h.Palette[0]);
        ReadRle(in, offset, h, result.Pixels);
    } else {
        // The rows must all be there before anything is allocated for them.
        const std::size_t stride = ((std::size_t(h.Width) * h.BitsPerPixel + 31) / 32) * 4;
        if (!in.Has(offset, stride * h.Height)) Invalid("the file is truncated");
        result.Pixels.SetSize(h.Width, h.Height, 0);
        ReadRows(in, offset, h, result.Pixels);
    }
    return result;
}

// Compares squared distances over red, green and blue and ignores alpha. A tie goes to the lower
// index and an exact match ends the search. An empty palette gives 0, so callers that index with
// the result must rule that out first, as WriteBmp does.
std::size_t NearestPaletteIndex(std::span<const std::uint32_t> Palette, std::uint32_t Pixel) {
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < Palette.size(); ++i) {
        const long dr = long(Palette[i] >> 16 & 0xFF) - long(Pixel >> 16 & 0xFF);
        const long dg = long(Palette[i] >> 8 & 0xFF) - long(Pixel >> 8 & 0xFF);
        const long db = long(Palette[i] & 0xFF) - long(Pixel & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        if (distance == 0) return i;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

TBytes WriteBmp(const TSurface& Image, int BitsPerPixel, std::span<const std::uint32_t> Palette) {
    const bool indexed = BitsPerPixel <= 8;
    if (BitsPerPixel != 1 && BitsPerPixel != 4 && BitsPerPixel != 8 && BitsPerPixel != 24 &&
        BitsPerPixel != 32)
        throw EInvalidGraphic("Invalid graphic format: cannot write " + std::to_string(BitsPerPixel) +
                              " bits per pixel");
    // The limit keeps each index within its bit field; a 17th colour in a 4-bit image would spill
    // into the neighbouring pixel.
    if (indexed && (Palette.empty() || Palette.size() > (1u << BitsPerPixel)))
        throw EInvalidGraphic("Invalid graphic format: an indexed bitmap needs a palette that fits");
    const std::size_t paletteBytes = indexed ? Palette.size() * 4 : 0;
    const std::size_t stride = ((std::size_t(Image.Width()) * BitsPerPixel + 31) / 32) * 4;
    const std::size_t offset = FileHeaderSize + InfoHeaderSize + paletteBytes;
    const std::size_t imageSize = stride * Image.Height();

    TBytes out;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    // The fields are appended in file order with no offsets, so adding or moving one shifts all
    // that follow. The file size comes first, then a reserved zero and the start of the pixels.
    PutU32(out, static_cast<std::uint32_t>(offset + imageSize));
    PutU32(out, 0);
    PutU32(out, static_cast<std::uint32_t>(offset));
    PutU32(out, InfoHeaderSize);
    PutU32(out, static_cast<std::uint32_t>(Image.Width()));
    // A positive height declares the rows bottom-up, which the loop below must match by starting
    // at the last scanline.
    PutU32(out, static_cast<std::uint32_t>(Image.Height()));
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(BitsPerPixel));
    PutU32(out, BI_RGB);
    PutU32(out, static_cast<std::uint32_t>(imageSize));
    PutU32(out, 3780); // 96 dots per inch, in dots per metre
    PutU32(out, 3780);
    PutU32(out, indexed ? static_cast<std::uint32_t>(Palette.size()) : 0);
    PutU32(out, 0);
    // Stored low byte first, 0x00RRGGBB becomes blue, green, red and a zero byte, the order in
    // which ReadHeader takes entries apart.
    for (std::size_t i = 0; i < Palette.size() && indexed; ++i) PutU32(out, Palette[i] & 0xFFFFFF);

    // Remembers the index found for each distinct pixel value, so the palette search runs once per
    // colour rather than once per pixel.
    std::unordered_map<std::uint32_t, Byte> indexOf;
    auto index = [&](std::uint32_t Pixel) {
        auto found = indexOf.find(Pixel);
        if (found != indexOf.end()) return found->second;
        const Byte i = static_cast<Byte>(NearestPaletteIndex(Palette, Pixel));
        indexOf.emplace(Pixel, i);
        return i;
    };
    TBytes row(stride);
    for (int y = Image.Height() - 1; y >= 0; --y) {
        // The buffer is reused, and 1-bit and 4-bit pixels are merged in with OR, so bits left
        // from the previous row would corrupt the indices. Clearing also zeroes the padding.
        std::fill(row.begin(), row.end(), 0);
        const std::uint32_t* src = Image.Scanline(y);
        for (int x = 0; x < Image.Width(); ++x) {
            const std::uint32_t p = src[x];
            switch (BitsPerPixel) {
            case 1:
                row[x >> 3] |= static_cast<Byte>(index(p) << (7 - (x & 7)));
                break;
            case 4:
                row[x >> 1] |= static_cast<Byte>(index(p) << ((x & 1) ? 0 : 4));
                break;
            case 8:
                row[x] = index(p);
                break;
            default:
                const std::size_t bytes = BitsPerPixel / 8;
                // Writes blue, green, red and, at 32 bits, the alpha byte.
                for (std::size_t b = 0; b < bytes; ++b) row[x * bytes + b] = static_cast<Byte>(p >> (8 * b));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace fw
