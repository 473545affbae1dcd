#pragma once
// A file's bytes read whole and written whole, for tests that make or check files by hand.

#include <QByteArray>
#include <QString>

namespace tintora::test {

// The file's bytes; empty when it cannot be read.
QByteArray contentsOf(const QString& name);
// Writes the bytes as the whole file; a failure fails the calling test.
void writeBytes(const QString& name, const QByteArray& bytes);

}  // namespace tintora::test
