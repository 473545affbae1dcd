#pragma once
// Atomic, durable writes of many files without one disk flush per file.

#include "pictures/picture_file.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace tintora {

// Each file is first written to a temporary file beside its target. A group of them is flushed
// to disk together (one syncfs per file system, or each file on its own when there are only a
// few) and only then renamed over the targets, so a target is only ever replaced by a
// complete, durable file.
// Where a staged file goes.
struct WriteTarget {
    QString name;                 // as it was given, for messages
    QString path;                 // the file replaced: a link's target, so that the link stays
    std::optional<unsigned> mode; // the permission bits of the file replaced; nothing for a new file
};

class BatchWriter {
public:
    // Told of every staged file once its rename was tried: success means it is in place.
    using Settled = std::function<void(int id, const PictureSave& saved)>;

    explicit BatchWriter(Settled settled);
    ~BatchWriter();  // removes whatever is still staged

    // Writes `bytes` for `target` into a temporary file beside its path, with the usual
    // permissions for a new file or the target's own mode. Gives why it could not be written,
    // if it could not (then nothing is left behind). A full group is committed on the way,
    // by the call that filled it.
    PictureSave stage(int id, const WriteTarget& target, const QByteArray& bytes);

    // Writes the whole content into an open file; false, with errno set, when it could not.
    using Content = std::function<bool(int fd)>;

    // The same for `bytes` bytes that `write` puts into the temporary file itself.
    PictureSave stage(int id, const WriteTarget& target, qint64 bytes, const Content& write);

    // Flushes and renames everything staged so far, then makes the renames durable too.
    void finish();

    // Removes every staged temporary file; their targets stay as they were.
    void discard();

private:
    struct Staged {
        int id;
        QByteArray temporary;
        QByteArray target;
        QString name;
    };

    void commit(std::vector<Staged> group);
    QByteArray temporaryNameFor(const QByteArray& target);

    Settled m_settled;
    std::mutex m_mutex;         // guards m_writing, m_staged, m_stagedBytes and m_counter
    std::mutex m_commitMutex;   // one group at a time
    std::vector<QByteArray> m_writing;  // temporaries still being written
    std::vector<Staged> m_staged;       // temporaries complete and waiting for their group
    qint64 m_stagedBytes = 0;
    unsigned m_counter = 0;
    std::set<QByteArray> m_committedFolders;  // for the final flush of the renames
};

}  // namespace tintora
