/*
 * Declares the COM-style types, ids and constants used to drive the 7-Zip codec plug-in loaded at
 * run time, without the plug-in's own headers. Each interface derives from a three-slot IUnknown
 * and has a protected non-virtual destructor, so the order of the declared virtual functions must
 * match the plug-in's vtables exactly. Interface ids come from sevenZipIid, which fills the group
 * and number bytes of one shared pattern. PROPVARIANT and BSTR carry values and text across the
 * boundary, and the extern "C" function types describe the plug-in's exports.
 */
#pragma once

// Our own declarations of the 7-Zip codec plug-in's interface, written from its public facts:
// COM-style interfaces (IUnknown layout: QueryInterface, AddRef, Release, no virtual destructor),
// PROPVARIANT, BSTR, the interface ids {23170F69-40C1-278A-0000-00gg00nn0000} and the numbers of
// the properties and results that the layout package uses.

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// 32-bit Windows needs __stdcall to match the plug-in's calls. 64-bit Windows and other platforms
// have a single calling convention, so the macro is empty there.
#define VORN_7Z_CALL __stdcall
#else
#define VORN_7Z_CALL
#endif

namespace SevenZip {

using HRESULT = std::int32_t;
using PROPID = std::uint32_t;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
// The plug-in's text unit: UTF-16 code units, one per wchar_t (4 bytes on Linux, 2 on Windows).
using OLECHAR = wchar_t;
using BSTR = OLECHAR *;

// Result codes (named apart from the Windows macros of the same meaning).
constexpr HRESULT kOk = 0;
// As with HRESULTs, success codes are zero or positive and failure codes have the top bit set.
// After the cast the failure codes are negative, so a signed test below zero finds any failure.
constexpr HRESULT kFalse = 1;
constexpr HRESULT kNotImpl = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT kNoInterface = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT kPointer = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT kAbort = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT kNegativeSeek = static_cast<HRESULT>(0x80070083u);

// A true VARIANT_BOOL has all bits set. The readers compare against kVariantFalse, so any nonzero
// value counts as true.
constexpr VARIANT_BOOL kVariantTrue = -1;
constexpr VARIANT_BOOL kVariantFalse = 0;

// The number in vt says which member of PROPVARIANT's union holds the value.
enum : VARTYPE {
    VT_EMPTY = 0,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UI4 = 19,
    VT_UI8 = 21,
    VT_FILETIME = 64,
};

// Laid out field for field like the platform GUID, so ids passed by reference reach the plug-in in
// its own layout.
struct GUID
{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

// Two ids match only when all sixteen bytes agree.
inline bool operator==(const GUID &a, const GUID &b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i])
            return false;
    }
    return true;
}

struct FILETIME
{
    std::uint32_t dwLowDateTime;
    std::uint32_t dwHighDateTime;
};

// The tag vt selects the union member. A BSTR held here belongs to the variant, which is why
// stringProperty copies the text before handing the variant to the library's clear.
struct PROPVARIANT
{
    VARTYPE vt;
    std::uint16_t wReserved1;
    std::uint16_t wReserved2;
    std::uint16_t wReserved3;
    union {
        VARIANT_BOOL boolVal;
        std::uint32_t ulVal;
        std::int32_t lVal;
        std::uint64_t uhVal;
        std::int64_t hVal;
        FILETIME filetime;
        BSTR bstrVal;
    };
};
// Holds the layout to the plug-in's: four 16-bit fields, then an 8-byte union, in 32- and 64-bit
// builds alike.
static_assert(offsetof(PROPVARIANT, ulVal) == 8, "PROPVARIANT value must follow 8 bytes of header");
static_assert(sizeof(PROPVARIANT) == 16, "PROPVARIANT is 16 bytes in the plug-in's ABI");

// The ids of the 7-Zip interfaces: group `g`, number `n`.
constexpr GUID sevenZipIid(std::uint8_t group, std::uint8_t number)
{
    // Group 6 with number 0x60 gives Data4 {0,0,0,6,0,0x60,0,0}, the id that IID_IInArchive uses
    // below.
    return GUID{0x23170F69u, 0x40C1u, 0x278Au, {0, 0, 0, group, 0, number, 0, 0}};
}

