/*
 * Loads the 7z codec plug-in by trying each candidate name in turn, then checks that it exports
 * CreateObject and GetHandlerProperty, has the interface layout this code expects where the
 * platform requires that check, and provides a BSTR allocator and release function. If any check
 * fails, the library is unloaded before the error propagates. Once built, a Library creates the 7z
 * format handler through CreateObject, and it allocates and frees strings with the library's own
 * functions so both sides use the same allocator. checkResult turns any result other than kOk into
 * an Error that carries the system's text.
 */
#include "package/SevenZipLibrary.h"

#include "platform/Error.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace SevenZip {

QStringList libraryCandidates()
{
    const QString setting = qEnvironmentVariable("VORN_7Z_LIBRARY");
    // A set variable replaces the whole search: when it names a file that will not load, no
    // fallback is tried.
    if (!setting.isEmpty())
        return {setting};
    return QStringList{Platform::sevenZipLibraryName()} + Platform::sevenZipLibraryFallbacks();
}

Library::Library()
{
    const QStringList candidates = libraryCandidates();
    for (const QString &candidate : candidates) {
        // The first name the loader accepts wins and is kept in m_name for every later message.
        if ((m_handle = Os::loadLibrary(candidate))) {
            m_name = candidate;
            break;
        }
    }
    // The message names only the first candidate, which is the variable's value or the bare name,
    // even though the fallbacks were tried too.
    if (!m_handle)
        throw Error(QCoreApplication::translate("package", "Error loading library %1")
                        .arg(candidates.value(0)));

    // From here on, a failure unloads the library before raising.
    try {
        m_createObject =
            reinterpret_cast<CreateObjectFunc>(Os::findExport(m_handle, "CreateObject"));
        if (!m_createObject)
            throw Error(
                QCoreApplication::translate("package", "%1 is not a 7z library").arg(m_name));
        // Only its presence matters; it is never called.
        if (!Os::findExport(m_handle, "GetHandlerProperty"))
            throw Error(
                QCoreApplication::translate("package", "%1 is not a Format library").arg(m_name));
        // This must run before any handler is created: a mismatched IUnknown layout would misplace
        // every virtual slot.
        checkInterfaceType();
        m_strings = Os::stringFunctions(m_handle);
        // On Windows both pointers are the system functions, so only the Linux exports can be
        // missing here.
        if (!m_strings.allocString || !m_strings.freeString)
            throw Error(QCoreApplication::translate(
                            "package", "%1 is not a supported 7z library: it has no export "
                                       "SysAllocString or SysFreeString")
                            .arg(m_name));
    } catch (...) {
        // The constructor has not finished, so the destructor will not run; without this the
        // handle would leak.
        Os::unloadLibrary(m_handle);
        throw;
    }
}

Library::~Library()
{
    Os::unloadLibrary(m_handle);
}

void Library::checkInterfaceType()
{
    if (!Os::interfaceTypeCheckRequired())
        return;
    const auto getModuleProp =
        reinterpret_cast<GetModulePropFunc>(Os::findExport(m_handle, "GetModuleProp"));
    if (!getModuleProp)
        throw Error(QCoreApplication::translate(
                        "package", "%1 is not a supported 7z library: it has no export "
                                   "GetModuleProp (an older build whose interfaces have "
                                   "another layout)")
                        .arg(m_name));
    PROPVARIANT value{};
    const HRESULT result = getModuleProp(kModulePropInterfaceType, &value);
    // All three must match: a failed call, another variant type or another layout value each
    // reject the library.
    if (result != kOk || value.vt != VT_UI4 || value.ulVal != kInterfaceTypeNoVirtualDestructor)
        throw Error(QCoreApplication::translate(
                        "package", "%1 is not a supported 7z library: its interfaces have "
                                   "another layout (IUnknown with a virtual destructor)")
                        .arg(m_name));
}

void *Library::createHandler(const GUID &iid) const
{
    void *object = nullptr;
    // A negative HRESULT is failure; a non-negative code such as S_FALSE is accepted only when an
    // object came back.
    const HRESULT result = m_createObject(&CLSID_Format7z, &iid, &object);
    if (result < 0 || !object)
        throw Error(QCoreApplication::translate("package", "%1 cannot create the 7z handler: %2")
                        .arg(m_name, Os::resultText(result)));
    return object;
}

BSTR Library::allocString(const QString &text) const
{
    const std::vector<wchar_t> units = toWide(text);
    BSTR result = m_strings.allocString(units.data());
    // A null BSTR means allocation failed, so it is reported as a memory failure rather than an
    // Error.
    if (!result)
        throw std::bad_alloc();
    return result;
}

void Library::freeString(BSTR text) const
{
    // Null is accepted and ignored, so empty BSTR fields can be passed straight in.
    if (text)
        m_strings.freeString(text);
}

void Library::clear(PROPVARIANT &value) const
{
    // Only a BSTR variant owns memory here; any other type is just reset.
    if (value.vt == VT_BSTR)
        freeString(value.bstrVal);
    // Resetting to a value-initialised PROPVARIANT leaves vt at VT_EMPTY, so clearing the same
    // value twice does not free twice.
    value = PROPVARIANT{};
}

void checkResult(HRESULT result, const char *call)
{
    // Only kOk passes; S_FALSE and every other code throw.
    if (result != kOk)
        throw Error(QStringLiteral("%1: %2").arg(QLatin1String(call), Os::resultText(result)));
}

} // namespace SevenZip
