/*
 * Implements the file interfaces on POSIX calls, turning errno values into DBIERR codes.
 * RealFileSystem gives the one shared file system, whose Open hands out files that own their
 * descriptors, and those files in turn make locks and read-only mappings. On top of the abstract
 * interfaces sit helpers that work with any file system: a case-blind name search, a read that
 * must be complete, and a replacement that writes a temporary file and renames it over the target
 * on Commit.
 */
#include "engine/io/file.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::io {

namespace {

// Owns the mapped range, so pointers into Data die with this object. A mapping does not depend on
// its descriptor and may outlive the file that made it.
class TPosixMapping : public TMapping {
public:
    TPosixMapping(void* Address, std::uint64_t Bytes) {
        Data = static_cast<const std::uint8_t*>(Address);
        Size = Bytes;
    }
    ~TPosixMapping() override { munmap(const_cast<std::uint8_t*>(Data), Size); }
};

class TPosixFile : public TFile {
public:
    explicit TPosixFile(int Descriptor) : FDescriptor(Descriptor) {}
    ~TPosixFile() override { close(FDescriptor); }

    DBIResult Read(std::uint64_t Offset, void* Data, std::size_t Count, std::size_t& Got) override {
        Got = 0;
        while (Got < Count) {
            ssize_t N = pread(FDescriptor, static_cast<char*>(Data) + Got, Count - Got, off_t(Offset + Got));
            // A signal interrupted the call before it moved any bytes, so the same range is tried
            // again.
            if (N < 0 && errno == EINTR) continue;
            if (N < 0) return DBIERR_READERR;
            // End of file is no error: asking for 100 bytes at offset 60 of an 80-byte file
            // returns DBIERR_NONE with Got at 20. Callers must check Got or use ReadExact.
            if (N == 0) break;
            Got += std::size_t(N);
        }
        return DBIERR_NONE;
    }

    DBIResult Write(std::uint64_t Offset, const void* Data, std::size_t Count) override {
        std::size_t Done = 0;
        while (Done < Count) {
            ssize_t N = pwrite(FDescriptor, static_cast<const char*>(Data) + Done, Count - Done,
                               off_t(Offset + Done));
            if (N < 0 && errno == EINTR) continue;
            // Zero counts as failure too, since retrying without progress could loop forever.
            if (N <= 0) return DBIERR_WRITEERR;
            Done += std::size_t(N);
        }
        return DBIERR_NONE;
    }

    DBIResult Sync() override { return fdatasync(FDescriptor) == 0 ? DBIERR_NONE : DBIERR_WRITEERR; }

    DBIResult Size(std::uint64_t& Bytes) override {
        struct stat Info;
        if (fstat(FDescriptor, &Info) != 0) return DBIERR_READERR;
        Bytes = std::uint64_t(Info.st_size);
        return DBIERR_NONE;
    }

    DBIResult Truncate(std::uint64_t Bytes) override {
        return ftruncate(FDescriptor, off_t(Bytes)) == 0 ? DBIERR_NONE : DBIERR_WRITEERR;
    }

    DBIResult Lock(std::uint64_t Offset, std::uint64_t Length, TLockKind Kind) override {
        return SetLock(Offset, Length, Kind == lkShared ? F_RDLCK : F_WRLCK);
    }

    DBIResult Unlock(std::uint64_t Offset, std::uint64_t Length) override {
        return SetLock(Offset, Length, F_UNLCK);
    }

    std::unique_ptr<TMapping> Map() override {
        std::uint64_t Bytes = 0;
        // mmap rejects a length of zero, so an empty file gives null just as a failed mapping
        // does; callers must handle null.
        if (Size(Bytes) != DBIERR_NONE || Bytes == 0) return nullptr;
        void* Address = mmap(nullptr, Bytes, PROT_READ, MAP_SHARED, FDescriptor, 0);
        if (Address == MAP_FAILED) return nullptr;
        madvise(Address, Bytes, MADV_SEQUENTIAL);
        return std::make_unique<TPosixMapping>(Address, Bytes);
    }

private:
    DBIResult SetLock(std::uint64_t Offset, std::uint64_t Length, short Type) {
        // The braces zero the remaining fields; l_pid must be 0 for this kind of lock request.
        struct flock Request {};
        Request.l_type = Type;
        Request.l_whence = SEEK_SET;
        Request.l_start = off_t(Offset);
        Request.l_len = off_t(Length);
        // These locks belong to the open file description, not the process. Two opens of one file
        // within the program therefore conflict with each other, and closing one does not drop the
        // other's locks. The call returns at once instead of waiting for a holder.
        if (fcntl(FDescriptor, F_OFD_SETLK, &Request) == 0) return DBIERR_NONE;
        // The first two codes mean another holder has a conflicting lock; anything else is
        // reported as a lack of access.
        return errno == EAGAIN || errno == EACCES ? DBIERR_LOCKED : DBIERR_FILENOACCESS;
    }

