#pragma once
// A truecolor or grey PNG written anew with its recolored pixels and every other chunk kept.

#include "engine/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace tintora {

// True for a PNG whose header names grey or truecolor samples, with or without alpha.
bool isTruecolorOrGreyPng(QByteArrayView bytes);

// The original file with its pixel data replaced by `recolored` (the file's picture after the
// rules), its rows stored in order: the bit depth and the colour type stay where the new colors fit them
// (a grey picture given a color becomes RGB; a color that would match the tRNS key gets an
// alpha channel instead), and every chunk that does not describe pixel data stays byte for byte
// in its place. The frames of an animated PNG other than the first are dropped, since they would
// keep their old colors. Why not, when the file's chunks do not hold together.
Result<QByteArray, QString> rewritePngPixels(QByteArrayView original, const QImage& recolored);

}  // namespace tintora
