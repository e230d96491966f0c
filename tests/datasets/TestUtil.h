#pragma once

#include "datasets/DataSet.h"
#include "platform/Error.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include "TestFiles.h"

namespace datasets::test {

inline QString testData(const QString &relative)
{
    return QStringLiteral(VORN_TEST_DATA_DIR "/") + relative;
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

// The corpus folder, or empty when it is not on this machine.
// Message of the Error that `fn` throws, or "<no error>".
inline QString errorOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const Error &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// "name:ftType:size,..." of a dataset's definitions.
inline QString describeDefs(const QList<FieldDef> &defs)
{
    QStringList parts;
    for (const FieldDef &d : defs)
        parts << QStringLiteral("%1:%2:%3").arg(d.name, fieldTypeName(d.type)).arg(d.size);
    return parts.join(u',');
}

} // namespace datasets::test
