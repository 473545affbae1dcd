#pragma once
// The one way Tintora replaces a file: written into a temporary file beside it, flushed to the
// disk, and only then renamed over it, so a file is only ever replaced by a complete, durable
// one. A single save and a batch of thousands go the same way; the batch flushes each round of
// files together instead of one at a time.

#include "engine/result.h"
#include "pictures/picture_fault.h"
#include "pictures/save_target.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

namespace tintora {

using WriteResult = Result<void, PictureFault>;

// Saves `bytes` under `name` where checkSaveTarget allows it: over a link's target, keeping the
// replaced file's mode, owner and group. On failure an existing file is left untouched.
WriteResult writeFileAtomically(const QString& name, QByteArrayView bytes);

class AtomicWriter {
public:
    // Told of every staged file once it was committed or dropped: success means it is in place.
    using Settled = std::function<void(int id, const WriteResult& written)>;
    // Asked before each rename: once it says stop, nothing more is renamed.
    using Stop = std::function<bool()>;

    explicit AtomicWriter(Settled settled, Stop stop = {});
    ~AtomicWriter();  // removes whatever is still staged

    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    // Writes `bytes` for `target` into a temporary file beside its path, with the replaced
    // file's mode, owner and group. Gives why it could not be written, if it could not (then
    // nothing is left behind). A full or old round is committed on the way, by the call that
    // found it so.
    WriteResult stage(int id, const SaveTarget& target, QByteArrayView bytes);

    // Writes the whole content into the open file, or says why it could not.
    using Content = std::function<WriteResult(int fd)>;

    // The same for `bytes` bytes that `write` puts into the temporary file itself.
    WriteResult stage(int id, const SaveTarget& target, qint64 bytes, const Content& write);

    // The same for `bytes`, then `check` reads the written file back through its descriptor:
    // a fault it gives fails the file, which then replaces nothing.
    WriteResult stage(int id, const SaveTarget& target, QByteArrayView bytes, const Content& check);

    // Commits everything staged so far.
    void finish();

    // Removes every staged temporary file, untold; their targets stay as they were.
    void discard();

private:
    struct Staged {
        int id;
        QByteArray temporary;
        SaveTarget target;
    };

    void commit(std::vector<Staged> round);
    void settle(const Staged& staged, const WriteResult& written);
    static WriteResult renameIntoPlace(const Staged& staged);
    QByteArray temporaryNameFor(const QByteArray& target);
    bool roundIsDue() const;

    Settled m_settled;
    Stop m_stop;
    std::mutex m_mutex;        // guards the members below it, up to m_commitMutex
    std::vector<QByteArray> m_writing;  // temporaries still being written
    std::vector<Staged> m_staged;       // temporaries complete and waiting for their round
    qint64 m_stagedBytes = 0;
    std::chrono::steady_clock::time_point m_roundStart;
    unsigned m_counter = 0;
    std::mutex m_commitMutex;  // one round at a time
};

}  // namespace tintora
