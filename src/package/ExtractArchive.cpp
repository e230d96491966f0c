// ExtractArchive: unpacks a 7z package into a folder.

#include "package/SevenZip.h"

#include "package/ArchivePassword.h"
#include "platform/Error.h"
#include "package/FileStreams.h"
#include "package/PackageFiles.h"
#include "platform/Platform.h"
#include "package/SevenZipLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>

#include <mutex>
#include <optional>
#include <vector>

using namespace SevenZip;

namespace {

// One entry of the package as checked before anything is written.
struct PlannedEntry
{
    bool writesFile = false; // false for folder entries: nothing is created for them
    bool encrypted = false;
    QString relativePath; // below the target folder, '/' between its parts
};

// A failure with its cause, thrown inside the unpacking and turned into the report.
struct ExtractFailure
{
    ExtractReport report;
};

[[noreturn]] void failWith(ExtractReport::Failure failure, const QString &detail = QString())
{
    throw ExtractFailure{{failure, detail}};
}

// Per-entry results the codec reports (7-Zip's extract operation results).
enum : std::int32_t { kDataError = 2, kCrcError = 3, kWrongPassword = 9 };

// Answers the codec while it opens the package and while it extracts it (one object). Each
// file entry is unpacked into a temporary file beside its target, which is
// moved into place only when the codec reports the entry as OK.
class ArchiveCallback final : public IArchiveOpenCallback,
                              public IArchiveExtractCallback,
                              public ICryptoGetTextPassword
{
    VORN_COM_REFCOUNT

public:
    ArchiveCallback(const Library &library, std::optional<QString> password, QString target,
                    const PackageProgress &progress)
        : m_library(library), m_password(std::move(password)), m_target(std::move(target)),
          m_progress(progress)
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
        return m_progress.report(0);
    }
    HRESULT VORN_7Z_CALL SetCompleted(const std::uint64_t *, const std::uint64_t *) override
    {
        return m_progress.report(0);
    }

    // IProgress
    HRESULT VORN_7Z_CALL SetTotal(std::uint64_t total) override { return m_progress.setTotal(total); }
    HRESULT VORN_7Z_CALL SetCompleted(const std::uint64_t *completed) override
    {
        return m_progress.setCompleted(completed);
    }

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
            if (index >= m_plan.size())
                return kInvalidArg;
            m_currentIndex = index;
            if (askExtractMode != kAskExtract)
                return kOk;
            const PlannedEntry &entry = m_plan[index];
            if (!entry.writesFile)
                return kOk;

            const QString targetPath = m_target + entry.relativePath;
            const qsizetype cut = entry.relativePath.lastIndexOf(QLatin1Char('/'));
            const QString relativeFolder = cut < 0 ? QString() : entry.relativePath.left(cut);
            if (!makeFolders(m_target, relativeFolder, &m_createdFolders))
                return fail(QCoreApplication::translate("package", "Cannot create the folder of %1")
                                .arg(targetPath));
            QString temporaryPath;
            std::unique_ptr<QFile> file = createTemporaryFile(
                relativeFolder.isEmpty() ? m_target : m_target + relativeFolder + QLatin1Char('/'),
                &temporaryPath);
            if (!file)
                return fail(
                    QCoreApplication::translate("package", "Cannot create %1").arg(targetPath));
            m_current = makeCom<FileOutStream>(std::move(file));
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
            noteResult(opRes, m_currentIndex < m_plan.size() && m_plan[m_currentIndex].encrypted);
            if (!m_current)
                return kOk;
            const bool written = m_current->close();
            m_current.reset();
            if (!written)
                fail(
                    QCoreApplication::translate("package", "Cannot write %1").arg(m_currentTarget));
            if (opRes == kOperationOk && written &&
                Os::replaceFile(m_currentTemporary, m_currentTarget)) {
                m_currentTemporary.clear();
            } else {
                if (opRes == kOperationOk && written)
                    fail(QCoreApplication::translate("package", "Cannot replace %1")
                             .arg(m_currentTarget));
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
        m_passwordAsked = true;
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

    bool passwordAsked() const { return m_passwordAsked; }
    bool cancelled() const { return m_progress.cancelled(); }

    // The cause when entries failed in the codec: entries that did not decrypt, or
    // a broken package. The 7z encryption holds no check value, so a wrong password
    // shows as data or CRC errors in every encrypted entry; an encrypted entry that
    // came out whole proves the password right.
    ExtractReport::Failure entryFailure() const
    {
        std::lock_guard lock(m_mutex);
        if (m_wrongPassword)
            return ExtractReport::WrongPassword;
        if (m_badEncrypted > 0 && m_goodEncrypted == 0)
            return ExtractReport::WrongPassword;
        return ExtractReport::Damaged;
    }

private:
    ~ArchiveCallback() = default;

    void noteResult(std::int32_t opRes, bool encrypted)
    {
        if (opRes == kOperationOk) {
            if (encrypted)
                ++m_goodEncrypted;
            return;
        }
        m_failed = true;
        if (opRes == kWrongPassword)
            m_wrongPassword = true;
        else if (encrypted && (opRes == kDataError || opRes == kCrcError))
            ++m_badEncrypted;
    }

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
    ProgressRelay m_progress;
    std::vector<PlannedEntry> m_plan;
    std::atomic<bool> m_passwordAsked{false};

    mutable std::mutex m_mutex; // the codec may call from its worker threads
    ComPtr<FileOutStream> m_current;
    QString m_currentTemporary;
    QString m_currentTarget;
    std::size_t m_currentIndex = std::size_t(-1); // the entry the codec asked for last
    QStringList m_createdFolders;
    bool m_failed = false;
    bool m_wrongPassword = false;
    int m_goodEncrypted = 0;
    int m_badEncrypted = 0;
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
        entry.encrypted = boolProperty(library, archive, index, kpidEncrypted);
        const std::optional<QString> relative = safeEntryPath(storedPath);
        if (!relative || (entry.writesFile && relative->isEmpty()))
            failWith(ExtractReport::UnsafeEntry, storedPath);
        entry.relativePath = *relative;
        const qsizetype cut = entry.relativePath.lastIndexOf(QLatin1Char('/'));
        if (entry.writesFile && cut > 0 && leavesTarget(target, entry.relativePath.left(cut)))
            failWith(ExtractReport::UnsafeEntry, storedPath); // it would pass through a link
        plan.push_back(std::move(entry));
    }
    return plan;
}

