#pragma once
// The bytes of an open file, read whole or, when large, mapped.

#include <QByteArray>
#include <QFile>

namespace tintora {

// The open file's bytes, at most limit + 1 of them, so that one past the limit shows a file
// that grew meanwhile. A large file is mapped rather than read: a decoder that needs a few of
// its rows then touches only the pages holding them. The bytes stay valid while the file stays
// open; a failed read leaves its reason in file.error(). Should another program cut the file
// short meanwhile, the mapped bytes past its new end read as zeros and fileBytesCut tells so.
QByteArray fileBytes(QFile& file, qint64 limit);

// Whether the bytes that fileBytes gave for the still open file lost some of their pages.
bool fileBytesCut(const QFile& file);

}  // namespace tintora
