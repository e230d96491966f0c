#pragma once

// File-backed streams handed to the codec: one reader for an archive or a source file, one
// writer for a package or an unpacked entry. The codec may call them from its worker threads,
// one thread at a time per stream.

#include "package/ComSupport.h"
#include "package/SevenZipInterfaces.h"

#include <QFile>

#include <memory>
#include <mutex>

namespace SevenZip {

class FileInStream final : public IInStream, public IStreamGetSize
{
    VORN_COM_REFCOUNT

public:
    // Opens `path` for reading; empty with `error` set when it cannot be opened.
    static ComPtr<FileInStream> open(const QString &path, QString *error);

    HRESULT VORN_7Z_CALL QueryInterface(const GUID &iid, void **object) override;
    HRESULT VORN_7Z_CALL Read(void *data, std::uint32_t size,
                              std::uint32_t *processedSize) override;
    HRESULT VORN_7Z_CALL Seek(std::int64_t offset, std::uint32_t seekOrigin,
                              std::uint64_t *newPosition) override;
    HRESULT VORN_7Z_CALL GetSize(std::uint64_t *size) override;

private:
    explicit FileInStream(const QString &path) : m_file(path) {}
    ~FileInStream() = default;
    template <class T, class... Args> friend ComPtr<T> makeCom(Args &&...args);

    QFile m_file;
};

class FileOutStream final : public IOutStream
{
    VORN_COM_REFCOUNT

public:
    // Writes into `file`, which is open for writing.
    explicit FileOutStream(std::unique_ptr<QFile> file) : m_file(std::move(file)) {}

    HRESULT VORN_7Z_CALL QueryInterface(const GUID &iid, void **object) override;
    HRESULT VORN_7Z_CALL Write(const void *data, std::uint32_t size,
                               std::uint32_t *processedSize) override;
    HRESULT VORN_7Z_CALL Seek(std::int64_t offset, std::uint32_t seekOrigin,
                              std::uint64_t *newPosition) override;
    HRESULT VORN_7Z_CALL SetSize(std::uint64_t newSize) override;

    // Ends writing and closes the file; later writes fail. True when every write succeeded and
    // the file closed cleanly.
    bool close();

private:
    ~FileOutStream() = default;

    std::mutex m_mutex;
    std::unique_ptr<QFile> m_file;
    bool m_failed = false;
};

} // namespace SevenZip
