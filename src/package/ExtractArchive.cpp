// ExtractArchive: unpacks a 7z package into a folder.

#include "SevenZip.h"

#include "ArchivePassword.h"
#include "Error.h"
#include "FileStreams.h"
#include "PackageFiles.h"
#include "Platform.h"
#include "SevenZipLibrary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <mutex>
#include <optional>
#include <vector>

using namespace SevenZip;

namespace {

// One entry of the package as checked before anything is written.
struct PlannedEntry
{
    bool writesFile = false;           // false for folder entries: nothing is created for them
    QString relativePath;              // below the target folder, '/' between its parts
    std::optional<QDateTime> modified; // the stored modification time
};

// Gives an unpacked file the modification time the package stored for it, as
// unpackers do (a later copy of the file can then tell it is newer). A time
// that cannot be set leaves the file as written.
void keepModificationTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.setFileTime(time, QFileDevice::FileModificationTime);
}

// Answers the codec while it opens the package and while it extracts it (one object). Each
// file entry is unpacked into a temporary file beside its target, which is
// moved into place only when the codec reports the entry as OK.
class ArchiveCallback final : public IArchiveOpenCallback,
                              public IArchiveExtractCallback,
                              public ICryptoGetTextPassword
{
    VORN_COM_REFCOUNT

public:
    ArchiveCallback(const Library &library, std::optional<QString> password, QString target)
        : m_library(library), m_password(std::move(password)), m_target(std::move(target))
    {}

    void setPlan(std::vector<PlannedEntry> plan) { m_plan = std::move(plan); }

    HRESULT VORN_7Z_CALL QueryInterface(const GUID &iid, void **object) override
    {
        if (!object)
            return kPointer;
        if (iid == IID_IUnknown || iid == IID_IArchiveOpenCallback)
            return answerInterface(static_cast<IArchiveOpenCallback *>(this), object);
        if (iid == IID_IProgress || iid == IID_IArchiveExtractCallback)
            return answerInterface(static_cast<IArchiveExtractCallback *>(this), object);
        // Header-encrypted packages ask the open callback for the password through this.
        if (iid == IID_ICryptoGetTextPassword)
            return answerInterface(static_cast<ICryptoGetTextPassword *>(this), object);
        *object = nullptr;
        return kNoInterface;
    }

    // IArchiveOpenCallback
    HRESULT VORN_7Z_CALL SetTotal(const std::uint64_t *, const std::uint64_t *) override
    {
        return kOk;
    }
    HRESULT VORN_7Z_CALL SetCompleted(const std::uint64_t *, const std::uint64_t *) override
    {
        return kOk;
    }

    // IProgress
    HRESULT VORN_7Z_CALL SetTotal(std::uint64_t) override { return kOk; }
    HRESULT VORN_7Z_CALL SetCompleted(const std::uint64_t *) override { return kOk; }

    // IArchiveExtractCallback
    HRESULT VORN_7Z_CALL GetStream(std::uint32_t index, ISequentialOutStream **outStream,
                                   std::int32_t askExtractMode) override
    {
        if (!outStream)
            return kPointer;
        *outStream = nullptr;
        try {
            std::lock_guard lock(m_mutex);
            dropCurrent(); // an entry that got no result is a failed one
            if (askExtractMode != kAskExtract)
                return kOk;
            if (index >= m_plan.size())
                return kInvalidArg;
            const PlannedEntry &entry = m_plan[index];
            if (!entry.writesFile)
                return kOk;

            const QString targetPath = m_target + entry.relativePath;
            const qsizetype cut = entry.relativePath.lastIndexOf(QLatin1Char('/'));
            const QString relativeFolder = cut < 0 ? QString() : entry.relativePath.left(cut);
            if (!makeFolders(m_target, relativeFolder, &m_createdFolders))
                return fail(QStringLiteral("Cannot create the folder of %1").arg(targetPath));
            QString temporaryPath;
            std::unique_ptr<QFile> file = createTemporaryFile(
                relativeFolder.isEmpty() ? m_target : m_target + relativeFolder + QLatin1Char('/'),
                &temporaryPath);
            if (!file)
                return fail(QStringLiteral("Cannot create %1").arg(targetPath));
            m_current = makeCom<FileOutStream>(std::move(file));
            m_currentModified = entry.modified;
            m_currentTemporary = temporaryPath;
            m_currentTarget = targetPath;
            *outStream = static_cast<IOutStream *>(m_current.get());
            (*outStream)->AddRef();
            return kOk;
        } catch (...) {
            return kOutOfMemory;
        }
    }

    HRESULT VORN_7Z_CALL PrepareOperation(std::int32_t) override { return kOk; }

    HRESULT VORN_7Z_CALL SetOperationResult(std::int32_t opRes) override
    {
        try {
            std::lock_guard lock(m_mutex);
            if (!m_current) {
                if (opRes != kOperationOk)
                    m_failed = true;
                return kOk;
            }
            const bool written = m_current->close();
            m_current.reset();
            if (written && m_currentModified)
                keepModificationTime(m_currentTemporary, *m_currentModified);
            if (opRes == kOperationOk && written &&
                Os::replaceFile(m_currentTemporary, m_currentTarget)) {
                m_currentTemporary.clear();
            } else {
                QFile::remove(m_currentTemporary);
                m_currentTemporary.clear();
                m_failed = true;
            }
        } catch (...) {
            m_failed = true;
        }
        return kOk;
    }

    // ICryptoGetTextPassword
    HRESULT VORN_7Z_CALL CryptoGetTextPassword(BSTR *password) override
    {
        if (!password)
            return kPointer;
        *password = nullptr;
        if (!m_password)
            return kFalse;
        try {
            *password = m_library.allocString(*m_password);
        } catch (...) {
            return kOutOfMemory;
        }
        return kOk;
    }

    // Ends the extraction: drops an unfinished entry and, when anything failed, the folders
    // created for it that stayed empty. True when every entry was unpacked.
    bool finish(bool extracted)
    {
        std::lock_guard lock(m_mutex);
        dropCurrent();
        const bool ok = extracted && !m_failed;
        if (!ok) {
            for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it)
                QDir().rmdir(*it);
        }
        return ok;
    }

    QString error() const
    {
        std::lock_guard lock(m_mutex);
        return m_error;
    }

