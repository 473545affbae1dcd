#pragma once
// Scratch folders for tests: a fresh current directory and a mounted tmpfs, each removed
// and the process put back however the test ends.

#include <QString>
#include <QTemporaryDir>

namespace tintora::test {

// Puts the current directory back at the end of the scope.
class CurrentDirGuard {
public:
    CurrentDirGuard();
    ~CurrentDirGuard();
    CurrentDirGuard(const CurrentDirGuard&) = delete;
    CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

private:
    QString m_previous;
};

// Makes a fresh temporary directory current for its lifetime, then restores the old one.
class TemporaryCurrentDir {
public:
    TemporaryCurrentDir();
    QString root() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    CurrentDirGuard m_current;  // after m_dir: the old directory is current again before removal
};

// A tmpfs mounted on a fresh directory for its lifetime, unmounted however the test ends.
// Mounting needs root; when it fails, mounted() is false and error() says why.
class TmpfsMount {
public:
    explicit TmpfsMount(const QString& options);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Mounts it again with other options, e.g. "ro"; empty when that worked, else why not.
    QString remount(const QString& options);

private:
    QTemporaryDir m_dir;  // outlives the mount: the destructor unmounts before it is removed
    bool m_mounted = false;
    QString m_error;
};

}  // namespace tintora::test
