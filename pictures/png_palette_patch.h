#pragma once
// An indexed PNG recolored in its palette alone.

#include "pictures/file_patch.h"

#include <QByteArrayView>

namespace tintora {

// True for a PNG whose header names a palette (colour type 3).
bool isIndexedPng(QByteArrayView bytes);

// The file with the rules applied to its PLTE entries: every other chunk, the pixel data
// included, stays byte for byte and in its place; an entry whose tRNS alpha is 0 keeps its color.
FilePatch recolorIndexedPng(QByteArrayView bytes, std::span<const ConversionRule> rules);

}  // namespace tintora
