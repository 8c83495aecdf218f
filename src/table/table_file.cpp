/*
 * Reads and writes the table file layout through small buffered readers and writers over POSIX
 * descriptors, and reports every failure as an exception. Loading clears the table and rebuilds it
 * inside BeginUpdate/EndUpdate, so the listener is told once even when reading fails part-way.
 * Saving resolves symlinks first, then writes the whole table to a hidden temporary file beside
 * the target. It then sets the file's mode and, where it can, its owner, syncs it, renames it over
 * the target and finally syncs the directory.
 */
#include "table/table_file.h"

#include "table/record_table.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantle {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// Owns a descriptor and closes it on destruction unless Close already did; a negative value means
// none is held.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return m_fd; }
    // Closes now and reports whether the close succeeded (a late write error shows up here).
    bool Close() {
        // The exchange leaves -1 behind, so the destructor does not close the descriptor a second
        // time.
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Buffered reader that never allocates by a size read from the file: everything it hands out is
// at most 255 bytes, and skips on regular files are checked against the bytes that are left.
class FileReader {
public:
    // Only a regular file's st_size tells how many bytes remain; for pipes and devices Skip must
    // read through instead.
    FileReader(int fd, const struct stat& st)
        : m_fd(fd), m_sizeKnown(S_ISREG(st.st_mode)), m_size(static_cast<uint64_t>(st.st_size)) {}

    // Fill throws at end of file, so Read either delivers all n bytes or throws; it never returns
    // partial data.
    void Read(void* dst, std::size_t n) {
        auto* out = static_cast<unsigned char*>(dst);
        while (n > 0) {
            if (m_pos == m_len)
                Fill();
            const std::size_t take = std::min(n, m_len - m_pos);
            std::memcpy(out, m_buffer.data() + m_pos, take);
            m_pos += take;
            out += take;
            n -= take;
        }
    }

    int32_t ReadInt32() {
        unsigned char b[4];
        Read(b, sizeof b);
        return DecodeInt32(b);
    }

    // E.g. 10 bytes buffered and n = 30: the buffer is used up, then the remaining 20 are skipped
    // by lseek.
    void Skip(uint64_t n) {
        const std::size_t buffered = std::min<uint64_t>(n, m_len - m_pos);
        m_pos += buffered;
        n -= buffered;
        if (n == 0)
            return;
        if (m_sizeKnown) {
            // The kernel offset lies past everything buffered, so m_size minus it is exactly what
            // remains; a header size claiming more than that fails instead of seeking beyond the
            // end.
            const off_t here = ::lseek(m_fd, 0, SEEK_CUR);
            if (here < 0 || static_cast<uint64_t>(here) > m_size || n > m_size - static_cast<uint64_t>(here))
                throw EReadError();
            if (::lseek(m_fd, static_cast<off_t>(n), SEEK_CUR) < 0)
                throw EReadError();
            // The buffer is now used up (m_pos == m_len), so the next Read refills from the new
            // offset.
            return;
        }
        while (n > 0) {
            Fill();
            const std::size_t take = std::min<uint64_t>(n, m_len);
            // m_pos = take keeps the rest of the last buffer for the reads that follow.
            m_pos = take;
            n -= take;
        }
    }

    // Little-endian; e.g. bytes 18 00 00 00 give 24, and FF FF FF FF give -1.
    static int32_t DecodeInt32(const unsigned char* b) {
        const uint32_t u = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        return static_cast<int32_t>(u);
    }

private:
    void Fill() {
        ssize_t got;
        do {
            got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        } while (got < 0 && errno == EINTR);
        // Both end of file (0) and a read error throw, so a truncated file fails rather than
        // yielding a partial row.
        if (got <= 0)
            throw EReadError();
        m_pos = 0;
        m_len = static_cast<std::size_t>(got);
    }

    int m_fd;
    bool m_sizeKnown;
    uint64_t m_size;
    std::vector<unsigned char> m_buffer = std::vector<unsigned char>(kBufferSize);  // off the stack
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
};

void ReadRecord(FileReader& in, RecordRow& row, int depth) {
    if (depth > kMaxRowDepth)
        throw EReadError();
    const int32_t headerSize = in.ReadInt32();
    // Header sizes below 24 are rejected; e.g. 32 reads the 24 known bytes and skips the other 8.
    if (headerSize < kRowHeaderSize)
        throw EReadError();
    // The whole header block is read before any field is set, so a cut header leaves the defaults.
    unsigned char header[kRowHeaderSize];
    in.Read(header, sizeof header);
    in.Skip(static_cast<uint64_t>(headerSize - kRowHeaderSize));
    row.imageIndex = FileReader::DecodeInt32(header);
    row.selectedIndex = FileReader::DecodeInt32(header + 4);
    row.stateIndex = FileReader::DecodeInt32(header + 8);
    row.tag = static_cast<uint32_t>(FileReader::DecodeInt32(header + 12));
    const int32_t childCount = FileReader::DecodeInt32(header + 16);
    const int32_t cellCount = FileReader::DecodeInt32(header + 20);

    // A length byte is at most 255, so every cell fits this buffer; a negative cell or child count
    // reads nothing.
    char text[kMaxCellBytes];
    for (int32_t c = 0; c < cellCount; ++c) {
        unsigned char length;
        in.Read(&length, 1);
        in.Read(text, length);
        row.SetValue(c, std::string_view(text, length));
    }
    for (int32_t i = 0; i < childCount; ++i) {
        // The child is appended before it is read, so a child that fails part-way stays in the
        // tree with whatever was read into it.
        row.children.emplace_back();
        ReadRecord(in, row.children.back(), depth + 1);
    }
}

// Buffered writer with no flush on destruction: the caller must call Flush, or the buffered tail
// is lost.
class FileWriter {
public:
    explicit FileWriter(int fd) : m_fd(fd) {}

    void Write(const void* src, std::size_t n) {
        const auto* in = static_cast<const unsigned char*>(src);
        while (n > 0) {
            if (m_len == m_buffer.size())
                Flush();
            const std::size_t take = std::min(n, m_buffer.size() - m_len);
            std::memcpy(m_buffer.data() + m_len, in, take);
            m_len += take;
            in += take;
            n -= take;
        }
    }

    void WriteInt32(int32_t value) {
        const auto u = static_cast<uint32_t>(value);
        const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                    static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
        Write(b, sizeof b);
    }

    // Loops over partial writes and retries EINTR; a write that returns 0 counts as a failure.
    void Flush() {
        std::size_t done = 0;
        while (done < m_len) {
            const ssize_t put = ::write(m_fd, m_buffer.data() + done, m_len - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                throw EWriteError();
            done += static_cast<std::size_t>(put);
        }
        m_len = 0;
    }

private:
    int m_fd;
    std::vector<unsigned char> m_buffer = std::vector<unsigned char>(kBufferSize);  // off the stack
    std::size_t m_len = 0;
};

// Counts above INT32_MAX throw rather than wrap into a negative field that a reader would take as
// zero entries.
int32_t CountField(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw EWriteError();
    return static_cast<int32_t>(n);
}

// Fields go in the order ReadRecord expects; e.g. a 300-byte cell is written as length 255
// followed by its first 255 bytes.
void WriteRecord(FileWriter& out, const RecordRow& row) {
    out.WriteInt32(kRowHeaderSize);
    out.WriteInt32(row.imageIndex);
    out.WriteInt32(row.selectedIndex);
    out.WriteInt32(row.stateIndex);
    out.WriteInt32(static_cast<int32_t>(row.tag));
    out.WriteInt32(CountField(row.children.size()));
    out.WriteInt32(CountField(row.cells.size()));
    for (const std::string& cell : row.cells) {
        const auto length = static_cast<unsigned char>(std::min(cell.size(), kMaxCellBytes));
        out.Write(&length, 1);
        out.Write(cell.data(), length);
    }
    for (const RecordRow& child : row.children)
        WriteRecord(out, child);
}

// E.g. "a/b" gives "a", "/a" gives "/", and "a" gives ".".
std::string DirName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Follows symlinks so that saving replaces the file a link points to, not the link itself.
// The final target may not exist yet (a dangling link names the file to create).
std::string ResolveSaveTarget(const std::string& path) {
    std::string target = path;
    // Follows at most 40 links; a relative link is read against the link's own directory, e.g.
    // "/x/l" pointing to "d/f" becomes "/x/d/f".
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        // A result that fills the whole buffer may be truncated, so it is treated as a failure.
        if (n < 0 || static_cast<std::size_t>(n) >= link.size())
            throw EFCreateError(path);
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : DirName(target) + "/" + link;
    }
    throw EFCreateError(path);  // a link loop
}

mode_t CurrentUmask() {
    // /proc avoids the umask() set-and-restore race with other threads.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The value after "Umask:" is parsed as octal and masked to the permission bits.
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace

void RecordTable::LoadFromFile(const std::string& path) {
    int raw;
    do {
        // open is retried when a signal interrupts it; a directory is rejected even though it
        // opens.
        raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0)
        throw EFOpenError(path);
    Fd fd(raw);
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw EFOpenError(path);

    FileReader in(fd.Get(), st);
    BeginUpdate();
    // If reading fails, the table keeps the rows read so far; the catch still balances BeginUpdate
    // so the listener hears about them.
    try {
        Clear();
        // A negative count loads no rows.
        const int32_t rowCount = in.ReadInt32();
        for (int32_t i = 0; i < rowCount; ++i)
            ReadRecord(in, *AddRow(), 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void RecordTable::SaveToFile(const std::string& path, unsigned createMode) const {
    if (path.empty() || path.back() == '/')
        throw EFCreateError(path);
    const std::string target = ResolveSaveTarget(path);
    const std::string dir = DirName(target);
    const std::string base = target.substr(target.find_last_of('/') + 1);

    struct stat old;
    const bool existed = ::stat(target.c_str(), &old) == 0;
    // An existing file keeps its permission bits; a new one gets createMode less the umask, e.g.
    // 0666 & ~022 = 0644.
    const mode_t mode =
        existed ? (old.st_mode & 07777) : (static_cast<mode_t>(createMode) & 07777 & ~CurrentUmask());

    // Hidden temp name next to the target so the final rename stays within one file system.
    std::string temp = dir + "/." + base.substr(0, 100) + ".XXXXXX";
    const int raw = ::mkostemp(temp.data(), O_CLOEXEC);
    if (raw < 0)
        throw EFCreateError(path);
    Fd fd(raw);
    try {
        FileWriter out(fd.Get());
        out.WriteInt32(CountField(m_rows.size()));
        for (const auto& row : m_rows)
            WriteRecord(out, *row);
        out.Flush();
        if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
            // Best effort: only a privileged caller can hand the file back to its owner.
            [[maybe_unused]] const int ignored = ::fchown(fd.Get(), old.st_uid, old.st_gid);
        }
        // The mode is set and the data synced before the rename, so the target never appears with
        // partial data or a temporary mode; a failed close counts as a write error.
        if (::fchmod(fd.Get(), mode) != 0 || ::fsync(fd.Get()) != 0 || !fd.Close())
            throw EWriteError();
        // rename replaces the target in one step, so readers see either the old file or the
        // complete new one.
        if (::rename(temp.c_str(), target.c_str()) != 0)
            throw EWriteError();
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }

    // Make the rename itself durable; the data is already safe, so a failure here is not an error.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace vantle
