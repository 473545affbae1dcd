#pragma once
// The names in a folder, read once. Saving many new files into one folder then asks the system
// about a name only where the folder already had it: a look for a name that is not there costs
// a search of the folder, which waits behind every file being made in it.

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

namespace tintora {

class FolderNames {
public:
    // Nothing when the folder cannot be read.
    static std::optional<FolderNames> read(const QString& folder);

    // Whether the folder had an entry of this name when it was read: a file, a folder, a link.
    bool contains(const QString& fileName) const;

private:
    QSet<QByteArray> m_names;
};

}  // namespace tintora
