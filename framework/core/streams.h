// Streams: a byte sequence with a position, read and written in blocks. TStream is the abstract
// interface (64-bit sizes and positions); TMemoryStream keeps the bytes in memory, TFileStream
// reads and writes a file, TStringStream keeps them in a string. ReadBuffer and WriteBuffer are
// the all-or-nothing forms: a short transfer raises EReadError or EWriteError.
#pragma once

#include "framework/core/object.h"
#include "framework/core/types.h"

namespace fw {

// Where a Seek offset counts from.
enum TSeekOrigin : Word {
    soFromBeginning,
    soFromCurrent,
    soFromEnd,
};

class TStream : public TObject {
    FW_CLASS(TStream, TObject)

public:
    // Moves up to Count bytes; answers how many moved (0 at the end of the stream).
    virtual Int64 Read(void* Buffer, Int64 Count) = 0;
    virtual Int64 Write(const void* Buffer, Int64 Count) = 0;
    // Answers the new position.
    virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

    Int64 Position() { return Seek(0, soFromCurrent); }
    void SetPosition(Int64 Value) { Seek(Value, soFromBeginning); }
    virtual Int64 Size();
    virtual void SetSize(Int64 NewSize) {}

    void ReadBuffer(void* Buffer, Int64 Count);
    void WriteBuffer(const void* Buffer, Int64 Count);
    // Copies Count bytes from Source's position; Count 0 copies the whole of Source from its start.
    Int64 CopyFrom(TStream* Source, Int64 Count);
};

// Bytes in memory. The position may lie past the end: a write there grows the block and the gap
// reads as zeros. A negative position reads and writes nothing.
class TCustomMemoryStream : public TStream {
    FW_CLASS(TCustomMemoryStream, TStream)

public:
    Int64 Read(void* Buffer, Int64 Count) override;
    Int64 Write(const void* Buffer, Int64 Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    Int64 Size() override { return static_cast<Int64>(FData.size()); }
    void SetSize(Int64 NewSize) override;

    void SaveToStream(TStream* Stream);
    void SaveToFile(const String& FileName);

protected:
    TCustomMemoryStream() = default;
    explicit TCustomMemoryStream(String Data) : FData(std::move(Data)) {}

    String FData;
    Int64 FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    FW_CLASS(TMemoryStream, TCustomMemoryStream)

public:
    TMemoryStream() = default;

    // The bytes; valid until the size changes.
    Byte* Memory() { return reinterpret_cast<Byte*>(FData.data()); }
    void Clear();
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const String& FileName);
};

// Open modes: one access mode, or'ed with one share mode; fmCreate creates or truncates.
enum : Word {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,
};

// A file opened for the life of the stream. Share modes are advisory locks taken without waiting:
// exclusive and deny-read take an exclusive lock, deny-write a shared one, the others none.
class TFileStream : public TStream {
    FW_CLASS(TFileStream, TStream)

public:
    TFileStream(const String& FileName, Word Mode);
    ~TFileStream() override;

    Int64 Read(void* Buffer, Int64 Count) override;
    Int64 Write(const void* Buffer, Int64 Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    void SetSize(Int64 NewSize) override;

    const String& FileName() const { return FFileName; }
    int Handle() const { return FHandle; }

private:
    String FFileName;
    int FHandle = -1;
};

// Bytes kept in a string, read back whole with DataString.
class TStringStream : public TCustomMemoryStream {
    FW_CLASS(TStringStream, TCustomMemoryStream)

public:
    explicit TStringStream(String AString = String()) : TCustomMemoryStream(std::move(AString)) {}

    const String& DataString() const { return FData; }
    // Up to Count characters from the position.
    String ReadString(Int64 Count);
    void WriteString(const String& AString);
};

} // namespace fw
