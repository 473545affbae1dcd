#pragma once
// The bytes of an open file, read with pread: whole, or only the parts a decoder needs.

#include "bmp/bmp.h"
#include "engine/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tintora {

struct FileVersion;

enum class FileBytesFaultKind {
    ReadFailed,  // detail: the system's reason
    CutShort,    // the file ended before a part that was to be read: another program cut it meanwhile
    Changed,     // another program changed the file while it was read: what was read may mix two versions
};

struct FileBytesFault {
    FileBytesFaultKind kind = FileBytesFaultKind::ReadFailed;
    QString detail;
};

// The parts a decoder needs, given the file's first bytes and its size; nothing to read it whole.
using NeededRanges = std::function<std::optional<std::vector<ByteRange>>(QByteArrayView head, qint64 size)>;

// A file's bytes, as many as it holds; the parts that were not read are zeros that take no
// memory until they are touched.
class FileBytes {
public:
    QByteArrayView view() const { return {m_data.get(), m_size}; }
    // The bytes as a QByteArray for Qt's readers, valid while this object lives.
    QByteArray array() const { return QByteArray::fromRawData(m_data.get(), m_size); }

private:
    friend Result<FileBytes, FileBytesFault> readFileBytesOnce(int fd, qint64 limit, const NeededRanges& needed,
                                                               FileVersion& read);
    struct Free {
        void operator()(char* data) const { std::free(data); }
    };
    std::unique_ptr<char, Free> m_data;
    qsizetype m_size = 0;
};

// The open file's bytes, at most limit + 1 of them, so that one past the limit shows a file
// that grew meanwhile; refused when the file changed while it was read. A file larger than its head is read only where `needed` says, when it
// says anything.
Result<FileBytes, FileBytesFault> readFileBytes(int fd, qint64 limit, const NeededRanges& needed = {});

}  // namespace tintora
