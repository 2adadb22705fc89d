/*
 * Feeds the BMP and PNG codecs with data built in memory, to pin down what they read, write and
 * refuse. A TBmpSpec gathers the header fields, palette and pixel bytes, and MakeBmp lays them out
 * as a file using Put16 and Put32; PngHeader does the same for the start of a PNG. Building files
 * by hand gives exact control over row order, run-length commands and defects. The remaining tests
 * write an image and read it back, and malformed input has to end in EInvalidGraphic.
 */
#include "framework/core/exceptions.h"
#include "framework/graphics/codecs/codecs.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace fw {
namespace {

// Low byte first, as BMP stores its numbers: 0x1234 becomes 0x34, 0x12.
void Put16(TBytes& B, unsigned V) {
    B.push_back(static_cast<Byte>(V));
    B.push_back(static_cast<Byte>(V >> 8));
}
void Put32(TBytes& B, std::uint32_t V) {
    Put16(B, V & 0xFFFF);
    Put16(B, V >> 16);
}

// A BMP file by hand: an info header (or the 12-byte core one), the palette and the pixel bytes.
struct TBmpSpec {
    int Width = 2;
    // Positive means that the bottom row is stored first, negative that the top row is.
    int Height = 2;
    int Bits = 24;
    // The tests use 0 for plain rows, 1 for RLE8, 2 for RLE4 and 3 for colour masks.
    std::uint32_t Compression = 0;
    bool Core = false;
    std::vector<TColor> Palette;
    // Taken as they are, so a test has to supply the row padding or the run-length commands
    // itself.
    TBytes Pixels;
    std::vector<std::uint32_t> Masks;

