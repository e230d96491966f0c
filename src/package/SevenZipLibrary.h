#pragma once

// One loading of the 7z codec plug-in, for the length of one CompressFiles or ExtractArchive
// call: it finds the library, checks its exports and interface layout, creates the 7z handler
// and allocates and frees the strings the library owns.

#include "package/ComSupport.h"
#include "package/SevenZipInterfaces.h"
#include "package/SevenZipPlatform.h"

#include <QString>
#include <QStringList>

namespace SevenZip {

// The names handed to the loader, in order: the setting VORN_7Z_LIBRARY alone when it is set,
// otherwise the bare name (system search) followed by the places the platform's packages use.
QStringList libraryCandidates();

class Library
{
public:
    // Loads the first candidate that the loader accepts. Throws Error with these messages:
    // "Error loading library %s" (no candidate loads; %s is the first candidate),
    // "%s is not a 7z library", "%s is not a Format library", and a message naming the library
    // when its interface layout is not the one declared here.
    Library();
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    // The name under which the library was loaded.
    const QString &name() const { return m_name; }

    // Creates the 7z format handler with the interface `iid`; throws Error on failure.
    void *createHandler(const GUID &iid) const;

    // A BSTR allocated by the library's allocator, for the library to free; throws on failure.
    BSTR allocString(const QString &text) const;
    void freeString(BSTR text) const;
    // Frees what a PROPVARIANT that the library filled holds, and empties it.
    void clear(PROPVARIANT &value) const;

private:
    void checkInterfaceType();

    void *m_handle = nullptr;
    QString m_name;
    CreateObjectFunc m_createObject = nullptr;
    Os::StringFunctions m_strings;
};

// Throws Error with the system's text for `result` unless it is S_OK (S_FALSE included).
void checkResult(HRESULT result, const char *call);

} // namespace SevenZip
