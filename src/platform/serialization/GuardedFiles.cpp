/*
 * Reads whole files under a size limit, replaces files through a temporary one, checks where a
 * path really leads and makes names printable. A read checks the path, opens it, checks the opened
 * descriptor again and then fills a buffer until the end of the file; its error text passes the
 * name through EscapedName, which builds on Utf8SequenceLength. A write prepares a temporary file
 * in the target's own folder and ends with a rename, syncing the folder before and after it.
 * Expected failures come back as text for the caller to show, and no state is kept between calls.
 */
#include "platform/serialization/GuardedFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

namespace
{
// Uses MB only for exact multiples, so a limit is never shown rounded: 268435456 gives "256 MB",
// while 1572864 (one and a half) stays "1572864 bytes".
std::string SizeText(std::uintmax_t bytes)
{
    constexpr std::uintmax_t megabyte = std::uintmax_t{1} << 20;
    if (bytes >= megabyte && bytes % megabyte == 0)
        return std::to_string(bytes / megabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

// What a file of this mode is, for "is <kind>" messages; empty for a regular file.
std::string_view NotRegularKind(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a regular file";
    if (S_ISSOCK(mode))
        return "is a socket, not a regular file";
    return "is not a regular file";
}

// ELOOP gets its own wording; other errors use the system's text. Pass errno straight after the
// failing call, before another call can overwrite it.
std::string OpenProblem(int error)
{
    if (error == ELOOP)
        return "is a symbolic link that loops";
    return std::string("the file cannot be read: ") + std::strerror(error);
}

// Closes the descriptor when it goes out of scope.
class GuardedDescriptor
{
public:
    explicit GuardedDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~GuardedDescriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    // Not copyable, because two owners would close the same descriptor number twice, and the
    // second close could hit a file opened in between.
    GuardedDescriptor(const GuardedDescriptor&) = delete;
    GuardedDescriptor& operator=(const GuardedDescriptor&) = delete;
    int Get() const noexcept { return descriptor_; }
    /// Closes now; false (errno set) when closing reports a failed write.
    bool Close() noexcept { return ::close(std::exchange(descriptor_, -1)) == 0; }

private:
    // Negative when opening failed or after Close(), which stores -1 before closing so that the
    // destructor does not close again.
    int descriptor_;
};

// Loops because write may accept only part of the text: if 4096 of 10000 bytes are taken, the next
// round offers the remaining 5904. An interrupted call is repeated with nothing removed, and empty
// text succeeds without a write.
bool WriteWhole(int descriptor, std::string_view text)
{
    while (!text.empty())
    {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Syncing a file does not make its directory entry durable, so the folder itself is opened and
// synced. On failure errno holds the reason for the caller.
bool SyncFolder(const std::filesystem::path& folder)
{
    GuardedDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return descriptor.Get() >= 0 && ::fsync(descriptor.Get()) == 0;
}

// The permissions a new file gets: those of the file it replaces, else 0666 less the umask.
mode_t PermissionsFor(const std::filesystem::path& file)
{
    struct stat existing = {};
    if (::stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    return 0666 & ~mask;
}
} // namespace

std::string WhyNotARegularFile(const std::filesystem::path& file)
{
    struct stat info = {};
    // stat follows links, so a link to a regular file passes, and a missing file or a looping link
    // ends up in OpenProblem.
    if (::stat(file.c_str(), &info) != 0)
        return OpenProblem(errno);
    return std::string(NotRegularKind(info.st_mode));
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::string_view name,
                                           std::uintmax_t maxBytes, std::string& error)
{
    // Fills `error` and returns nullopt, so a failing step can report and leave in one statement.
    const auto fail = [&](std::string_view reason)
    {
        error = EscapedName(name) + ": " + std::string(reason);
        return std::nullopt;
    };
    // Checked before opening, so that a named pipe nobody writes to is never opened for reading;
    // the open does not block either, and what was opened is checked again.
    if (std::string why = WhyNotARegularFile(file); !why.empty())
        return fail(why);
    GuardedDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (descriptor.Get() < 0)
        return fail(OpenProblem(errno));
    struct stat info = {};
    // Looks at the descriptor, not the path, because the path may have been given to something
    // else between the check and the open.
    if (::fstat(descriptor.Get(), &info) != 0)
        return fail(OpenProblem(errno));
    if (std::string_view kind = NotRegularKind(info.st_mode); !kind.empty())
        return fail(kind);
    const std::string tooLarge = "is larger than " + SizeText(maxBytes) + ", the limit for this file";
    // Refuses by the reported size first, so that no buffer is allocated for a file already known
    // to be too large.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return fail(tooLarge);

    // The size is a hint: the file may change while it is read, so the limit holds for what is read.
    std::string content;
    content.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (true)
    {
        // The buffer is full, but only a read that returns 0 proves the end of the file. A
        // 10000-byte file fills its first buffer, grows it to 20000 and then reads 0. A file that
        // reports size 0 starts with 4096 bytes, or less if the limit is lower. With a limit of
        // 1048576 the buffer stops at 1048577 bytes, and filling that last byte is what proves the
        // excess.
        if (filled == content.size())
        {
            if (content.size() > maxBytes)
                return fail(tooLarge);
            // One byte past the limit is enough to know the file is too large.
            content.resize(static_cast<std::size_t>(
                std::min<std::uintmax_t>(std::max<std::size_t>(content.size() * 2, 4096), maxBytes + 1)));
        }
        const ssize_t got = ::read(descriptor.Get(), content.data() + filled, content.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(OpenProblem(errno));
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes)
        return fail(tooLarge);
    // Drops the unused tail of the last growth step.
    content.resize(filled);
    return content;
}

std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view text)
{
    std::error_code error;
    // A bare file name has an empty parent path, which could be neither created nor opened as a
    // folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, error);
    if (error)
        return error.message();

    // A hidden name, unique and created exclusively: an existing file or link of that name is never
    // written through, and a leftover of a crash is no part of a project.
    std::string temporaryName = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    // mkostemp replaces the X characters in the string itself, so the buffer must be writable, and
    // the final name can be taken from it only after this call.
    GuardedDescriptor descriptor(::mkostemp(temporaryName.data(), O_CLOEXEC | O_NOFOLLOW));
    if (descriptor.Get() < 0)
        return std::strerror(errno);
    const std::filesystem::path temporary(temporaryName);
    // The reason is built before this runs, so removing the temporary file cannot overwrite the
    // errno it came from.
    const auto failed = [&](std::string reason)
    {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return reason;
    };
    // The order matters: the content must be complete and flushed before the rename can expose it,
    // and closing is checked because it may report a late write error. The chain stops at the
    // first failure, so errno belongs to that step. The permissions are set explicitly because
    // mkostemp creates the file for its owner alone.
    if (::fchmod(descriptor.Get(), PermissionsFor(file)) != 0 || !WriteWhole(descriptor.Get(), text) ||
        ::fsync(descriptor.Get()) != 0 || !descriptor.Close())
        return failed(std::strerror(errno));
    if (!SyncFolder(folder))
        return failed(std::strerror(errno));
    std::filesystem::rename(temporary, file, error);
    if (error)
        return failed(error.message());
    // The target already holds the new text here, so an error at this point means only that the
    // rename may not survive a crash.
    if (!SyncFolder(folder))
        return std::strerror(errno);
    return {};
}

bool ResolvesInside(const std::filesystem::path& realFolder, const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    // Compares whole path components, not characters: for the folder /a/b, the path /a/b/c is
    // inside, while /a/bc is not, since "bc" differs from "b". A path shorter than the folder
    // fails because the folder's components are not used up.
    return std::mismatch(realFolder.begin(), realFolder.end(), real.begin(), real.end()).first == realFolder.end();
}

std::size_t Utf8SequenceLength(std::string_view text) noexcept
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The allowed range of the second byte, narrowed below for some lead bytes; later bytes always
    // use 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form, and after 0xED one above
        // 0x9F would encode a surrogate.
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        // After 0xF0 a second byte below 0x90 would be overlong, and after 0xF4 one above 0x8F
        // would pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    }
    else
        return 0;
    // A sequence cut off by the end of the text counts as malformed, which also keeps the loop
    // below within bounds.
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<unsigned char>(text[i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

bool IsValidUtf8(std::string_view text) noexcept
{
    while (!text.empty())
    {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string EscapedName(std::string_view name)
{
    std::string text;
    text.reserve(name.size());
    while (!name.empty())
    {
        const auto byte = static_cast<unsigned char>(name[0]);
        std::size_t length = Utf8SequenceLength(name);
        if (byte == '\n')
            text += "\\n";
        else if (byte == '\r')
            text += "\\r";
        else if (byte == '\t')
            text += "\\t";
        else if (length == 0 || byte < 0x20 || byte == 0x7F)
        {
            // Room for the backslash, the x, two hex digits and the terminating zero.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
            length = 1;
        }
        else
            text.append(name.substr(0, length));
        // A malformed sequence advances by one byte, so a valid character right after a bad byte
        // is still recognised: 0xFF followed by "a" becomes "\xFFa".
        name.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return text;
}

} // namespace Engine
