#pragma once

#include <QString>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <cstdlib>
#endif

// Points the platform's temporary directory (TMPDIR; TMP on Windows, where GetTempPathW reads
// it) at another folder for the life of the object.
class ScopedTemporaryDirectory
{
public:
    explicit ScopedTemporaryDirectory(const QString &path) : m_old(qEnvironmentVariable(kName)) { set(path); }
    ~ScopedTemporaryDirectory() { set(m_old); }
    ScopedTemporaryDirectory(const ScopedTemporaryDirectory &) = delete;
    ScopedTemporaryDirectory &operator=(const ScopedTemporaryDirectory &) = delete;

private:
#ifdef Q_OS_WIN
    static constexpr const char *kName = "TMP";
    static void set(const QString &value) { _wputenv_s(L"TMP", value.toStdWString().c_str()); }
#else
    static constexpr const char *kName = "TMPDIR";
    static void set(const QString &value) { qputenv(kName, value.toLocal8Bit()); }
#endif
    QString m_old;
};