    int FDescriptor;
};

class TPosixFileSystem : public TFileSystem {
public:
    DBIResult Open(const std::string& Path, unsigned Flags, std::unique_ptr<TFile>& File) override {
        int Mode = (Flags & ofWrite) ? O_RDWR : O_RDONLY;
        if (Flags & ofCreate) Mode |= O_CREAT;
        if (Flags & ofTruncate) Mode |= O_TRUNC;
        // O_EXCL makes creation fail when the name exists, which comes back below as
        // DBIERR_TABLEEXISTS.
        if (Flags & ofNew) Mode |= O_CREAT | O_EXCL;
        // Exclusive byte-range locks need a descriptor open for writing, so a read-only open asks
        // for one too (nothing is written through it) and settles for reading where refused.
        int Descriptor = open(Path.c_str(), (Mode == O_RDONLY ? O_RDWR : Mode) | O_CLOEXEC, 0644);
        // Mode still holds what the caller asked for, so only a plain read-only open gets this
        // second try; a refused write open fails.
        if (Descriptor < 0 && Mode == O_RDONLY && (errno == EACCES || errno == EROFS || errno == EPERM))
            Descriptor = open(Path.c_str(), Mode | O_CLOEXEC);
        if (Descriptor < 0) {
            if (errno == ENOENT) return DBIERR_NOSUCHTABLE;
            if (errno == EEXIST) return DBIERR_TABLEEXISTS;
            return DBIERR_FILENOACCESS;
        }
        File = std::make_unique<TPosixFile>(Descriptor);
        return DBIERR_NONE;
    }

    DBIResult Rename(const std::string& From, const std::string& To) override {
        return rename(From.c_str(), To.c_str()) == 0 ? DBIERR_NONE : DBIERR_WRITEERR;
    }

    DBIResult Remove(const std::string& Path) override {
        return unlink(Path.c_str()) == 0 ? DBIERR_NONE : DBIERR_FILEDELETEFAIL;
    }

    bool Exists(const std::string& Path) override { return access(Path.c_str(), F_OK) == 0; }

    std::vector<std::string> List(const std::string& Directory) override {
        std::vector<std::string> Names;
        DIR* Handle = opendir(Directory.empty() ? "." : Directory.c_str());
        if (!Handle) return Names;
        while (dirent* Entry = readdir(Handle))
            if (std::string Name = Entry->d_name; Name != "." && Name != "..") Names.push_back(Name);
        closedir(Handle);
        return Names;
    }
};

} // namespace

TFileSystem& RealFileSystem() {
    // Never destroyed: tables still open when the program ends close through it, after every
    // ordinary static is gone.
    static TPosixFileSystem* Files = new TPosixFileSystem;
    return *Files;
}

std::string FindCaseInsensitive(TFileSystem& Files, const std::string& Path) {
    // An exact match wins over names that differ in case.
    if (Files.Exists(Path)) return Path;
    std::size_t Slash = Path.rfind('/');
    std::string Directory = Slash == std::string::npos ? std::string() : Path.substr(0, Slash);
    std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
    for (const std::string& Entry : Files.List(Directory))
        if (strcasecmp(Entry.c_str(), Name.c_str()) == 0)
            return Slash == std::string::npos ? Entry : Directory + "/" + Entry;
    // Without a match the path comes back unchanged, so a later open reports the missing file
    // under the name asked for.
    return Path;
}

DBIResult ReadExact(TFile& File, std::uint64_t Offset, void* Data, std::size_t Count) {
    std::size_t Got = 0;
    if (DBIResult Result = File.Read(Offset, Data, Count, Got)) return Result;
    // Here a short read is an error, unlike in Read itself.
    return Got == Count ? DBIERR_NONE : DBIERR_READERR;
}

// The temporary file sits beside its target ("a.dbf" gets "a.dbf.new~"), which keeps the rename
// within one directory.
TReplacement::TReplacement(TFileSystem& Files, std::string Path)
    : FFiles(Files), FPath(std::move(Path)), FTemporary(FPath + ".new~") {}

TReplacement::~TReplacement() {
    // Closes the file before its name is removed. Without a successful Commit the temporary goes
    // and the target keeps its old contents.
    FFile.reset();
    if (!FCommitted && !FTemporary.empty()) FFiles.Remove(FTemporary);
}

DBIResult TReplacement::Begin() {
    return FFiles.Open(FTemporary, ofRead | ofWrite | ofCreate | ofTruncate, FFile);
}

// Needs a successful Begin first, because FFile is used unchecked. Syncing comes before the rename
// so that the target name does not come to stand for contents that failed to flush. If either step
// fails, FCommitted stays false and the destructor cleans up.
DBIResult TReplacement::Commit() {
    if (DBIResult Result = FFile->Sync()) return Result;
    if (DBIResult Result = FFiles.Rename(FTemporary, FPath)) return Result;
    FCommitted = true;
    return DBIERR_NONE;
}

} // namespace engine::io
