#pragma once
// `tintora census`: the color rows of pictures as plain text.

#include "pictures/picture_tile.h"

#include <QStringList>

namespace tintora {

// How the census is printed: its rows, or their colors as a palette file.
enum class CensusFormat { Rows, Gimp, Hex };

struct CensusRequest {
    QStringList files;
    bool allColors = false;  // every color of the whole picture, not the top-left tile's rows
    TilePlace tile;          // the tile whose rows are printed
    CensusFormat format = CensusFormat::Rows;
};

// Prints each file's census on standard output and each failure on standard error.
// Returns the exit status: 0 when every file was read, 1 when some were not.
int runCensus(const CensusRequest& request);

}  // namespace tintora