private:
    ~ArchiveCallback() = default;

    HRESULT fail(const QString &error)
    {
        if (m_error.isEmpty())
            m_error = error;
        m_failed = true;
        return kFail;
    }

    void dropCurrent()
    {
        if (!m_current)
            return;
        m_current->close();
        m_current.reset();
        QFile::remove(m_currentTemporary);
        m_currentTemporary.clear();
        m_failed = true;
    }

    const Library &m_library;
    const std::optional<QString> m_password;
    const QString m_target;
    std::vector<PlannedEntry> m_plan;

    mutable std::mutex m_mutex; // the codec may call from its worker threads
    ComPtr<FileOutStream> m_current;
    QString m_currentTemporary;
    QString m_currentTarget;
    std::optional<QDateTime> m_currentModified;
    QStringList m_createdFolders;
    bool m_failed = false;
    QString m_error;
};

// Closes the opened archive when the extraction ends, however it ends.
struct ArchiveCloser
{
    IInArchive *archive;
    ~ArchiveCloser() { archive->Close(); }
};

QString stringProperty(const Library &library, IInArchive *archive, std::uint32_t index,
                       PROPID propId)
{
    PROPVARIANT value{};
    checkResult(archive->GetProperty(index, propId, &value), "GetProperty");
    const QString text = value.vt == VT_BSTR ? fromWide(value.bstrVal) : QString();
    library.clear(value);
    return text;
}

bool boolProperty(const Library &library, IInArchive *archive, std::uint32_t index, PROPID propId)
{
    PROPVARIANT value{};
    checkResult(archive->GetProperty(index, propId, &value), "GetProperty");
    const bool result = value.vt == VT_BOOL && value.boolVal != kVariantFalse;
    library.clear(value);
    return result;
}

