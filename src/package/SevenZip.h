#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The layout package: a 7z archive whose content is encrypted with the archive
// password, written and read through the 7z codec plug-in loaded at run time.

// Called from the codec's threads with the bytes done out of the total (0 while
// unknown); returning false stops the work, which then fails as cancelled.
using PackageProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Why packing failed.
struct CompressReport
{
    enum Failure {
        None,
        Library,      // the codec library cannot be loaded or used
        CannotCreate, // no file can be created in the destination's folder
        CannotWrite,  // writing the package failed (disk full, file too large)
        CannotRead,   // a file of the list could not be read
        CannotReplace, // the finished package could not take the destination's name
        Cancelled,
    };
    Failure failure = None;
    QString detail; // the codec's or the system's text
};

// Packs the existing files of `files` (in list order, under their bare names)
// into a new package at `archivePath`. The package is written beside the
// destination and takes its name only when complete: a failure leaves an
// existing package as it was. Never throws.
bool CompressFiles(const QStringList &files, const QString &archivePath, bool password);
bool CompressFiles(const QStringList &files, const QString &archivePath, bool password,
                   CompressReport *report, const PackageProgress &progress = {});

// Why unpacking failed.
struct ExtractReport
{
    enum Failure {
        None,
        CannotRead,    // the package file cannot be opened
        NotAnArchive,  // no 7z signature
        WrongPassword, // the content (or the header) does not decrypt with the password
        Damaged,       // a 7z package whose header or data is broken
        UnsafeEntry,   // an entry would be written outside the target folder
        CannotWrite,   // a folder or file below the target cannot be created or written
        Cancelled,
    };
    Failure failure = None;
    QString detail; // UnsafeEntry: the entry's stored path; otherwise the codec's or system's text
};

// Unpacks every entry of `archivePath` below `folder`. Throws Error when the
// codec library cannot be loaded; every later failure returns false, with the
// cause in `report` when given.
bool ExtractArchive(const QString &archivePath, const QString &folder, bool password);
bool ExtractArchive(const QString &archivePath, const QString &folder, bool password,
                    ExtractReport *report, const PackageProgress &progress = {});
