#pragma once
// The pictures, the recipe and ImageMagick's equivalent of it for the recolor benchmarks.

#include "engine/conversion.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace tintora::bench {

// Five rules without chains: no new color is also an old one.
std::vector<ConversionRule> fiveRules();

// ImageMagick's options for the same replacements: -fill NEW -opaque OLD, rule by rule.
std::vector<std::string> magickReplacements(const std::vector<ConversionRule>& rules);

// Writes `count` 32x32 24-bit BMP tiles of the rules' old colors and others into `folder`;
// returns their paths.
std::vector<std::string> writeTiles(const QString& folder, int count);

// Writes one size x size 24-bit BMP sheet; returns its path.
// As many 32x32 RGBA PNG tiles, with transparent and half-transparent pixels, cut from a sheet.
std::vector<std::string> writePngTiles(const QString& folder, int count);

std::string writeSheet(const QString& folder, int size);

// Writes one size x size RGBA PNG sheet of many colors, some of them transparent; returns its path.
std::string writePngSheet(const QString& folder, int size);

// Writes one size x size indexed PNG sheet of the rules' old colors and others; returns its path.
std::string writeIndexedPngSheet(const QString& folder, int size);

// A folder holding a policy that lets ImageMagick hold a picture of `pixels` pixels in memory;
// Debian's own policy stops at 256 MiB.
QString magickPolicyFor(const QString& folder, qint64 pixels);

// True when every picture in `a` has a picture of the same name in `b` with the same pixels.
bool samePictures(const QString& a, const QString& b, QString& why);

// The same for pictures larger than Tintora decodes whole, read by Qt without its size limit.
bool sameBigPictures(const QString& a, const QString& b, QString& why);

}  // namespace tintora::bench