// A time property (100 ns steps since 1601, UTC); none when the package has none.
std::optional<QDateTime> timeProperty(const Library &library, IInArchive *archive,
                                      std::uint32_t index, PROPID propId)
{
    PROPVARIANT value{};
    checkResult(archive->GetProperty(index, propId, &value), "GetProperty");
    std::optional<QDateTime> time;
    if (value.vt == VT_FILETIME) {
        const std::uint64_t ticks =
            (std::uint64_t(value.filetime.dwHighDateTime) << 32) | value.filetime.dwLowDateTime;
        constexpr qint64 kUnixEpochFrom1601Ms = 11644473600000;
        if (ticks)
            time = QDateTime::fromMSecsSinceEpoch(qint64(ticks / 10000) - kUnixEpochFrom1601Ms,
                                                  Qt::UTC);
    }
    library.clear(value);
    return time;
}

// Every entry's path is checked before anything is written: one unsafe entry refuses the package.
std::vector<PlannedEntry> planEntries(const Library &library, IInArchive *archive,
                                      const QString &target)
{
    std::uint32_t count = 0;
    checkResult(archive->GetNumberOfItems(&count), "GetNumberOfItems");
    std::vector<PlannedEntry> plan;
    plan.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        const QString storedPath = stringProperty(library, archive, index, kpidPath);
        PlannedEntry entry;
        entry.writesFile = !boolProperty(library, archive, index, kpidIsDir);
        entry.modified = timeProperty(library, archive, index, kpidMTime);
        const std::optional<QString> relative = safeEntryPath(storedPath);
        if (!relative || (entry.writesFile && relative->isEmpty()))
            throw Error(QStringLiteral("The package holds an entry with an unsafe path: %1")
                            .arg(storedPath));
        entry.relativePath = *relative;
        const qsizetype cut = entry.relativePath.lastIndexOf(QLatin1Char('/'));
        if (entry.writesFile && cut > 0 && leavesTarget(target, entry.relativePath.left(cut)))
            throw Error(
                QStringLiteral("The entry %1 would be written through a link").arg(storedPath));
        plan.push_back(std::move(entry));
    }
    return plan;
}

void extract(const Library &library, const QString &archivePath, const QString &folder,
             bool password)
{
    std::optional<QString> archiveKey;
    if (password)
        archiveKey = archivePassword();

    QString error;
    ComPtr<FileInStream> input = FileInStream::open(archivePath, &error);
    if (!input)
        throw Error(error);
    auto archive =
        ComPtr<IInArchive>::adopt(static_cast<IInArchive *>(library.createHandler(IID_IInArchive)));

    // An empty folder would put the entries at the root of the file system.
    if (folder.isEmpty())
        throw Error(QStringLiteral("No target folder"));
    const QString target =
        Os::endsWithSeparator(folder) ? folder : folder + Platform::pathSeparator();
    auto callback = makeCom<ArchiveCallback>(library, std::move(archiveKey), target);

    const std::uint64_t maxStartPosition = 1 << 20;
    checkResult(archive->Open(static_cast<IInStream *>(input.get()), &maxStartPosition,
                              static_cast<IArchiveOpenCallback *>(callback.get())),
                "Open");
    const ArchiveCloser closer{archive.get()};
    callback->setPlan(planEntries(library, archive.get(), target));

    const HRESULT result = archive->Extract(nullptr, 0xFFFFFFFFu, 0,
                                            static_cast<IArchiveExtractCallback *>(callback.get()));
    const bool complete = callback->finish(result == kOk);
    if (result != kOk && !callback->error().isEmpty())
        throw Error(callback->error());
    checkResult(result, "Extract");
    if (!complete)
        throw Error(QStringLiteral("Some entries of %1 could not be unpacked").arg(archivePath));
}

} // namespace

bool ExtractArchive(const QString &archivePath, const QString &folder, bool password)
{
    // Loading the library lies outside the catching: its failures reach the caller.
    const Library library;
    try {
        extract(library, archivePath, folder, password);
        return true;
    } catch (...) {
        // Every failure after loading ends in false.
        return false;
    }
}
