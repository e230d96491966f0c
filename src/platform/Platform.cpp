/*
 * Wraps each OS difference the rest of the program relies on behind one function, using
 * preprocessor branches for Windows and POSIX. These cover path separators and standard folders,
 * the 7z library's name and fallback paths, the executable's version and fallback fonts. They also
 * decode text in a Windows code page, set up standard streams, and find a file name when the file
 * system's case rules differ. The functions share no state, and each can be called in any order.
 */
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cstdio>
#include <string>
#include <vector>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <windows.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

namespace Platform {

QChar pathSeparator()
{
#ifdef Q_OS_WIN
    return QLatin1Char('\\');
#else
    return QLatin1Char('/');
#endif
}

QString temporaryDirectory()
{
#ifdef Q_OS_WIN
    // The length asked first: a user's temporary path may exceed MAX_PATH.
    const DWORD size = GetTempPathW(0, nullptr);
    if (size == 0)
        return {};
    std::wstring buffer(size, L'\0');
    const DWORD length = GetTempPathW(size, buffer.data());
    // A length of size or more means the path grew between the two calls; that case gives an empty
    // result rather than a truncated one.
    if (length == 0 || length >= size)
        return {};
    return QString::fromWCharArray(buffer.data(), int(length));
#else
    // A set TMPDIR is returned as it stands; otherwise Qt's temporary path is used.
    const QString env = qEnvironmentVariable("TMPDIR");
    if (!env.isEmpty())
        return env;
    return QDir::tempPath();
#endif
}

QString sevenZipLibraryName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("7z.dll");
#else
    return QStringLiteral("7z.so");
#endif
}

QStringList sevenZipLibraryFallbacks()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("C:\\Program Files\\7-Zip\\7z.dll")};
#else
    return {QStringLiteral("/usr/lib/p7zip/7z.so"), QStringLiteral("/usr/lib/7zip/7z.so"),
            QStringLiteral("/usr/libexec/p7zip/7z.so"),
            QStringLiteral("/usr/local/lib/p7zip/7z.so")};
#endif
}

QString localAppDataDirectory()
{
#ifdef Q_OS_WIN
    // %LOCALAPPDATA% as the process got it; the known folder when it is not set.
    QString folder = qEnvironmentVariable("LOCALAPPDATA");
    if (folder.isEmpty()) {
        PWSTR path = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path)))
            folder = QString::fromWCharArray(path);
        // The buffer is freed even when the call failed, as SHGetKnownFolderPath requires.
        CoTaskMemFree(path);
    }
    // Trailing separators go, but never below three characters, so "C:\\" keeps its backslash.
    while (folder.size() > 3 &&
           (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))))
        folder.chop(1);
    return QDir::fromNativeSeparators(folder);
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

QString executableVersion()
{
#ifdef Q_OS_WIN
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer size means the name was cut off, so the buffer doubles and
        // the call is retried.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return {};
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return {};
    VS_FIXEDFILEINFO *info = nullptr;
    UINT infoSize = 0;
    // The root block must be a full VS_FIXEDFILEINFO carrying its documented signature; otherwise
    // the result is empty.
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&info), &infoSize) ||
        infoSize < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != 0xFEEF04BD)
        return {};
    return QStringLiteral("%1.%2.%3.%4")
        .arg(HIWORD(info->dwFileVersionMS))
        .arg(LOWORD(info->dwFileVersionMS))
        .arg(HIWORD(info->dwFileVersionLS))
        .arg(LOWORD(info->dwFileVersionLS));
#else
    return {};
#endif
}

QString documentsDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QStringList fallbackFontFiles()
{
#ifdef Q_OS_WIN
    return {};
#else
    return {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
            QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
#endif
}

QString systemFontDirectory()
{
#ifdef Q_OS_WIN
    QString folder;
    PWSTR path = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Fonts, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    return folder;
#else
    return {};
#endif
}

std::optional<QString> decodeCodePage(const QByteArray &bytes, int codePage)
{
#ifdef Q_OS_WIN
    // Qt's converters know the named code pages only with ICU; Windows knows them all.
    if (!IsValidCodePage(UINT(codePage)))
        return std::nullopt;
    // Empty input decodes to an empty string here, since MultiByteToWideChar would report failure
    // on zero bytes.
    if (bytes.isEmpty())
        return QString();
    const int length =
        MultiByteToWideChar(UINT(codePage), 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    // The first call only measures; the second converts into a buffer of exactly that length.
    if (length <= 0)
        return std::nullopt;
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(UINT(codePage), 0, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
#else
    QByteArray name;
    switch (codePage) {
    case 932:
        name = "Shift_JIS";
        break;
    case 936:
        name = "GBK";
        break;
    case 949:
        name = "EUC-KR";
        break;
    case 950:
        name = "Big5";
        break;
    default:
        // Any other number is tried as a windows- name, e.g. 1252 becomes "windows-1252"; a name
        // the decoder does not know gives nullopt.
        name = "windows-" + QByteArray::number(codePage);
        break;
    }
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return std::nullopt;
    return QString(decoder.decode(bytes));
#endif
}

void useBinaryStandardStreams()
{
#ifdef Q_OS_WIN
    // Binary mode stops CRLF translation, so bytes written to stdout and stderr come out
    // unchanged.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

bool standardErrorIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

bool fileSystemIgnoresCase()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

QStringList listMatching(const QString &folder, const QString &pattern)
{
    // The wildcard match ignores case on both platforms, whatever the file system does.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList result;
#ifdef Q_OS_WIN
    const QDir dir(folder);
    // Hidden and system entries are included, and the list stays in the order the OS returns.
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Unsorted)) {
        if (re.match(name).hasMatch())
            result << name;
    }
#else
    // readdir gives the file system's own order, as the Windows listing does.
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    // A folder that cannot be opened yields an empty list, not an error.
    if (DIR *dir = opendir(path.constData())) {
        while (const dirent *entry = readdir(dir)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
            if (re.match(name).hasMatch())
                result << name;
        }
        closedir(dir);
    }
#endif
    return result;
}

QString resolveFileName(const QString &folder, const QString &name)
{
    // `folder` is joined without a separator, so it must already end with one.
    const QString exact = folder + name;
    if (fileSystemIgnoresCase() || QFileInfo::exists(exact))
        return exact;
    QStringList matches;
    // Every entry is listed and compared ignoring case against `name`.
    for (const QString &entry : listMatching(folder, QStringLiteral("*"))) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches << entry;
    }
    // Only one case-insensitive match is used: with folder "/a/", name "Logo.PNG" and only
    // "logo.png" present, this returns "/a/logo.png"; no match or several matches give the exact
    // path.
    return matches.size() == 1 ? folder + matches.first() : exact;
}

} // namespace Platform