    // The setters return the object itself, so a temporary can be filled and handed to MakeBmp in
    // one expression.
    TBmpSpec& Size(int W, int H) {
        Width = W;
        Height = H;
        return *this;
    }
    TBmpSpec& Depth(int B, std::uint32_t C = 0) {
        Bits = B;
        Compression = C;
        return *this;
    }
    TBmpSpec& CoreHeader() {
        Core = true;
        return *this;
    }
    TBmpSpec& Colors(std::vector<TColor> P) {
        Palette = std::move(P);
        return *this;
    }
    TBmpSpec& Data(TBytes D) {
        Pixels = std::move(D);
        return *this;
    }
    TBmpSpec& BitFields(std::vector<std::uint32_t> M) {
        Masks = std::move(M);
        return *this;
    }
};

TBytes MakeBmp(const TBmpSpec& S) {
    TBytes b{'B', 'M'};
    const std::uint32_t headerSize = S.Core ? 12 : 40;
    const std::uint32_t entry = S.Core ? 3 : 4;
    // The pixels follow the 14-byte file header, the info header, the masks and the palette. The
    // 5-6-5 image below has three masks and no palette: 14 + 40 + 12 = 66.
    const std::uint32_t offset = 14 + headerSize + entry * static_cast<std::uint32_t>(S.Palette.size()) +
                                 4 * static_cast<std::uint32_t>(S.Masks.size());
    Put32(b, offset + static_cast<std::uint32_t>(S.Pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, headerSize);
    if (S.Core) {
        // The core header holds 16-bit sizes and has no field for the number of colours, which is
        // why the core test passes a full palette of 256.
        Put16(b, S.Width);
        Put16(b, S.Height);
        Put16(b, 1);
        Put16(b, S.Bits);
    } else {
        // The cast keeps the two's complement bits, so a width of -4 is written as 0xFFFFFFFC.
        Put32(b, static_cast<std::uint32_t>(S.Width));
        Put32(b, static_cast<std::uint32_t>(S.Height));
        Put16(b, 1);
        Put16(b, S.Bits);
        Put32(b, S.Compression);
        Put32(b, static_cast<std::uint32_t>(S.Pixels.size()));
        Put32(b, 0);
        Put32(b, 0);
        Put32(b, static_cast<std::uint32_t>(S.Palette.size()));
        Put32(b, 0);
    }
    for (std::uint32_t m : S.Masks) Put32(b, m);
    for (TColor c : S.Palette) {
        // Palette entries are stored blue, green, red, with a fourth zero byte except after a core
        // header.
        b.push_back(GetBValue(c));
        b.push_back(GetGValue(c));
        b.push_back(GetRValue(c));
        if (!S.Core) b.push_back(0);
    }
    b.insert(b.end(), S.Pixels.begin(), S.Pixels.end());
    return b;
}

// Lists the pixels row by row from the top, so (x, y) is at y * Width + x. Alpha is dropped.
std::vector<TColor> Colors(const TSurface& S) {
    std::vector<TColor> result;
    for (int y = 0; y < S.Height(); ++y)
        for (int x = 0; x < S.Width(); ++x) result.push_back(ARGBToColor(S.Pixel(x, y)));
    return result;
}

const std::vector<TColor> Four = {clBlack, clRed, clLime, clBlue};

TEST(Bmp, WrittenBitmapsReadBackAtEveryDepth) {
    // Five pixels make rows that need padding to a multiple of four bytes: 15 bytes become 16 at
    // 24 bits, and 3 become 4 at 4 bits.
    TSurface image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.SetPixel(x, y, RGBToARGB(Four[(x + y) % 4]));
    std::vector<std::uint32_t> palette;
    for (TColor c : Four) palette.push_back(RGBToARGB(c));
    for (int bits : {4, 8, 24, 32}) {
        const TDecodedImage back = ReadBmp(WriteBmp(image, bits, palette));
        EXPECT_EQ(back.BitsPerPixel, bits);
        EXPECT_TRUE(back.Pixels == image) << bits;
        if (bits <= 8) {
            // Only four colours go in, but the table read back has its full length, 16 or 256
            // entries.
            EXPECT_EQ(back.Palette.size(), std::size_t(1) << bits);
        }
    }
    const std::vector<std::uint32_t> mono = {RGBToARGB(clBlack), RGBToARGB(clWhite)};
    const TDecodedImage one = ReadBmp(WriteBmp(image, 1, mono));
    EXPECT_EQ(Colors(one.Pixels)[0], clBlack);
    // Lime differs from black in one channel and from white in two.
    EXPECT_EQ(Colors(one.Pixels)[2], clBlack); // lime is nearer black than white
    // A palette depth cannot be written without any colours to choose from.
    EXPECT_THROW(WriteBmp(image, 4, {}), EInvalidGraphic);
}

TEST(Bmp, ReadsTopDownCoreHeaderAndBitFields) {
    // Bottom-up rows: the first stored row is the bottom one.
    const TBytes bottomUp = MakeBmp(TBmpSpec().Size(1, 2).Depth(24).Data({0, 0, 255, 0, 0, 255, 0, 0}));
    // Each row is one pixel of three bytes, blue first, and one byte of padding. The first row
    // stored is red and belongs at the bottom, so lime is listed first.
    EXPECT_EQ(Colors(ReadBmp(bottomUp).Pixels), (std::vector<TColor>{clLime, clRed}));
    TBytes topDown = bottomUp;
    // The height starts at byte 22, after the 14-byte file header, the header size and the width.
    // 0xFFFFFFFE is -2.
    topDown[22] = 0xFE; // height -2
    topDown[23] = topDown[24] = topDown[25] = 0xFF;
    EXPECT_EQ(Colors(ReadBmp(topDown).Pixels), (std::vector<TColor>{clRed, clLime}));

    const TBytes core = MakeBmp(TBmpSpec()
                                    .Size(3, 1)
                                    .Depth(8)
                                    .CoreHeader()
                                    .Colors(std::vector<TColor>(256, clWhite))
                                    .Data({0, 1, 2, 0}));
    TBytes tinted = core;
    // The palette starts at 14 + 12 = 26 with three bytes per entry, and red is the third of them.
    tinted[26 + 3 * 1 + 2] = 0; // entry 1: red 0 -> cyan
    const TDecodedImage read = ReadBmp(tinted);
    EXPECT_EQ(read.BitsPerPixel, 8);
    EXPECT_EQ(Colors(read.Pixels), (std::vector<TColor>{clWhite, clAqua, clWhite}));

    const TBytes rgb565 = MakeBmp(TBmpSpec()
                                      .Size(2, 1)
                                      .Depth(16, 3)
                                      .Data({0x00, 0xF8, 0x1F, 0x00})
                                      .BitFields({0xF800, 0x07E0, 0x001F}));
    // The pixels are 0xF800 and 0x001F, low byte first: the red mask and the blue mask filled
    // completely.
    EXPECT_EQ(Colors(ReadBmp(rgb565).Pixels), (std::vector<TColor>{clRed, clBlue}));
}

TEST(Bmp, RunLengthEncodedRows) {
    std::vector<TColor> palette(16, clBlack);
    palette[1] = clRed;
    palette[2] = clLime;
    palette[3] = clBlue;
    // RLE8, 5 x 3, bottom row first: a run of two reds, an absolute run of three (padded), the end of
    // the line, a delta one right and one up, a blue, the end of the bitmap.
    const TBytes rle8 = MakeBmp(TBmpSpec().Size(5, 3).Depth(8, 1).Colors(palette).Data(
        {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 1, 1, 1, 3, 0, 1}));
    // After the end of the first line the position is (0, 1) counted from the bottom, and the
    // delta moves it to (1, 2), in the top row. The middle row is skipped and keeps colour 0,
    // black.
    EXPECT_EQ(Colors(ReadBmp(rle8).Pixels),
              (std::vector<TColor>{clBlack, clBlue, clBlack, clBlack, clBlack,  //
                                   clBlack, clBlack, clBlack, clBlack, clBlack, //
                                   clRed, clRed, clLime, clBlue, clLime}));

    // RLE4, 6 x 1: three pixels alternating 1 and 2, then an absolute run of three nibbles.
    const TBytes rle4 =
        MakeBmp(TBmpSpec().Size(6, 1).Depth(4, 2).Colors(palette).Data({3, 0x12, 0, 3, 0x31, 0x20, 0, 1}));
    // The run repeats the nibbles 1, 2, 1. The absolute part reads 3, 1, 2 from 0x31 and 0x20, and
    // the last nibble only fills the byte.
    EXPECT_EQ(Colors(ReadBmp(rle4).Pixels),
              (std::vector<TColor>{clRed, clLime, clRed, clBlue, clRed, clLime}));
}

TEST(Bmp, MalformedFilesRaiseInvalidGraphic) {
    const std::vector<TColor> palette(16, clWhite);
    // At four bytes a pixel this would take 40 GB, so the size has to be refused before memory is
    // requested.
    TBytes huge = MakeBmp(TBmpSpec().Size(100000, 100000).Depth(24));
    // Four rows of 12 bytes need 48, and only 40 are there.
    TBytes truncatedRows = MakeBmp(TBmpSpec().Size(4, 4).Depth(24).Data(TBytes(40)));
    // A valid 2 x 2 image, with rows of 6 bytes padded to 8, so a case derived from it fails for
    // its one change alone.
    const TBytes small = MakeBmp(TBmpSpec().Data(TBytes(16)));
    TBytes zeroPlanes = small;
    // The number of planes follows the height, at byte 14 + 4 + 4 + 4 = 26.
    zeroPlanes[26] = 0;
    // The run-length cases break one bound each: a run of five in a row of two, a jump of (9, 9)
    // in a 2 x 2 image, four pixels announced with one byte left, and a run after two line ends in
    // an image of one row.
    const struct {
        const char* Name;
        TBytes Data;
    } cases[] = {
        {"empty", {}},
        {"not a bitmap", {'P', 'K', 3, 4}},
        {"truncated header", TBytes(small.begin(), small.begin() + 20)},
        {"absurd dimensions", huge},
        {"negative width", MakeBmp(TBmpSpec().Size(-4, 2).Data(TBytes(16)))},
        {"truncated rows", truncatedRows},
        {"no planes", zeroPlanes},
        {"bad depth", MakeBmp(TBmpSpec().Depth(7).Data(TBytes(16)))},
        {"unknown compression", MakeBmp(TBmpSpec().Depth(24, 9).Data(TBytes(16)))},
        {"RLE run past the row",
         MakeBmp(TBmpSpec().Size(2, 1).Depth(8, 1).Colors(palette).Data({5, 1, 0, 1}))},
        {"RLE delta out of the image",
         MakeBmp(TBmpSpec().Size(2, 2).Depth(8, 1).Colors(palette).Data({0, 2, 9, 9, 0, 1}))},
        {"RLE cut mid-command", MakeBmp(TBmpSpec().Size(2, 1).Depth(8, 1).Colors(palette).Data({0, 4, 1}))},
        {"RLE below the image",
         MakeBmp(TBmpSpec().Size(2, 1).Depth(8, 1).Colors(palette).Data({0, 0, 0, 0, 2, 1}))},
        {"RLE with the wrong depth", MakeBmp(TBmpSpec().Size(2, 1).Depth(24, 1).Data({0, 1}))},
    };
    for (const auto& c : cases) EXPECT_THROW(ReadBmp(c.Data), EInvalidGraphic) << c.Name;
}

// A PNG signature and IHDR chunk, with a correct CRC, announcing the given size.
TBytes PngHeader(std::uint32_t Width, std::uint32_t Height) {
    // After the signature comes the chunk's length, 13, with the high byte first as in all PNG
    // numbers.
    TBytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {Width, Height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<Byte>(v >> shift));
    // Eight bits per channel, colour type 6 (RGB with alpha), then the standard compression and
    // filter methods and no interlacing.
    for (Byte v : {8, 6, 0, 0, 0}) b.push_back(v);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12.
    const uLong crc = crc32(0, b.data() + 12, 17);
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<Byte>(crc >> shift));
    return b;
}

TEST(Png, RoundTripKeepsAlpha) {
    TSurface image(3, 2, 0xFF102030);
    image.SetPixel(1, 1, 0x80FF0000);
    // Fully transparent, next to half-transparent and opaque pixels; the comparison below includes
    // alpha.
    image.SetPixel(2, 0, 0x00000000);
    const TBytes data = WritePng(image);
    EXPECT_TRUE(IsPng(data));
    EXPECT_FALSE(IsBmp(data));
    EXPECT_TRUE(ReadPng(data) == image);
}

TEST(Png, MalformedFilesRaiseInvalidGraphic) {
    // Cutting 20 bytes from its end removes the 12-byte end chunk and 8 bytes of the chunk before
    // it.
    TBytes valid = WritePng(TSurface(4, 4));
    const struct {
        const char* Name;
        TBytes Data;
    } cases[] = {
        {"empty", {}},
        {"signature only", TBytes(valid.begin(), valid.begin() + 8)},
        {"truncated", TBytes(valid.begin(), valid.begin() + static_cast<long>(valid.size()) - 20)},
        {"absurd dimensions", PngHeader(100000, 100000)},
        {"no image data", PngHeader(4, 4)},
        {"a bitmap", {'B', 'M', 0, 0}},
    };
    for (const auto& c : cases) EXPECT_THROW(ReadPng(c.Data), EInvalidGraphic) << c.Name;
    // A surface without pixels cannot be written as a PNG, so the writer raises the same error as
    // the reader.
    EXPECT_THROW(WritePng(TSurface()), EInvalidGraphic);
}

} // namespace
} // namespace fw
