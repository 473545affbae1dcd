/*
 * Reads and writes whole files for tests; a file that cannot be opened reads as empty.
 */
#include "support/file_contents.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tintora::test {

QByteArray contentsOf(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace tintora::test
