/*
 * Provides the Windows and POSIX versions of each operation the 7z layer needs, and the
 * preprocessor picks one set per build. These cover loading the plug-in and finding its exports,
 * choosing the BSTR allocator, and deciding whether the interface-layout check runs. They also
 * read a file's attributes, times and size in Windows terms, split and test paths, replace a file,
 * and turn an HRESULT into text. The POSIX branch converts Unix modes and times into the Windows
 * attribute word and FILETIME that the archive format stores.
 */
#include "package/SevenZipPlatform.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

#ifdef Q_OS_WIN
// windows.h first: oleauto.h relies on its types.
#include <windows.h>
#include <oleauto.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SevenZip::Os {

#ifdef Q_OS_WIN

void *loadLibrary(const QString &name)
{
    // utf16() is null-terminated, which LoadLibraryW needs.
    return ::LoadLibraryW(reinterpret_cast<LPCWSTR>(name.utf16()));
}

void *findExport(void *library, const char *name)
{
    return reinterpret_cast<void *>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

void unloadLibrary(void *library)
{
    ::FreeLibrary(static_cast<HMODULE>(library));
}

bool interfaceTypeCheckRequired()
{
    return false;
}

StringFunctions stringFunctions(void *)
{
    // The library argument is unused: on Windows the plug-in and this process share the system OLE
    // allocator.
    return {reinterpret_cast<SysAllocStringFunc>(&::SysAllocString),
            reinterpret_cast<SysFreeStringFunc>(&::SysFreeString)};
}

static SevenZip::FILETIME toFileTime(const ::FILETIME &time)
{
    return {time.dwLowDateTime, time.dwHighDateTime};
}

// Used only after an open has failed, to tell a folder, which CreateFileW cannot open this way,
// from a real error.
static bool isFolder(LPCWSTR path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<FileProperties> readFileProperties(const QString &path)
{
    const auto widePath = reinterpret_cast<LPCWSTR>(path.utf16());
    // All sharing modes allowed, so a file another program holds open can still be read.
    const HANDLE file = ::CreateFileW(widePath, GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // Missing paths, bad names and folders count as no file; any other failure, such as denied
        // access, throws.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_INVALID_NAME || isFolder(widePath))
            return std::nullopt;
        throw Error(QCoreApplication::translate("package", "Cannot open %1: %2")
                        .arg(path, resultText(HRESULT_FROM_WIN32(error))));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The handle is closed before ok is checked, so neither path leaks it.
    const bool ok = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    if (!ok)
        throw Error(
            QCoreApplication::translate("package", "Cannot read the properties of %1").arg(path));
    // This also covers a folder that did open.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::nullopt;
    FileProperties properties;
    // The attribute word is read by path, separately from the handle.
    properties.attributes = ::GetFileAttributesW(widePath);
    properties.creationTime = toFileTime(info.ftCreationTime);
    properties.lastWriteTime = toFileTime(info.ftLastWriteTime);
    // For example, high 1 and low 0x10 give 0x100000010.
    properties.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return properties;
}

QString bareFileName(const QString &path)
{
    // Every separator counts, whichever comes last: for "C:dir\\a/b.txt" the '/' is last, giving
    // "b.txt"; with none found, cut is -1 and the whole path comes back.
    const qsizetype cut =
        std::max({path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')),
                  path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(cut + 1);
}

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'));
}

bool replaceFile(const QString &from, const QString &to)
{
    // MOVEFILE_REPLACE_EXISTING lets the move overwrite an existing `to`; the result is false on
    // failure.
    return ::MoveFileExW(reinterpret_cast<LPCWSTR>(from.utf16()),
                         reinterpret_cast<LPCWSTR>(to.utf16()), MOVEFILE_REPLACE_EXISTING);
}

QString resultText(HRESULT result)
{
    wchar_t *buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(result), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // trimmed() drops the line break that system messages end with; an unknown code becomes eight
    // hex digits, as in "Error 0x80004005".
    QString text = length
                       ? QString::fromWCharArray(buffer, int(length)).trimmed()
                       : QStringLiteral("Error 0x%1").arg(quint32(result), 8, 16, QLatin1Char('0'));
    ::LocalFree(buffer);
    return text;
}

#else // POSIX

void *loadLibrary(const QString &name)
{
    // RTLD_LOCAL: the plug-in exports thousands of generic names that must not become global.
    return ::dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_LOCAL);
}

void *findExport(void *library, const char *name)
{
    // nullptr when the export is absent, which every caller treats as the library lacking it.
    return ::dlsym(library, name);
}

void unloadLibrary(void *library)
{
    ::dlclose(library);
}

bool interfaceTypeCheckRequired()
{
    // Always true on POSIX, so checkInterfaceType always queries GetModuleProp there.
    return true;
}

StringFunctions stringFunctions(void *library)
{
    // The BSTRs are taken from the plug-in itself so it frees what its own allocator made; either
    // export may be null.
    return {reinterpret_cast<SysAllocStringFunc>(findExport(library, "SysAllocString")),
            reinterpret_cast<SysFreeStringFunc>(findExport(library, "SysFreeString"))};
}

// 100-ns intervals since 1601-01-01, from a time since 1970-01-01.
static FILETIME toFileTime(std::int64_t seconds, std::int64_t nanoseconds)
{
    // The constant is the gap between the two epochs in 100-ns ticks; seconds 1 and nanoseconds
    // 550 give 10000005 plus the constant, since the division truncates.
    const std::uint64_t ticks =
        std::uint64_t(seconds * 10000000 + nanoseconds / 100) + 116444736000000000ull;
    // Split into the low and high 32-bit words of a FILETIME.
    return {std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
}

// The attribute word that the 7z command line writes on Linux: the Unix-extension bit with the
// mode in the high 16 bits, plus the archive/directory and read-only bits.
static std::uint32_t attributesFromMode(mode_t mode)
{
    // 0x10 marks a directory and 0x20 an archive entry.
    std::uint32_t attributes = S_ISDIR(mode) ? 0x10u : 0x20u;
    // Read-only only when no write bit is set for anyone: mode 0444 adds 0x01, but mode 0644 does
    // not.
    if ((mode & 0222) == 0)
        attributes |= 0x01u;
    // For a regular file with mode 0100644, 0x20 | 0x8000 | (0x81A4 << 16) gives 0x81A48020.
    return attributes | 0x8000u | (std::uint32_t(mode & 0xFFFF) << 16);
}

std::optional<FileProperties> readFileProperties(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO at the path must not block the open; it is skipped below.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Missing files count as absent; any other error, such as EACCES, throws with strerror's
        // text.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw Error(QCoreApplication::translate("package", "Cannot open %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct statx info = {};
    // With AT_EMPTY_PATH and an empty path, statx describes the open descriptor itself.
    const int statResult = ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info);
    // errno is saved before close(), which may overwrite it.
    const int statError = errno;
    ::close(fd);
    if (statResult != 0)
        throw Error(QCoreApplication::translate("package", "Cannot read the properties of %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(statError))));
    // Folders, FIFOs, devices and sockets are skipped just like missing files.
    if (!S_ISREG(info.stx_mode))
        return std::nullopt;
    FileProperties properties;
    // The attributes by path (links followed).
    struct stat byPath = {};
    properties.attributes =
        attributesFromMode(::stat(name.constData(), &byPath) == 0 ? byPath.st_mode : info.stx_mode);
    const statx_timestamp &created =
        (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
    properties.creationTime = toFileTime(created.tv_sec, created.tv_nsec);
    properties.lastWriteTime = toFileTime(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    properties.size = info.stx_size;
    return properties;
}

QString bareFileName(const QString &path)
{
    // Only '/' separates on POSIX; with no '/' the index is -1 and the whole path returns.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/'));
}

bool replaceFile(const QString &from, const QString &to)
{
    // rename() replaces `to` if it exists, moving over a link rather than its target.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString resultText(HRESULT result)
{
    const auto code = std::uint32_t(result);
    // A few common codes get fixed English text, because POSIX has no system message table for
    // HRESULTs.
    switch (code) {
    case 0x00000001u:
        return QStringLiteral("The operation returned S_FALSE");
    case 0x80004001u:
        return QStringLiteral("Not implemented");
    case 0x80004002u:
        return QStringLiteral("No such interface supported");
    case 0x80004004u:
        return QStringLiteral("Operation aborted");
    case 0x80004005u:
        return QStringLiteral("Unspecified error");
    case 0x80070005u:
        return QStringLiteral("Access is denied");
    case 0x8007000Eu:
        return QStringLiteral("Not enough memory resources are available");
    case 0x80070057u:
        return QStringLiteral("The parameter is incorrect");
    default:
        break;
    }
    // The errno facility (0x800) of the Linux builds carries errno in the low word.
    const std::uint32_t facility = (code >> 16) & 0x1FFF;
    // For example, 0x88000002 has the error bit and facility 0x800, so it yields strerror(2);
    // anything else falls through to the hex form.
    if ((code & 0x80000000u) && facility == 0x800)
        return QString::fromLocal8Bit(std::strerror(int(code & 0xFFFF)));
    return QStringLiteral("Error 0x%1").arg(code, 8, 16, QLatin1Char('0'));
}

#endif

} // namespace SevenZip::Os
