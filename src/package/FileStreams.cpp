/*
 * Implements the file-backed streams that the codec reads a package from and writes a package or
 * an entry into, mapping 7-Zip's COM-style calls onto QFile. Both stream kinds use seekTarget to
 * turn an offset and an origin into an absolute position, then turn its answer into kInvalidArg,
 * kNegativeSeek or a QFile seek. The writer keeps a sticky failed flag under its mutex: a failed
 * Write, a failed QFile seek or a failed SetSize makes the later close() report false. Its owner
 * can then tell a broken entry from a complete one, even when the codec went on after the error.
 */
#include "package/FileStreams.h"

#include <limits>

namespace SevenZip {

namespace {

// The position that a seek asks for, or -1 when it is invalid.
qint64 seekTarget(qint64 current, qint64 size, std::int64_t offset, std::uint32_t origin)
{
    // Origins 0, 1 and 2 count from the start, the current position and the end. With size 1000,
    // origin 2 and offset -10 the result is 990. With current 5, origin 1 and offset -8 it is -3,
    // which callers turn into kNegativeSeek.
    qint64 base = 0;
    switch (origin) {
    case 0:
        base = 0;
        break;
    case 1:
        base = current;
        break;
    case 2:
        base = size;
        break;
    default:
        // Callers test for -2 first, then treat any other negative result as a position before the
        // start.
        return -2;
    }
    // Only a positive offset is checked for passing the qint64 maximum.
    if ((offset > 0 && base > std::numeric_limits<qint64>::max() - offset))
        return -2;
    return base + offset;
}

} // namespace

ComPtr<FileInStream> FileInStream::open(const QString &path, QString *error)
{
    ComPtr<FileInStream> stream = makeCom<FileInStream>(path);
    // Unbuffered, so each Read and Seek from the codec goes straight to the file, with no QFile
    // buffer between them.
    if (!stream->m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(path, stream->m_file.errorString());
        return {};
    }
    return stream;
}

HRESULT FileInStream::QueryInterface(const GUID &iid, void **object)
{
    if (!object)
        return kPointer;
    if (iid == IID_IUnknown || iid == IID_ISequentialInStream || iid == IID_IInStream)
        return answerInterface(static_cast<IInStream *>(this), object);
    if (iid == IID_IStreamGetSize)
        return answerInterface(static_cast<IStreamGetSize *>(this), object);
    *object = nullptr;
    return kNoInterface;
}

HRESULT FileInStream::Read(void *data, std::uint32_t size, std::uint32_t *processedSize)
{
    if (processedSize)
        *processedSize = 0;
    if (size == 0)
        return kOk;
    // A short read is not an error: processedSize carries the count, and reading 0 bytes at the
    // end of the file still returns kOk.
    const qint64 got = m_file.read(static_cast<char *>(data), size);
    if (got < 0)
        return kFail;
    if (processedSize)
        *processedSize = std::uint32_t(got);
    return kOk;
}

HRESULT FileInStream::Seek(std::int64_t offset, std::uint32_t seekOrigin,
                           std::uint64_t *newPosition)
{
    const qint64 target = seekTarget(m_file.pos(), m_file.size(), offset, seekOrigin);
    if (target == -2)
        return kInvalidArg;
    if (target < 0)
        return kNegativeSeek;
    if (!m_file.seek(target))
        return kFail;
    if (newPosition)
        *newPosition = std::uint64_t(target);
    return kOk;
}

HRESULT FileInStream::GetSize(std::uint64_t *size)
{
    if (!size)
        return kPointer;
    *size = std::uint64_t(m_file.size());
    return kOk;
}

HRESULT FileOutStream::QueryInterface(const GUID &iid, void **object)
{
    if (!object)
        return kPointer;
    // The 7z handler needs IOutStream: it seeks back to write the start header.
    if (iid == IID_IUnknown || iid == IID_ISequentialOutStream || iid == IID_IOutStream)
        return answerInterface(static_cast<IOutStream *>(this), object);
    *object = nullptr;
    return kNoInterface;
}

HRESULT FileOutStream::Write(const void *data, std::uint32_t size, std::uint32_t *processedSize)
{
    if (processedSize)
        *processedSize = 0;
    std::lock_guard lock(m_mutex);
    // After close() the file pointer is empty, so any write that arrives later fails and marks the
    // stream failed.
    if (!m_file || !m_file->isOpen()) {
        m_failed = true;
        return kFail;
    }
    // A zero-size write touches nothing and succeeds. A partial write fails the stream, and
    // processedSize stays 0.
    const qint64 written = size ? m_file->write(static_cast<const char *>(data), size) : 0;
    if (written != qint64(size)) {
        m_failed = true;
        return kFail;
    }
    if (processedSize)
        *processedSize = size;
    return kOk;
}

HRESULT FileOutStream::Seek(std::int64_t offset, std::uint32_t seekOrigin,
                            std::uint64_t *newPosition)
{
    std::lock_guard lock(m_mutex);
    if (!m_file || !m_file->isOpen())
        return kFail;
    const qint64 target = seekTarget(m_file->pos(), m_file->size(), offset, seekOrigin);
    if (target == -2)
        return kInvalidArg;
    if (target < 0)
        return kNegativeSeek;
    // Only a failed QFile seek is sticky. A rejected origin or a negative target returns an error
    // without marking the stream failed.
    if (!m_file->seek(target)) {
        m_failed = true;
        return kFail;
    }
    if (newPosition)
        *newPosition = std::uint64_t(target);
    return kOk;
}

HRESULT FileOutStream::SetSize(std::uint64_t newSize)
{
    std::lock_guard lock(m_mutex);
    if (!m_file || !m_file->isOpen() || !m_file->resize(qint64(newSize))) {
        m_failed = true;
        return kFail;
    }
    return kOk;
}

bool FileOutStream::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_file)
        return false;
    // Flushing before the close makes buffered bytes that cannot be written count against the
    // result. The error check after close catches failures reported while closing.
    bool ok = !m_failed && m_file->flush();
    m_file->close();
    ok = ok && m_file->error() == QFileDevice::NoError;
    // The file is released even on failure, so a second close() returns false.
    m_file.reset();
    m_failed = !ok;
    return ok;
}

} // namespace SevenZip
