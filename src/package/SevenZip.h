#pragma once

#include <QString>
#include <QStringList>

// The layout package: a 7z archive whose content is encrypted with the archive
// password, written and read through the 7z codec plug-in loaded at run time.

// Packs the existing files of `files` (in list order, under their bare names)
// into a new package at `archivePath`. Never throws.
bool CompressFiles(const QStringList &files, const QString &archivePath, bool password);

// Unpacks every entry of `archivePath` below `folder`. Throws Error when the
// codec library cannot be loaded; every later failure returns false.
bool ExtractArchive(const QString &archivePath, const QString &folder, bool password);
