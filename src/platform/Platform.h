#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// Everything that differs between Windows and Linux lives here, so that a
// Windows build needs no change elsewhere.
namespace Platform {

// The folder separator that the working-folder paths end in ('\' on Windows).
QChar pathSeparator();

// The user's temporary directory as the platform reports it, or empty text.
// Windows: GetTempPathW (ends in '\'); elsewhere TMPDIR, else Qt's temp path.
QString temporaryDirectory();

// The 7z codec plug-in's bare file name ("7z.dll" / "7z.so").
QString sevenZipLibraryName();

// Where the platform's packages put the plug-in, tried after the bare name.
QStringList sevenZipLibraryFallbacks();

// The user's local application-data folder, without a trailing separator.
// Windows: %LOCALAPPDATA%, else the known folder LocalAppData.
QString localAppDataDirectory();

// The running program's file version from its own version resource, as
// "major.minor.release.build"; empty text where the file has none (Linux).
QString executableVersion();

// The user's documents folder, without a trailing separator.
QString documentsDirectory();

// Font files to register when the machine lacks the Windows fonts that
// windows and templates name (metric-compatible stand-ins).
QStringList fallbackFontFiles();

// The folder of the system's font files, for Qt's offscreen platform, which
// reads fonts from one folder; empty where fontconfig finds them (Linux).
QString systemFontDirectory();

// `bytes` in a Windows code page other than 1252 (932, 936, 949, 950, 125x,
// 874), or nothing when this machine cannot decode that page.
std::optional<QString> decodeCodePage(const QByteArray &bytes, int codePage);

// Standard output and error pass bytes unchanged (Windows would otherwise
// write each "\n" as "\r\n").
void useBinaryStandardStreams();

// True when the process's standard error is a terminal.
bool standardErrorIsTerminal();

// True when names are compared without regard to case by the file system.
bool fileSystemIgnoresCase();

// `folder` + `name` when that file exists; otherwise the single entry directly
// in `folder` whose name equals `name` without regard to letter case; otherwise
// `folder` + `name` unchanged. `folder` ends in a separator.
QString resolveFileName(const QString &folder, const QString &name);

// Bare names of the entries directly in `folder` (files, folders and links,
// hidden ones included) whose names match a wildcard pattern such as "*.XML"
// without regard to letter case, in the order the platform lists them.
QStringList listMatching(const QString &folder, const QString &pattern);

} // namespace Platform
