#pragma once

// Files and the shared corpus, for every test program.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace testfiles {

// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes, creating the folder; a failure fails the calling test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// The shared corpus folder: VORN_CORPUS_DIR from the environment, else the one the build names.
// Tests skip, saying so, when it is missing.
inline QString corpusRoot()
{
    const QString set = qEnvironmentVariable("VORN_CORPUS_DIR");
    return set.isEmpty() ? QStringLiteral(VORN_CORPUS_DIR) : set;
}

inline QString corpusTemplatesDir()
{
    return corpusRoot() + QStringLiteral("/templates");
}

// Every corpus template: the binary ones, then the text ones, each by name.
inline QStringList corpusTemplates()
{
    QStringList files;
    for (const char *form : {"binary", "text"}) {
        const QDir dir(corpusTemplatesDir() + u'/' + QLatin1String(form));
        for (const QString &name :
             dir.entryList({QStringLiteral("*.rtm"), QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

} // namespace testfiles
