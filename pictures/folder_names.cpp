/*
 * Lists a folder once into a set of encoded names and answers later lookups from that set, without
 * asking the disk again.
 */
#include "pictures/folder_names.h"

#include <QFile>

#include <dirent.h>

#include <cerrno>

#include <memory>

namespace tintora {

std::optional<FolderNames> FolderNames::read(const QString& folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!listing) {
        return std::nullopt;
    }
    FolderNames names;
    for (;;) {
        // readdir returns null both at the end and on an error, and sets errno only on an error,
        // so it must be zero before each call.
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (!entry) {
            // A listing cut short by an error would miss names that are there.
            if (errno != 0) {
                return std::nullopt;
            }
            return names;
        }
        names.m_names.insert(QByteArray(entry->d_name));
    }
}

bool FolderNames::contains(const QString& fileName) const
{
    return m_names.contains(QFile::encodeName(fileName));
}

}  // namespace tintora
