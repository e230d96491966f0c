/*
 * Implements the package tests' shared helpers: scoped environment variables, Linux-only guards
 * that drop the file-permission overrides or cap file size and put them back on destruction,
 * runners that drive the `7z` command line and parse its technical listing, small file utilities,
 * and a writer that builds a 7z package through the loaded codec library. writeRawPackage wires
 * three COM-style objects together: a FileOut the archive writes into, a RawUpdateCallback that
 * answers each entry's properties from the caller's vector, and a fresh MemoryInStream per file
 * entry for its content. PackageFixture::SetUp skips a test without the `7z` command and sets the
 * test password for the fixture's life.
 */
#include "PackageTestSupport.h"

#include "package/ComSupport.h"
#include "package/SevenZipLibrary.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

#ifdef Q_OS_LINUX
#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace PackageTest {

namespace {

// qputenv goes through the ANSI code page on Windows, which cannot hold every
// letter; the program reads the wide environment.
void putEnvironment(const QByteArray &name, const QString &value)
{
#ifdef Q_OS_WIN
    _wputenv_s(reinterpret_cast<const wchar_t *>(QString::fromLatin1(name).utf16()),
               reinterpret_cast<const wchar_t *>(value.utf16()));
#else
    // Elsewhere the value is stored as its UTF-8 bytes.
    qputenv(name.constData(), value.toUtf8());
#endif
}

} // namespace

// The prior state is captured before anything changes, so the destructor can tell a variable that
// was set, even to an empty text, from one that was absent.
EnvironmentSetting::EnvironmentSetting(const char *name, std::optional<QString> value)
    : m_name(name)
{
    // An unset variable leaves m_previous empty; a set but empty one stores an empty QString, and
    // the two are restored differently.
    if (qEnvironmentVariableIsSet(name))
        m_previous = qEnvironmentVariable(name);
    // Only an empty optional removes the variable; a present but empty QString is handed to
    // putEnvironment like any other value.
    if (value)
        putEnvironment(m_name, *value);
    else
        qunsetenv(name);
}

// Settings of the same name made in nested scopes unwind in reverse order, so the outermost one
// puts back the value from before the test.
EnvironmentSetting::~EnvironmentSetting()
{
    if (m_previous)
        putEnvironment(m_name, *m_previous);
    else
        qunsetenv(m_name.constData());
}

#ifdef Q_OS_LINUX
WithoutPermissionOverride::WithoutPermissionOverride()
{
    // Version 3 of the capability header uses two data words, hence the two-element array; pid 0
    // addresses the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    // If the current sets cannot be read, nothing is changed and m_changed stays false, so the
    // destructor does nothing either.
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    // m_saved's six 32-bit words are exactly the two data structures of three sets each, so the
    // copy takes all 24 bytes.
    std::memcpy(m_saved, data, sizeof data);
    // Only the effective set loses the two bits; the permitted set is untouched, which is what
    // lets the destructor raise them again. Both capability numbers are below 32, so they live in
    // data[0].
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    m_changed = ::syscall(SYS_capset, &header, data) == 0;
}

WithoutPermissionOverride::~WithoutPermissionOverride()
{
    // Restores only what the constructor actually changed.
    if (!m_changed)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    std::memcpy(data, m_saved, sizeof data);
    ::syscall(SYS_capset, &header, data);
}

// Only the soft limit is lowered; the hard limit read here is written back unchanged.
FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_savedCurrent = limit.rlim_cur;
    // SIGXFSZ is ignored before the limit takes effect, so a write past the limit fails with EFBIG
    // instead of the signal's default action ending the test process.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limits are read again so that the current hard limit is kept while the saved soft limit
    // and then the saved handler are put back.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_savedCurrent;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_savedHandler);
}
#endif

bool haveSevenZipCommand()
{
    return !QStandardPaths::findExecutable(u"7z"_s).isEmpty();
}

CommandResult sevenZip(const QStringList &arguments, const QString &workingFolder,
                       const QByteArray &input)
{
    QProcess process;
    // Standard output and error are merged into the single text callers search.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // Copied so the Windows-only switch can go right after the command word: {"l", "-slt",
    // archive} becomes {"l", "-sccUTF-8", "-slt", archive}.
    QStringList given = arguments;
#ifdef Q_OS_WIN
    // The console's code page cannot hold every name; UTF-8 as on Linux.
    if (!given.isEmpty())
        given.insert(1, u"-sccUTF-8"_s);
#endif
    process.start(u"7z"_s, given);
    CommandResult result;
    // A command that does not start within 30 seconds yields exitCode -1 and empty output.
    if (!process.waitForStarted(30000))
        return result;
    process.write(input);
    // Closing standard input after writing means a command that asks for input, such as a
    // password, reads end of input instead of waiting.
    process.closeWriteChannel();
    process.waitForFinished(600000);
    // A crash or kill reports -1, so callers comparing with 0 treat it as failure.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Windows line endings become "\n" so that listEntries can split and match on "\n" alone.
    result.output = QString::fromUtf8(process.readAll()).replace(u"\r\n"_s, u"\n"_s);
    return result;
}

