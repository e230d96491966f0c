// CompressFiles: packs a list of files into a new password-protected 7z package.

#include "package/SevenZip.h"

#include "package/ArchivePassword.h"
#include "platform/Error.h"
#include "package/FileStreams.h"
#include "package/PackageFiles.h"
#include "package/SevenZipLibrary.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

using namespace SevenZip;

namespace {

// A failure with its cause, thrown inside the packing and turned into the report.
struct CompressFailure
{
    // Carries the failure kind and detail that CompressFiles copies into the caller's report.
    CompressReport report;
};

// Failures with a known cause leave compress through this. An Error thrown directly, such as the
// too-many-files one, reaches CompressFiles as Error and becomes a Library failure.
[[noreturn]] void failWith(CompressReport::Failure failure, const QString &detail = QString())
{
    throw CompressFailure{{failure, detail}};
}

// What is kept of each file from adding until saving.
struct EntryRecord
{
    // sourcePath is opened again later in GetStream; entryName is the bare file name, so the
    // package holds no folders.
    QString sourcePath;
    QString entryName;
    Os::FileProperties properties;
};

// Answers the codec's questions about the entries while it writes the package. GetStream and the
// streams' Read run on the codec's worker threads.
class UpdateCallback final : public IArchiveUpdateCallback, public ICryptoGetTextPassword2
{
    // The count starts at zero; makeCom adds the first reference and the last Release deletes the
    // object, which is why the destructor is private.
    VORN_COM_REFCOUNT

public:
    // Holds references to library and entries; compress declares both before the callback, so they
    // are destroyed after it.
    UpdateCallback(const Library &library, const std::vector<EntryRecord> &entries,
                   std::optional<QString> password, const PackageProgress &progress)
        : m_library(library), m_entries(entries), m_password(std::move(password)),
          m_progress(progress)
    {}

    HRESULT VORN_7Z_CALL QueryInterface(const GUID &iid, void **object) override
    {
        if (!object)
            return kPointer;
        // IUnknown and IProgress are answered through the IArchiveUpdateCallback base, so those
        // requests get one identity.
        if (iid == IID_IUnknown || iid == IID_IProgress || iid == IID_IArchiveUpdateCallback)
            return answerInterface(static_cast<IArchiveUpdateCallback *>(this), object);
        if (iid == IID_ICryptoGetTextPassword2)
            return answerInterface(static_cast<ICryptoGetTextPassword2 *>(this), object);
        *object = nullptr;
        return kNoInterface;
    }

    HRESULT VORN_7Z_CALL SetTotal(std::uint64_t total) override { return m_progress.setTotal(total); }
    HRESULT VORN_7Z_CALL SetCompleted(const std::uint64_t *completed) override
    {
        return m_progress.setCompleted(completed);
    }

    // Every index is reported as a new item with new data and properties; 0xFFFFFFFF marks it as
    // not taken from an existing package.
    HRESULT VORN_7Z_CALL GetUpdateItemInfo(std::uint32_t, std::int32_t *newData,
                                           std::int32_t *newProps,
                                           std::uint32_t *indexInArchive) override
    {
        if (newData)
            *newData = 1;
        if (newProps)
            *newProps = 1;
        if (indexInArchive)
            *indexInArchive = 0xFFFFFFFFu;
        return kOk;
    }

    HRESULT VORN_7Z_CALL GetProperty(std::uint32_t index, PROPID propId,
                                     PROPVARIANT *value) override
    {
        if (!value)
            return kPointer;
        if (index >= m_entries.size())
            return kInvalidArg;
        const EntryRecord &entry = m_entries[index];
        *value = PROPVARIANT{};
        try {
            switch (propId) {
            case kpidPath:
                // An empty name leaves the path unset rather than handing the codec an empty
                // string.
                if (!entry.entryName.isEmpty()) {
                    value->bstrVal = m_library.allocString(entry.entryName);
                    value->vt = VT_BSTR;
                }
                break;
            case kpidIsDir:
            case kpidIsAnti:
                value->vt = VT_BOOL;
                value->boolVal = kVariantFalse;
                break;
            case kpidSize:
                value->vt = VT_UI8;
                value->uhVal = entry.properties.size;
                break;
            case kpidAttrib:
                value->vt = VT_UI4;
                value->ulVal = entry.properties.attributes;
                break;
            case kpidCTime:
                value->vt = VT_FILETIME;
                value->filetime = entry.properties.creationTime;
                break;
            case kpidMTime:
                value->vt = VT_FILETIME;
                value->filetime = entry.properties.lastWriteTime;
                break;
            default:
                break;
            }
        } catch (...) {
            // allocString can throw; the exception must not cross into the codec, so it is turned
            // into an HRESULT.
            return kOutOfMemory;
        }
        return kOk;
    }