// True when the file starts with the 7z signature.
bool hasSevenZipSignature(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) &&
           file.read(6) == QByteArray::fromRawData("7z\xBC\xAF\x27\x1C", 6);
}

void extract(const Library &library, const QString &archivePath, const QString &folder,
             bool password, const PackageProgress &progress)
{
    std::optional<QString> archiveKey;
    if (password)
        archiveKey = archivePassword();

    QString error;
    ComPtr<FileInStream> input = FileInStream::open(archivePath, &error);
    if (!input)
        failWith(ExtractReport::CannotRead, error);
    auto archive =
        ComPtr<IInArchive>::adopt(static_cast<IInArchive *>(library.createHandler(IID_IInArchive)));

    // An empty folder would put the entries at the root of the file system.
    if (folder.isEmpty())
        failWith(ExtractReport::CannotWrite, QStringLiteral("No target folder"));
    const QString target =
        Os::endsWithSeparator(folder) ? folder : folder + Platform::pathSeparator();
    auto callback = makeCom<ArchiveCallback>(library, std::move(archiveKey), target, progress);

    const std::uint64_t maxStartPosition = 1 << 20;
    const HRESULT opened = archive->Open(static_cast<IInStream *>(input.get()), &maxStartPosition,
                                         static_cast<IArchiveOpenCallback *>(callback.get()));
    if (opened != kOk) {
        if (callback->cancelled())
            failWith(ExtractReport::Cancelled);
        // A header-encrypted package asks for the password while it opens.
        if (callback->passwordAsked())
            failWith(ExtractReport::WrongPassword);
        if (!hasSevenZipSignature(archivePath))
            failWith(ExtractReport::NotAnArchive);
        failWith(ExtractReport::Damaged, Os::resultText(opened));
    }
    const ArchiveCloser closer{archive.get()};
    callback->setPlan(planEntries(library, archive.get(), target));

    const HRESULT result = archive->Extract(nullptr, 0xFFFFFFFFu, 0,
                                            static_cast<IArchiveExtractCallback *>(callback.get()));
    const bool complete = callback->finish(result == kOk);
    if (callback->cancelled())
        failWith(ExtractReport::Cancelled);
    if (!callback->error().isEmpty())
        failWith(ExtractReport::CannotWrite, callback->error());
    if (result != kOk || !complete) {
        const ExtractReport::Failure failure = callback->entryFailure();
        failWith(failure, result != kOk ? Os::resultText(result) : QString());
    }
}

} // namespace

bool ExtractArchive(const QString &archivePath, const QString &folder, bool password)
{
    return ExtractArchive(archivePath, folder, password, nullptr);
}

bool ExtractArchive(const QString &archivePath, const QString &folder, bool password,
                    ExtractReport *report, const PackageProgress &progress)
{
    // Loading the library lies outside the catching: its failures reach the caller.
    const Library library;
    ExtractReport outcome;
    try {
        extract(library, archivePath, folder, password, progress);
    } catch (const ExtractFailure &failure) {
        outcome = failure.report;
    } catch (const Error &e) {
        outcome = {ExtractReport::Damaged, e.message()};
    } catch (...) {
        outcome = {ExtractReport::Damaged, QString()};
    }
    // Every failure after loading ends in false.
    if (report)
        *report = outcome;
    return outcome.failure == ExtractReport::None;
}
