#pragma once

// What differs between Windows and Linux for the layout package: loading the plug-in, the
// allocator of the strings it frees, whether its IUnknown layout must be confirmed, a packed
// file's attributes and times, moving a finished file into place, and the text of a result code.

#include "package/SevenZipInterfaces.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace SevenZip::Os {

// Loads the library file `name` as given (a bare name goes through the system's search), with
// its symbols kept local; nullptr when it cannot be loaded.
void *loadLibrary(const QString &name);
void *findExport(void *library, const char *name);
void unloadLibrary(void *library);

// True when the library must confirm through GetModuleProp that its IUnknown has no virtual
// destructor (Linux: p7zip and older 7-Zip builds had one, which shifts every slot).
bool interfaceTypeCheckRequired();

// The allocator of BSTRs that the library frees, and its release function: the library's own
// exports on Linux, the system's OLE automation functions on Windows. Null when missing.
struct StringFunctions
{
    SysAllocStringFunc allocString = nullptr;
    SysFreeStringFunc freeString = nullptr;
};
StringFunctions stringFunctions(void *library);

// What the package records of a file when it is added.
struct FileProperties
{
    std::uint32_t attributes = 0;
    FILETIME creationTime{};
    FILETIME lastWriteTime{};
    std::uint64_t size = 0;
};

// Opens the file for reading with all sharing allowed and reads its properties. Empty when no
// file is at `path` (missing, a folder, or not a regular file); throws Error when a file is
// there but cannot be opened.
std::optional<FileProperties> readFileProperties(const QString &path);

// The part of a path after its last separator ('\' and ':' also count on Windows).
QString bareFileName(const QString &path);

// The separators that may end a folder path.
bool endsWithSeparator(const QString &path);

// Moves `from` over `to`, replacing a file (or a link itself, never its target) of that name.
bool replaceFile(const QString &from, const QString &to);

// The system's text for a result code of the plug-in.
QString resultText(HRESULT result);

} // namespace SevenZip::Os