    HRESULT VORN_7Z_CALL GetStream(std::uint32_t index, ISequentialInStream **inStream) override
    {
        if (!inStream)
            return kPointer;
        *inStream = nullptr;
        if (index >= m_entries.size())
            return kInvalidArg;
        try {
            QString error;
            // Opened only when the codec asks, on a worker thread; a file that vanished or became
            // unreadable since its properties were read fails here.
            ComPtr<FileInStream> stream = FileInStream::open(m_entries[index].sourcePath, &error);
            if (!stream) {
                // A file that cannot be opened now fails the save (not S_FALSE, which skips it).
                noteError(error);
                return kAccessDenied;
            }
            *inStream = static_cast<IInStream *>(stream.get());
            (*inStream)->AddRef();
            return kOk;
        } catch (...) {
            return kOutOfMemory;
        }
    }

    // Per-item results are ignored; the HRESULT of UpdateItems decides the outcome.
    HRESULT VORN_7Z_CALL SetOperationResult(std::int32_t) override { return kOk; }

    // With no password, passwordIsDefined is 0 and no password text is handed over.
    HRESULT VORN_7Z_CALL CryptoGetTextPassword2(std::int32_t *passwordIsDefined,
                                                BSTR *password) override
    {
        if (!passwordIsDefined || !password)
            return kPointer;
        *password = nullptr;
        *passwordIsDefined = m_password ? 1 : 0;
        if (!m_password)
            return kOk;
        try {
            *password = m_library.allocString(*m_password);
        } catch (...) {
            *passwordIsDefined = 0;
            return kOutOfMemory;
        }
        return kOk;
    }

    QString error() const
    {
        std::lock_guard lock(m_mutex);
        return m_error;
    }

    bool cancelled() const { return m_progress.cancelled(); }

private:
    ~UpdateCallback() = default;

    // Keeps only the first error; several worker threads may fail at once, hence the mutex.
    void noteError(const QString &error)
    {
        std::lock_guard lock(m_mutex);
        if (m_error.isEmpty())
            m_error = error;
    }