// The 7z format handler's class id {23170F69-40C1-278A-1000-000110070000}.
constexpr GUID CLSID_Format7z{0x23170F69u, 0x40C1u, 0x278Au, {0x10, 0, 0, 0x01, 0x10, 0x07, 0, 0}};

// The standard COM IUnknown id, outside the 7-Zip pattern. The QueryInterface methods shown answer
// it with their first interface base.
constexpr GUID IID_IUnknown{0x00000000u, 0x0000u, 0x0000u, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID IID_ISequentialInStream = sevenZipIid(3, 0x01);
constexpr GUID IID_ISequentialOutStream = sevenZipIid(3, 0x02);
constexpr GUID IID_IInStream = sevenZipIid(3, 0x03);
constexpr GUID IID_IOutStream = sevenZipIid(3, 0x04);
constexpr GUID IID_IStreamGetSize = sevenZipIid(3, 0x06);
constexpr GUID IID_ICryptoGetTextPassword = sevenZipIid(5, 0x10);
constexpr GUID IID_ICryptoGetTextPassword2 = sevenZipIid(5, 0x11);
constexpr GUID IID_ISetProperties = sevenZipIid(6, 0x03);
constexpr GUID IID_IArchiveOpenCallback = sevenZipIid(6, 0x10);
constexpr GUID IID_IArchiveExtractCallback = sevenZipIid(6, 0x20);
constexpr GUID IID_IInArchive = sevenZipIid(6, 0x60);
constexpr GUID IID_IArchiveUpdateCallback = sevenZipIid(6, 0x80);
constexpr GUID IID_IOutArchive = sevenZipIid(6, 0xA0);
// IProgress is in group 0. ArchiveCallback answers this id with its IArchiveExtractCallback base,
// which derives from IProgress.
constexpr GUID IID_IProgress = sevenZipIid(0, 0x05);

// Item properties (kpid*).
enum : PROPID {
    // Property ids passed to GetProperty. The extraction reads kpidPath as VT_BSTR, and kpidIsDir
    // and kpidEncrypted as VT_BOOL; it treats any other type as empty or false.
    kpidPath = 3,
    kpidIsDir = 6,
    kpidSize = 7,
    kpidAttrib = 9,
    kpidCTime = 10,
    kpidMTime = 12,
    kpidEncrypted = 15,
    kpidIsAnti = 21,
};

// Ask modes of IArchiveExtractCallback::GetStream.
enum : std::int32_t { kAskExtract = 0 };

// Results of IArchiveExtractCallback::SetOperationResult.
enum : std::int32_t { kOperationOk = 0 };

// Answers of GetModuleProp.
enum : PROPID { kModulePropInterfaceType = 0 };
// The GetModuleProp answer for interfaces without a virtual destructor, matching the three-slot
// IUnknown declared below.
constexpr std::uint32_t kInterfaceTypeNoVirtualDestructor = 0;

// The interface bases have no virtual destructor: the plug-in's IUnknown has exactly three slots.
// Objects are destroyed by their own Release, never through these bases.
struct IUnknown
{
    // Do not reorder these three: virtual functions take vtable slots in declaration order, and
    // the plug-in calls them by slot.
    virtual HRESULT VORN_7Z_CALL QueryInterface(const GUID &iid, void **object) = 0;
    virtual std::uint32_t VORN_7Z_CALL AddRef() = 0;
    virtual std::uint32_t VORN_7Z_CALL Release() = 0;

protected:
    // Protected and non-virtual, so code cannot delete an object through an interface pointer, and
    // no destructor slot is added to the vtable.
    ~IUnknown() = default;
};

struct ISequentialInStream : IUnknown
{
    // Reads up to size bytes. processedSize reports how many were read, and fewer than asked is
    // allowed.
    virtual HRESULT VORN_7Z_CALL Read(void *data, std::uint32_t size,
                                      std::uint32_t *processedSize) = 0;

protected:
    ~ISequentialInStream() = default;
};

struct ISequentialOutStream : IUnknown
{
    // processedSize reports the bytes accepted. FileOutStream leaves it at 0 on a failed or
    // partial write.
    virtual HRESULT VORN_7Z_CALL Write(const void *data, std::uint32_t size,
                                       std::uint32_t *processedSize) = 0;

protected:
    ~ISequentialOutStream() = default;
};

struct IInStream : ISequentialInStream
{
    // seekOrigin 0, 1 or 2 counts from the start, the current position or the end, as seekTarget
    // in the stream code reads it.
    virtual HRESULT VORN_7Z_CALL Seek(std::int64_t offset, std::uint32_t seekOrigin,
                                      std::uint64_t *newPosition) = 0;

protected:
    ~IInStream() = default;
};

struct IOutStream : ISequentialOutStream
{
    virtual HRESULT VORN_7Z_CALL Seek(std::int64_t offset, std::uint32_t seekOrigin,
                                      std::uint64_t *newPosition) = 0;
    // Lets the handler set the file's length. FileOutStream maps it to QFile::resize and marks
    // itself failed when that fails.
    virtual HRESULT VORN_7Z_CALL SetSize(std::uint64_t newSize) = 0;

protected:
    ~IOutStream() = default;
};

struct IStreamGetSize : IUnknown
{
    virtual HRESULT VORN_7Z_CALL GetSize(std::uint64_t *size) = 0;

protected:
    ~IStreamGetSize() = default;
};

struct IProgress : IUnknown
{
    // ArchiveCallback returns its progress relay's answer from both methods. This is how a
    // PackageProgress that returns false can stop the work.
    virtual HRESULT VORN_7Z_CALL SetTotal(std::uint64_t total) = 0;
    virtual HRESULT VORN_7Z_CALL SetCompleted(const std::uint64_t *completeValue) = 0;

protected:
    ~IProgress() = default;
};

struct ICryptoGetTextPassword : IUnknown
{
    // Fills *password with a BSTR made by the plug-in's string allocator, so the plug-in can free
    // it. When no password was given, ArchiveCallback leaves it null and returns kFalse.
    virtual HRESULT VORN_7Z_CALL CryptoGetTextPassword(BSTR *password) = 0;

protected:
    ~ICryptoGetTextPassword() = default;
};

struct ICryptoGetTextPassword2 : IUnknown
{
    virtual HRESULT VORN_7Z_CALL CryptoGetTextPassword2(std::int32_t *passwordIsDefined,
                                                        BSTR *password) = 0;

protected:
    ~ICryptoGetTextPassword2() = default;
};

struct ISetProperties : IUnknown
{
    // names and values are parallel arrays, each numProps items long.
    virtual HRESULT VORN_7Z_CALL SetProperties(const wchar_t *const *names,
                                               const PROPVARIANT *values,
                                               std::uint32_t numProps) = 0;

protected:
    ~ISetProperties() = default;
};

struct IArchiveOpenCallback : IUnknown
{
    // files and bytes come by pointer. ArchiveCallback ignores both and only reports 0 to the
    // progress function.
    virtual HRESULT VORN_7Z_CALL SetTotal(const std::uint64_t *files,
                                          const std::uint64_t *bytes) = 0;
    virtual HRESULT VORN_7Z_CALL SetCompleted(const std::uint64_t *files,
                                              const std::uint64_t *bytes) = 0;

protected:
    ~IArchiveOpenCallback() = default;
};

struct IArchiveExtractCallback : IProgress
{
    // Called for each entry before its data. ArchiveCallback returns kOk with *outStream left null
    // for folder entries and for ask modes other than kAskExtract, so those entries are written
    // nowhere.
    virtual HRESULT VORN_7Z_CALL GetStream(std::uint32_t index, ISequentialOutStream **outStream,
                                           std::int32_t askExtractMode) = 0;
    virtual HRESULT VORN_7Z_CALL PrepareOperation(std::int32_t askExtractMode) = 0;
    // Reports how the entry decoded; kOperationOk is the only success value. On the result,
    // ArchiveCallback either moves the entry's temporary file into place or deletes it.
    virtual HRESULT VORN_7Z_CALL SetOperationResult(std::int32_t opRes) = 0;

protected:
    ~IArchiveExtractCallback() = default;
};

struct IInArchive : IUnknown
{
    // maxCheckStartPosition limits how far into the stream the handler looks for the start of an
    // archive. The extraction passes 1 << 20, which is 1048576 bytes.
    virtual HRESULT VORN_7Z_CALL Open(IInStream *stream, const std::uint64_t *maxCheckStartPosition,
                                      IArchiveOpenCallback *openCallback) = 0;
    // The extraction calls this from a guard, so it runs on every path out of the extraction after
    // a successful Open.
    virtual HRESULT VORN_7Z_CALL Close() = 0;
    virtual HRESULT VORN_7Z_CALL GetNumberOfItems(std::uint32_t *numItems) = 0;
    virtual HRESULT VORN_7Z_CALL GetProperty(std::uint32_t index, PROPID propID,
                                             PROPVARIANT *value) = 0;
    // By 7-Zip's convention, a null indices array with numItems 0xFFFFFFFF asks for every item.
    // The extraction calls it that way, with testMode 0, so the entries go through GetStream.
    virtual HRESULT VORN_7Z_CALL Extract(const std::uint32_t *indices, std::uint32_t numItems,
                                         std::int32_t testMode,
                                         IArchiveExtractCallback *extractCallback) = 0;
    virtual HRESULT VORN_7Z_CALL GetArchiveProperty(PROPID propID, PROPVARIANT *value) = 0;
    virtual HRESULT VORN_7Z_CALL GetNumberOfProperties(std::uint32_t *numProps) = 0;
    virtual HRESULT VORN_7Z_CALL GetPropertyInfo(std::uint32_t index, BSTR *name, PROPID *propID,
                                                 VARTYPE *varType) = 0;
    virtual HRESULT VORN_7Z_CALL GetNumberOfArchiveProperties(std::uint32_t *numProps) = 0;
    virtual HRESULT VORN_7Z_CALL GetArchivePropertyInfo(std::uint32_t index, BSTR *name,
                                                        PROPID *propID, VARTYPE *varType) = 0;

protected:
    ~IInArchive() = default;
};

struct IArchiveUpdateCallback : IProgress
{
    virtual HRESULT VORN_7Z_CALL GetUpdateItemInfo(std::uint32_t index, std::int32_t *newData,
                                                   std::int32_t *newProps,
                                                   std::uint32_t *indexInArchive) = 0;
    virtual HRESULT VORN_7Z_CALL GetProperty(std::uint32_t index, PROPID propID,
                                             PROPVARIANT *value) = 0;
    virtual HRESULT VORN_7Z_CALL GetStream(std::uint32_t index, ISequentialInStream **inStream) = 0;
    virtual HRESULT VORN_7Z_CALL SetOperationResult(std::int32_t operationResult) = 0;

protected:
    ~IArchiveUpdateCallback() = default;
};

struct IOutArchive : IUnknown
{
    // Writes the whole package to outStream. FileOutStream also answers IOutStream, because the 7z
    // handler seeks back to write the start header.
    virtual HRESULT VORN_7Z_CALL UpdateItems(ISequentialOutStream *outStream,
                                             std::uint32_t numItems,
                                             IArchiveUpdateCallback *updateCallback) = 0;
    virtual HRESULT VORN_7Z_CALL GetFileTimeType(std::uint32_t *type) = 0;

protected:
    ~IOutArchive() = default;
};

// The plug-in's exports that the package uses.
extern "C" {
using CreateObjectFunc = HRESULT(VORN_7Z_CALL *)(const GUID *classId, const GUID *iid,
                                                 void **object);
using GetModulePropFunc = HRESULT(VORN_7Z_CALL *)(PROPID propId, PROPVARIANT *value);
using SysAllocStringFunc = BSTR(VORN_7Z_CALL *)(const OLECHAR *text);
using SysFreeStringFunc = void(VORN_7Z_CALL *)(BSTR text);
}

} // namespace SevenZip