std::vector<QMap<QString, QString>> listEntries(const QString &archive, const QString &password)
{
    QStringList arguments{u"l"_s, u"-slt"_s};
    // The -p switch is added only for a non-empty password.
    if (!password.isEmpty())
        arguments << u"-p"_s + password;
    arguments << archive;
    const CommandResult listing = sevenZip(arguments);
    std::vector<QMap<QString, QString>> entries;
    // Only text after the first separator line of ten dashes is parsed; start + 12 then skips that
    // separator's twelve characters, one newline, ten dashes and one newline.
    const qsizetype start = listing.output.indexOf(u"\n----------\n"_s);
    // A failed command or a listing without the separator gives an empty vector, so a wrong
    // password and an empty archive look alike here.
    if (listing.exitCode != 0 || start < 0)
        return entries;
    QMap<QString, QString> current;
    for (const QString &line : listing.output.mid(start + 12).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(u" = "_s);
        // A blank line ends a record; a run of blank lines pushes nothing extra because an empty
        // map is never stored.
        if (line.trimmed().isEmpty()) {
            if (!current.isEmpty())
                entries.push_back(current);
            current.clear();
        } else if (equals > 0) {
            current.insert(line.left(equals), line.mid(equals + 3));
        }
    }
    // The last record may not be followed by a blank line.
    if (!current.isEmpty())
        entries.push_back(current);
    return entries;
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Missing parent folders are created first; if that fails, the open below fails and is
    // reported with the path.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // The ASSERT macros return from this helper only, so the calling test keeps running unless it
    // checks for a fatal failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A marker text rather than an empty array, so an unreadable file cannot compare equal to an
    // expected empty content.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

QStringList filesBelow(const QString &folder)
{
    QStringList result;
    // Files only, hidden and system ones included, found recursively; folders themselves do not
    // appear.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(folder).relativeFilePath(it.next());
    // Paths come relative to `folder` with '/' separators and sorted, so comparisons do not depend
    // on the order of the file system.
    result.sort();
    return result;
}

namespace {

using namespace SevenZip;

// Serves one entry's bytes to the codec from its own copy, advancing a position on each Read.
class MemoryInStream final : public ISequentialInStream
{
    VORN_COM_REFCOUNT

public:
    explicit MemoryInStream(QByteArray data) : m_data(std::move(data)) {}
    HRESULT VORN_7Z_CALL QueryInterface(const GUID &iid, void **object) override
    {
        // Only IUnknown and ISequentialInStream are answered; every other request gets a null
        // object.
        if (iid == IID_IUnknown || iid == IID_ISequentialInStream)
            return answerInterface(static_cast<ISequentialInStream *>(this), object);
        *object = nullptr;
        return kNoInterface;
    }
    HRESULT VORN_7Z_CALL Read(void *data, std::uint32_t size, std::uint32_t *processed) override
    {
        // The count is the smaller of the request and what remains: with 10 bytes at position 8, a
        // request for 4096 returns 2, and every later call returns 0 with kOk, which marks the end
        // of the stream.
        const auto count = std::uint32_t(std::min<qsizetype>(size, m_data.size() - m_position));
        std::memcpy(data, m_data.constData() + m_position, count);
        m_position += count;
        if (processed)
            *processed = count;
        return kOk;
    }

private:
    // Private, so code outside the class cannot delete an instance or place one on the stack.
    ~MemoryInStream() = default;
    QByteArray m_data;
    qsizetype m_position = 0;
};

// Holds references to the library and the entry vector, so both must outlive it; writeRawPackage
// keeps them alive across the whole UpdateItems call.
class RawUpdateCallback final : public IArchiveUpdateCallback
{
    VORN_COM_REFCOUNT

public:
    RawUpdateCallback(const Library &library, const std::vector<RawEntry> &entries)
        : m_library(library), m_entries(entries)
    {}
    HRESULT VORN_7Z_CALL QueryInterface(const GUID &iid, void **object) override
    {
        if (iid == IID_IUnknown || iid == IID_IProgress || iid == IID_IArchiveUpdateCallback)
            return answerInterface(static_cast<IArchiveUpdateCallback *>(this), object);
        *object = nullptr;
        return kNoInterface;
    }
    HRESULT VORN_7Z_CALL SetTotal(std::uint64_t) override { return kOk; }
    HRESULT VORN_7Z_CALL SetCompleted(const std::uint64_t *) override { return kOk; }
    // Every item is reported as new in both data and properties, so all of it comes from
    // GetProperty and GetStream.
    HRESULT VORN_7Z_CALL GetUpdateItemInfo(std::uint32_t, std::int32_t *newData,
                                           std::int32_t *newProps, std::uint32_t *index) override
    {
        *newData = 1;
        *newProps = 1;
        *index = 0xFFFFFFFFu;
        return kOk;
    }
    // Answers path, folder flag, size and attributes; any other property is returned as a zeroed
    // PROPVARIANT with kOk.
    HRESULT VORN_7Z_CALL GetProperty(std::uint32_t index, PROPID propId,
                                     PROPVARIANT *value) override
    {
        const RawEntry &entry = m_entries[index];
        *value = PROPVARIANT{};
        if (propId == kpidPath) {
            value->vt = VT_BSTR;
            // The path string is made through the loaded library's allocString rather than by this
            // module.
            value->bstrVal = m_library.allocString(entry.path);
        } else if (propId == kpidIsDir) {
            value->vt = VT_BOOL;
            value->boolVal = entry.isDir ? kVariantTrue : kVariantFalse;
        } else if (propId == kpidSize) {
            value->vt = VT_UI8;
            value->uhVal = std::uint64_t(entry.content.size());
        } else if (propId == kpidAttrib) {
            value->vt = VT_UI4;
            value->ulVal = entry.isDir ? 0x10u : 0x20u;
        }
        return kOk;
    }
    // Folder entries get a null stream with kOk; each file entry gets a new stream over a copy of
    // its content.
    HRESULT VORN_7Z_CALL GetStream(std::uint32_t index, ISequentialInStream **stream) override
    {
        *stream = nullptr;
        if (m_entries[index].isDir)
            return kOk;
        auto memory = makeCom<MemoryInStream>(m_entries[index].content);
        *stream = memory.get();
        (*stream)->AddRef();
        return kOk;
    }
    HRESULT VORN_7Z_CALL SetOperationResult(std::int32_t) override { return kOk; }

private:
    ~RawUpdateCallback() = default;
    const Library &m_library;
    const std::vector<RawEntry> &m_entries;
};

class FileOut final : public IOutStream
{
    VORN_COM_REFCOUNT

public:
    // Opening for writing creates or truncates the file.
    explicit FileOut(const QString &path) : m_file(path) { m_file.open(QIODevice::WriteOnly); }
    HRESULT VORN_7Z_CALL QueryInterface(const GUID &iid, void **object) override
    {
        if (iid == IID_IUnknown || iid == IID_ISequentialOutStream || iid == IID_IOutStream)
            return answerInterface(static_cast<IOutStream *>(this), object);
        *object = nullptr;
        return kNoInterface;
    }
    HRESULT VORN_7Z_CALL Write(const void *data, std::uint32_t size, std::uint32_t *done) override
    {
        const qint64 written = m_file.write(static_cast<const char *>(data), size);
        if (done)
            *done = written > 0 ? std::uint32_t(written) : 0;
        // A short write is a failure, not a partial success.
        return written == qint64(size) ? kOk : kFail;
    }
    HRESULT VORN_7Z_CALL Seek(std::int64_t offset, std::uint32_t origin,
                              std::uint64_t *position) override
    {
        // Origin 0 counts from the start, 1 from the current position, any other value from the
        // end: Seek(-4, 2) on a 100-byte file moves to 96.
        const qint64 base = origin == 0 ? 0 : origin == 1 ? m_file.pos() : m_file.size();
        if (!m_file.seek(base + offset))
            return kFail;
        if (position)
            *position = std::uint64_t(base + offset);
        return kOk;
    }
    HRESULT VORN_7Z_CALL SetSize(std::uint64_t size) override
    {
        // Shrinks or grows the file to exactly `size` bytes.
        return m_file.resize(qint64(size)) ? kOk : kFail;
    }

private:
    ~FileOut() = default;
    QFile m_file;
};

} // namespace

bool writeRawPackage(const QString &archivePath, const std::vector<RawEntry> &entries)
{
    // Declared first, so it is destroyed last, after the archive, stream and callback objects
    // below are released.
    const Library library;
    auto archive = ComPtr<IOutArchive>::adopt(
        static_cast<IOutArchive *>(library.createHandler(IID_IOutArchive)));
    // The file is created here, before any writing, so it can exist even when the function returns
    // false.
    auto out = makeCom<FileOut>(archivePath);
    auto callback = makeCom<RawUpdateCallback>(library, entries);
    // Every entry is handed over at once; success means UpdateItems returned kOk.
    return archive->UpdateItems(out.get(), std::uint32_t(entries.size()), callback.get()) == kOk;
}

void PackageFixture::SetUp()
{
    // Skipping only returns from this function, so a derived fixture must check IsSkipped after
    // calling it before doing its own setup.
    if (!haveSevenZipCommand())
        GTEST_SKIP() << "the 7z command line is not installed";
    ASSERT_TRUE(m_dir.isValid());
    // The password stays set until the fixture is destroyed, which then restores the earlier state
    // of the variable.
    m_password.emplace("VORN_LAYOUT_PASSWORD", kTestPassword);
}

} // namespace PackageTest
