#pragma once

// Small helpers for living with the plug-in's COM-style objects: a reference-holding pointer,
// the reference count of our own objects (atomic: the codec calls them from its worker threads)
// and the conversion of text to and from the plug-in's wide strings.

#include "package/SevenZip.h"
#include "package/SevenZipInterfaces.h"

#include <QString>

#include <atomic>
#include <utility>
#include <vector>

namespace SevenZip {

// Holds one reference to a COM-style object and releases it when it goes.
template <class T> class ComPtr
{
public:
    ComPtr() = default;
    // Takes over a reference that the caller already holds.
    static ComPtr adopt(T *object)
    {
        ComPtr result;
        result.m_object = object;
        return result;
    }
    ComPtr(const ComPtr &other) : m_object(other.m_object)
    {
        if (m_object)
            m_object->AddRef();
    }
    ComPtr(ComPtr &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ComPtr &operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset()
    {
        if (T *object = std::exchange(m_object, nullptr))
            object->Release();
    }
    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // For an out parameter: drops the current object first.
    T **put()
    {
        reset();
        return &m_object;
    }
    void **putVoid() { return reinterpret_cast<void **>(put()); }

private:
    T *m_object = nullptr;
};

// Creates one of our own objects and holds the first reference to it.
template <class T, class... Args> ComPtr<T> makeCom(Args &&...args)
{
    T *object = new T(std::forward<Args>(args)...);
    object->AddRef();
    return ComPtr<T>::adopt(object);
}

// Answers an interface request with `object` (already cast to the interface) and adds a reference.
template <class I> HRESULT answerInterface(I *object, void **result)
{
    *result = object;
    object->AddRef();
    return kOk;
}

// The text as UTF-16 code units, one per wchar_t, ending in a zero unit.
std::vector<wchar_t> toWide(const QString &text);

// Text from the plug-in's zero-ended wide string. Units above 0xFFFF (a UTF-32 build) are
// accepted and stored as surrogate pairs.
QString fromWide(const wchar_t *text);

// Hands the codec's progress to the caller's callback, from whichever of the codec's threads
// reports it; once the callback asks to stop, every later report answers kAbort.
class ProgressRelay
{
public:
    explicit ProgressRelay(const PackageProgress &progress) : m_progress(progress) {}

    HRESULT setTotal(std::uint64_t total)
    {
        m_total = total;
        return report(0);
    }
    HRESULT setCompleted(const std::uint64_t *completed) { return report(completed ? *completed : 0); }
    HRESULT report(std::uint64_t completed)
    {
        if (m_cancelled)
            return kAbort;
        if (m_progress && !m_progress(completed, m_total)) {
            m_cancelled = true;
            return kAbort;
        }
        return kOk;
    }
    bool cancelled() const { return m_cancelled; }

private:
    const PackageProgress &m_progress;
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<bool> m_cancelled{false};
};

} // namespace SevenZip

// The reference count of a final class that implements plug-in interfaces.
#define VORN_COM_REFCOUNT                                                                          \
public:                                                                                            \
    std::uint32_t VORN_7Z_CALL AddRef() override                                                   \
    {                                                                                              \
        return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1;                             \
    }                                                                                              \
    std::uint32_t VORN_7Z_CALL Release() override                                                  \
    {                                                                                              \
        const std::uint32_t left = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;         \
        if (left == 0)                                                                             \
            delete this;                                                                           \
        return left;                                                                               \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    std::atomic<std::uint32_t> m_refCount{0};
