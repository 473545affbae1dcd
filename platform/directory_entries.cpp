#include "platform/directory_entries.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace tintora {

namespace {

// The entry's kind from the directory itself where it tells, else from the entry followed.
bool isOfKind(int dirFd, const dirent& entry, EntryKind kind)
{
    unsigned char type = entry.d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
        struct stat status {};
        if (fstatat(dirFd, entry.d_name, &status, 0) != 0)
            return false;
        type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_UNKNOWN;
    }
    return type == (kind == EntryKind::File ? DT_REG : DT_DIR);
}

// A name that is no valid text in the file-name encoding comes back from a QString as other
// bytes, so it could be shown but never opened; QDir leaves such names out too.
bool survivesAsText(const char* name, const QString& text)
{
    for (const char* c = name; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80)
            return QFile::encodeName(text) == name;
    }
    return true;
}

}  // namespace

// QDir builds a QFileInfo for every entry before it filters; this reads the names alone, at a
// third of the cost, which tells in a folder of tens of thousands of entries.
QStringList entryNames(const QString& dir, EntryKind kind)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(QFile::encodeName(dir).constData()), closedir);
    QStringList names;
    if (!stream)
        return names;
    const int fd = dirfd(stream.get());
    while (const dirent* entry = readdir(stream.get())) {
        if (entry->d_name[0] == '.' || !isOfKind(fd, *entry, kind))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (survivesAsText(entry->d_name, name))
            names << name;
    }
    return names;
}

}  // namespace tintora