    const Library &m_library;
    const std::vector<EntryRecord> &m_entries;
    const std::optional<QString> m_password;
    ProgressRelay m_progress;
    mutable std::mutex m_mutex;
    QString m_error;
};

// Loads the library, reads every file's properties and sets the handler to compression level 9. It
// then lets UpdateItems write into a temporary file, which replaces archivePath only at the end.
void compress(const QStringList &files, const QString &archivePath, bool password,
              const PackageProgress &progress)
{
    std::optional<Library> loaded;
    try {
        // Constructing the library throws Error when it cannot be loaded; that becomes a Library
        // failure here.
        loaded.emplace();
    } catch (const Error &e) {
        failWith(CompressReport::Library, e.message());
    }
    const Library &library = *loaded;
    std::optional<QString> archiveKey;
    if (password)
        archiveKey = archivePassword();

    // Properties are read now; content when the codec reads it during UpdateItems.
    std::vector<EntryRecord> entries;
    for (const QString &file : files) {
        try {
            // A file for which readFileProperties gives no value is left out of the package; one
            // that throws fails the whole save before anything is written.
            if (auto properties = Os::readFileProperties(file))
                entries.push_back({file, Os::bareFileName(file), *properties});
        } catch (const Error &e) {
            failWith(CompressReport::CannotRead, e.message());
        }
    }
    // Indexes are 32-bit and 0xFFFFFFFF is the marker for items not taken from an existing
    // package, so at most 0xFFFFFFFE entries fit.
    if (entries.size() > 0xFFFFFFFEu)
        throw Error(QCoreApplication::translate("package", "Too many files for one package"));

    auto archive = ComPtr<IOutArchive>::adopt(
        static_cast<IOutArchive *>(library.createHandler(IID_IOutArchive)));
    ComPtr<ISetProperties> setProperties;
    checkResult(archive->QueryInterface(IID_ISetProperties, setProperties.putVoid()),
                "ISetProperties");
    // "X" is the codec's compression-level property, and 9 is its highest level.
    const wchar_t *const names[] = {L"X"};
    PROPVARIANT level{};
    level.vt = VT_UI4;
    level.ulVal = 9;
    checkResult(setProperties->SetProperties(names, &level, 1), "SetProperties");

    // The package is written to a temporary file beside it, which replaces it only when the
    // codec succeeded: a failed save leaves an existing package as it was.
    const QString folder =
        archivePath.left(archivePath.size() - Os::bareFileName(archivePath).size());
    QString temporaryPath;
    std::unique_ptr<QFile> file = createTemporaryFile(folder, &temporaryPath);
    if (!file)
        failWith(CompressReport::CannotCreate,
                 QStringLiteral("Cannot create a file in the folder of %1").arg(archivePath));
    // guard.release() is reached only after the replace succeeds; every earlier failure leaves the
    // guard holding the temporary path.
    TemporaryFileGuard guard(temporaryPath);
    auto output = makeCom<FileOutStream>(std::move(file));
    // The password moves into the callback, which hands it to the codec when asked.
    auto callback = makeCom<UpdateCallback>(library, entries, std::move(archiveKey), progress);

    const HRESULT result =
        archive->UpdateItems(static_cast<IOutStream *>(output.get()), std::uint32_t(entries.size()),
                             static_cast<IArchiveUpdateCallback *>(callback.get()));
    // Closed whether or not UpdateItems succeeded; the flag records whether the output was written
    // and closed without error.
    const bool written = output->close();
    // The checks run in a fixed order: a cancel wins over any error, then a source file that could
    // not be opened, then a write failure, then the codec's own result code.
    if (callback->cancelled())
        failWith(CompressReport::Cancelled);
    if (result != kOk && !callback->error().isEmpty())
        failWith(CompressReport::CannotRead, callback->error());
    if (!written)
        failWith(CompressReport::CannotWrite, QStringLiteral("Cannot write %1").arg(archivePath));
    if (result != kOk)
        failWith(CompressReport::Library, Os::resultText(result));
    // Replacing happens only after every check has passed, so a failed save does not touch an
    // existing package.
    if (!Os::replaceFile(temporaryPath, archivePath))
        failWith(CompressReport::CannotReplace,
                 QStringLiteral("Cannot replace %1").arg(archivePath));
    guard.release();
}

} // namespace

bool CompressFiles(const QStringList &files, const QString &archivePath, bool password)
{
    // Same as the full form, with no report and no progress callback.
    return CompressFiles(files, archivePath, password, nullptr);
}

bool CompressFiles(const QStringList &files, const QString &archivePath, bool password,
                   CompressReport *report, const PackageProgress &progress)
{
    // CompressFiles never raises: every failure, loading the library included, is false.
    CompressReport outcome;
    try {
        compress(files, archivePath, password, progress);
    } catch (const CompressFailure &failure) {
        outcome = failure.report;
    } catch (const Error &e) {
        // An Error thrown outside failWith, for instance by checkResult or by the too-many-files
        // check, counts as a Library failure.
        outcome = {CompressReport::Library, e.message()};
    } catch (...) {
        // Any other exception also maps to Library, with an empty detail.
        outcome = {CompressReport::Library, QString()};
    }
    if (report)
        *report = outcome;
    // When compress returns normally, outcome keeps its default failure value, and that value is
    // treated as success.
    return outcome.failure == CompressReport::None;
}
