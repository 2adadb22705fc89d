/*
 * Implements block input and output over memory and over files behind one seekable interface. Read
 * and Write may move fewer bytes than asked; ReadBuffer and WriteBuffer turn such a shortfall into
 * an exception, and the copying, loading and saving methods rely on them. Memory streams keep
 * their own position next to the data, while file streams leave it to the operating system's
 * descriptor.
 */
#include "framework/core/streams.h"

#include "framework/core/class_impl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fw {

FW_IMPLEMENT_CLASS(TStream)
FW_IMPLEMENT_CLASS(TCustomMemoryStream)
FW_IMPLEMENT_CLASS(TMemoryStream)
FW_IMPLEMENT_CLASS(TFileStream)
FW_IMPLEMENT_CLASS(TStringStream)

Int64 TStream::Size() {
    // The size is found by seeking to the end, so the old position is noted first and restored
    // afterwards.
    const Int64 position = Seek(0, soFromCurrent);
    const Int64 size = Seek(0, soFromEnd);
    Seek(position, soFromBeginning);
    return size;
}

void TStream::ReadBuffer(void* Buffer, Int64 Count) {
    // A short read has still moved the position and filled part of the buffer by the time this
    // throws.
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, Int64 Count) {
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    constexpr Int64 chunk = 64 * 1024;
    // The buffer never exceeds one chunk: 150000 bytes go across as 65536, 65536 and 18928.
    std::vector<Byte> buffer(static_cast<std::size_t>(std::min(Count, chunk)));
    for (Int64 left = Count; left > 0;) {
        const Int64 n = std::min(left, chunk);
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return Count;
}

Int64 TCustomMemoryStream::Read(void* Buffer, Int64 Count) {
    const Int64 size = Size();
    // A position past the end would make the remaining length below negative, so it is caught
    // here.
    if (FPosition < 0 || Count <= 0 || FPosition >= size) return 0;
    const Int64 n = std::min(Count, size - FPosition);
    std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

Int64 TCustomMemoryStream::Write(const void* Buffer, Int64 Count) {
    if (FPosition < 0 || Count <= 0) return 0;
    const Int64 end = FPosition + Count;
    // Growing comes before the copy because it may move the block. Writing 2 bytes at position 5
    // of a 3-byte stream makes it 7 long, with bytes 3 and 4 zero.
    if (end > Size()) SetSize(end);
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition = end;
    return Count;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    switch (Origin) {
    case soFromBeginning:
        // No range check is made here; Read and Write deal with positions outside the data.
        FPosition = Offset;
        break;
    case soFromCurrent:
        FPosition += Offset;
        break;
    case soFromEnd:
        FPosition = Size() + Offset;
        break;
    }
    return FPosition;
}

void TCustomMemoryStream::SetSize(Int64 NewSize) {
    if (NewSize < 0) throw EStreamError("Stream size out of bounds (" + std::to_string(NewSize) + ")");
    const Int64 position = FPosition;
    try {
        // A size beyond the string's limit raises length_error and a failed allocation bad_alloc;
        // callers see EOutOfMemory for both.
        FData.resize(static_cast<std::size_t>(NewSize));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory");
    } catch (const std::length_error&) {
        throw EOutOfMemory("Out of memory");
    }
    // Shrinking pulls a position beyond the new end back to it; growing leaves the position alone.
    FPosition = std::min(position, NewSize);
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    // Writes the whole block whatever the current position, which does not move.
    Stream->WriteBuffer(FData.data(), Size());
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

void TMemoryStream::Clear() {
    FData.clear();
    // clear alone would normally keep the capacity, so this asks for the memory to be released.
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    // Rewinding makes the load cover the whole source; Size restores that position before the
    // read.
    Stream->SetPosition(0);
    const Int64 size = Stream->Size();
    SetSize(size);
    Stream->ReadBuffer(FData.data(), size);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

namespace {

int OpenFlags(Word Mode) {
    // All the fmCreate bits must be set. They overlap neither the access nor the share bits, so a
    // share mode can be or'ed in.
    if ((Mode & fmCreate) == fmCreate) return O_RDWR | O_CREAT;
    switch (Mode & 0x0003) {
    case fmOpenWrite:
        return O_WRONLY;
    case fmOpenReadWrite:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

int LockFor(Word Mode) {
    switch (Mode & 0x00F0) {
    case fmShareExclusive:
    case fmShareDenyRead:
        return LOCK_EX;
    case fmShareDenyWrite:
        return LOCK_SH;
    default:
        // Zero tells the constructor to take no lock.
        return 0;
    }
}

// Repeats a read or write step until Count bytes have moved, the file ends or the step fails;
// answers the bytes moved.
template <class Step> Int64 Transfer(Int64 Count, Step Once) {
    Int64 done = 0;
    while (done < Count) {
        const ssize_t n = Once(done, static_cast<std::size_t>(Count - done));
        // A signal interrupted the call before any byte moved, so the same step is tried again.
        if (n < 0 && errno == EINTR) continue;
        // A failure after some progress still answers the bytes already moved.
        if (n <= 0) break;
        done += n;
    }
    return done;
}

} // namespace

TFileStream::TFileStream(const String& FileName, Word Mode) : FFileName(FileName) {
    const bool create = (Mode & fmCreate) == fmCreate;
    auto fail = [&](int Error) {
        // The destructor does not run when a constructor throws, so the handle is closed here. The
        // error number arrives by value, so close cannot overwrite it.
        if (FHandle >= 0) ::close(FHandle);
        FHandle = -1;
        const String what = create ? "Cannot create file \"" : "Cannot open file \"";
        const String text = what + FileName + "\". " + std::strerror(Error);
        if (create) throw EFCreateError(text);
        throw EFOpenError(text);
    };
    FHandle = ::open(FileName.c_str(), OpenFlags(Mode) | O_CLOEXEC, 0666);
    if (FHandle < 0) fail(errno);
    struct stat info {};
    if (::fstat(FHandle, &info) != 0) fail(errno);
    // A directory can be opened for reading, so it has to be refused explicitly.
    if (S_ISDIR(info.st_mode)) fail(EISDIR);
    // Lock before truncating, so a create never empties a file someone else holds.
    if (const int lock = LockFor(Mode); lock != 0 && ::flock(FHandle, lock | LOCK_NB) != 0) fail(errno);
    if (create && ::ftruncate(FHandle, 0) != 0) fail(errno);
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

Int64 TFileStream::Read(void* Buffer, Int64 Count) {
    auto* bytes = static_cast<Byte*>(Buffer);
    return Transfer(Count, [&](Int64 Done, std::size_t Left) { return ::read(FHandle, bytes + Done, Left); });
}

Int64 TFileStream::Write(const void* Buffer, Int64 Count) {
    const auto* bytes = static_cast<const Byte*>(Buffer);
    return Transfer(Count,
                    [&](Int64 Done, std::size_t Left) { return ::write(FHandle, bytes + Done, Left); });
}

Int64 TFileStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    const int whence = Origin == soFromBeginning ? SEEK_SET : Origin == soFromCurrent ? SEEK_CUR : SEEK_END;
    return ::lseek(FHandle, Offset, whence);
}

void TFileStream::SetSize(Int64 NewSize) {
    const Int64 position = Position();
    if (NewSize < 0 || ::ftruncate(FHandle, NewSize) != 0) throw EWriteError("Stream write error");
    // ftruncate leaves the file offset where it was, so a position beyond the new end is moved
    // back by hand.
    if (position > NewSize) SetPosition(NewSize);
}

String TStringStream::ReadString(Int64 Count) {
    // Limiting the count to the stream's size keeps a huge request from allocating more. At
    // position 8 of 10 bytes, a count of 5 reserves 5 characters and is then cut to the 2 read.
    String result(static_cast<std::size_t>(std::clamp<Int64>(Count, 0, Size())), '\0');
    result.resize(static_cast<std::size_t>(Read(result.data(), static_cast<Int64>(result.size()))));
    return result;
}

void TStringStream::WriteString(const String& AString) {
    // Overwrites from the current position and grows the string only when the text runs past its
    // end.
    Write(AString.data(), static_cast<Int64>(AString.size()));
}

} // namespace fw
