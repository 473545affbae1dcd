/*
 * Turns a pair of files into conversion rules and writes them out as recipe text. The pair is
 * either two palettes, matched with each other, or a picture before and after a recolor, whose
 * learned rules are then tried on the first picture and compared with the second. The steps that
 * read files or make rules hand back an optional: an empty one means the reason is already on the
 * console, so callers pass it up without a word of their own. Nothing is written until complete
 * rules exist and their text is known to fit the size limit.
 */
#include "cli/recipe_mode.h"

#include "cli/console.h"
#include "cli/learned_pixels.h"
#include "cli/picture_colors.h"
#include "engine/palette_pairing.h"
#include "engine/recipe.h"
#include "pictures/palette_file.h"
#include "pictures/picture_file.h"
#include "pictures/recipe_file.h"
#include "pictures/timed_read.h"

#include <QDir>
#include <QPoint>

#include <cstdio>

namespace tintora {
namespace {

// Exit statuses: the recipe could not be written, or none can be made of the files.
constexpr int WriteFailed = 1;
constexpr int NoRecipe = 2;

using Rules = std::vector<ConversionRule>;

QString shown(const QString& name)
{
    return QDir::toNativeSeparators(name);
}

QString colorText(ColorValue color)
{
    return QString::fromStdString(recipeColorText(color));
}

// One is the only singular: 0 gives "0 colors", 1 gives "1 color".
QString colorsText(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 color") : QStringLiteral("%1 colors").arg(count);
}

QString placeText(PixelPlace place)
{
    return QStringLiteral("%1,%2").arg(place.x).arg(place.y);
}

// A timed read's fault is a picture's; the palette's own faults come inside the value.
using TimedPalette = Result<PaletteLoad, PictureFault>;

std::optional<Palette> readPaletteFile(const QString& name, Console& console)
{
    // The lambda holds its own copy of the name, so the read does not lean on the caller's string.
    const TimedPalette timed = TimedRead<TimedPalette>(name, [name] { return TimedPalette(loadPaletteFile(name)); }).wait();
    if (!timed) {
        console.error(loadFaultText(timed.fault()));
        return std::nullopt;
    }
    // The outer result must be known good before its value is looked into; this second test is for
    // faults of the palette itself.
    if (!timed.value()) {
        console.error(paletteLoadFaultText(timed.value().fault()));
        return std::nullopt;
    }
    return timed.value().value();
}

std::optional<QImage> readPicture(const QString& name, Console& console)
{
    const StoredLoad stored = TimedRead<StoredLoad>(name, [name] { return readStoredPicture(name); }).wait();
    if (!stored) {
        console.error(loadFaultText(stored.fault()));
        return std::nullopt;
    }
    return stored->picture;
}

QString pairingFaultText(const PairingFault& fault, const RecipeRequest& request)
{
    switch (fault.kind) {
    case PairingFaultKind::CountsDiffer:
        return QStringLiteral("\"%1\" has %2 but \"%3\" has %4; a recipe pairs them one for one.")
            .arg(shown(request.from), colorsText(fault.fromCount), shown(request.to), colorsText(fault.toCount));
    case PairingFaultKind::TwoNewColors:
        // Each arg call fills the lowest markers still open, so the calls must follow the
        // numbering: the first takes %1 and %2, the two entries %3 and %4, the last %5 to %7.
        return QStringLiteral("\"%1\" has %2 at entries %3 and %4, but \"%5\" pairs it with %6 and %7; "
                              "a recipe gives each color one new color.")
            .arg(shown(request.from), colorText(fault.color))
            .arg(fault.firstEntry)
            .arg(fault.secondEntry)
            .arg(shown(request.to), colorText(fault.firstNew), colorText(fault.secondNew));
    }
    // Reached only by a kind that has no case above; a kind added later needs its own case, or its
    // message comes out empty.
    return {};
}

// The two pictures are needed only for their sizes; the other messages are built from the fault
// and the file names.
QString learnFaultText(const LearnFault& fault, const RecipeRequest& request, const QImage& before, const QImage& after)
{
    switch (fault.kind) {
    case LearnFaultKind::SizesDiffer:
        return QStringLiteral("\"%1\" is %2 x %3 pixels but \"%4\" is %5 x %6; a recipe is learned from the same art.")
            .arg(shown(request.from))
            .arg(before.width())
            .arg(before.height())
            .arg(shown(request.to))
            .arg(after.width())
            .arg(after.height());
    case LearnFaultKind::TwoNewColors:
        return QStringLiteral("%1 of \"%2\" became two colors in \"%3\": %4 (first at %5) and %6 (first at %7); "
                              "a recipe gives each color one new color.")
            .arg(colorText(fault.color), shown(request.from), shown(request.to), colorText(fault.firstNew),
                 placeText(fault.first), colorText(fault.secondNew), placeText(fault.second));
    case LearnFaultKind::AlphaChanged:
        // The AFTER picture fills %2 and the BEFORE picture %3, the reverse of the order in the
        // other messages.
        return QStringLiteral("the pixel at %1 is more or less transparent in \"%2\" than in \"%3\"; "
                              "a recipe changes colors only.")
            .arg(placeText(fault.first), shown(request.to), shown(request.from));
    }
    return {};
}

// FROM is read first, and TO is not read at all when FROM fails, so one run tells of one fault.
std::optional<Rules> pairedRules(const RecipeRequest& request, Console& console)
{
    const std::optional<Palette> from = readPaletteFile(request.from, console);
    if (!from) {
        return std::nullopt;
    }
    const std::optional<Palette> to = readPaletteFile(request.to, console);
    if (!to) {
        return std::nullopt;
    }
    PairingResult paired = pairPalettes(*from, *to);
    if (!paired) {
        console.error(pairingFaultText(paired.fault(), request));
        return std::nullopt;
    }
    return std::move(paired).value();
}

// The first pixel where recoloring BEFORE with the rules would not give AFTER at the pictures'
// own depth. Learned at 8 bits, a recipe cannot say a change within one 8-bit color's 16-bit
// levels, or of an alpha too faint to show in 8 bits. Hidden colors are no pixels' colors.
std::optional<QPoint> firstPixelNotMade(const QImage& before, const QImage& after, const Rules& rules)
{
    QImage made = recolorablePicture(before);
    recolorPicture(made, rules);
    // Both sides go to 16 bits a channel so that they compare exactly. An 8-bit level of 128
    // becomes 128 * 257 = 32896, so a level of 32900 in AFTER counts as different although it is
    // also 128 at 8 bits.
    const QImage ours = made.convertToFormat(QImage::Format_RGBA64);
    const QImage wanted = after.convertToFormat(QImage::Format_RGBA64);
    // The bounds are those of AFTER alone, so both pictures must be of one size; the caller gets
    // here only after learning, which reports differing sizes as a fault.
    for (int y = 0; y < wanted.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgba64*>(ours.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgba64*>(wanted.constScanLine(y));
        for (int x = 0; x < wanted.width(); ++x) {
            // A pixel hidden in only one of the pictures still counts as different, because its
            // alphas differ.
            const bool bothHidden = a[x].alpha() == 0 && b[x].alpha() == 0;
            if (!bothHidden && a[x] != b[x]) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

std::optional<Rules> learnedRules(const RecipeRequest& request, Console& console)
{
    const std::optional<QImage> before = readPicture(request.from, console);
    if (!before) {
        return std::nullopt;
    }
    const std::optional<QImage> after = readPicture(request.to, console);
    if (!after) {
        return std::nullopt;
    }
    // Both temporaries live until the call returns, so the rows may point into them while the
    // rules are learned.
    LearnResult learned = learnRecipe(learnedPixels(*before).rows(), learnedPixels(*after).rows());
    if (!learned) {
        console.error(learnFaultText(learned.fault(), request, *before, *after));
        return std::nullopt;
    }
    // This reads the learned rules, so it has to come before they are moved out below.
    if (const std::optional<QPoint> place = firstPixelNotMade(*before, *after, *learned)) {
        console.error(QStringLiteral("the pixel at %1,%2 of \"%3\" is not what a recipe can make of \"%4\": a recipe gives "
                                     "whole 8-bit colors and keeps each alpha.")
                          .arg(place->x())
                          .arg(place->y())
                          .arg(shown(request.to), shown(request.from)));
        return std::nullopt;
    }
    return std::move(learned).value();
}

int writeRecipe(const Rules& rules, const RecipeRequest& request, Console& console)
{
    // A recipe that recolor and the window would refuse to read is no recipe.
    const std::string text = recipeText(rules);
    // Checked before any output is touched, so a recipe that is too large leaves an existing file
    // as it was. A text of exactly the limit still passes.
    if (static_cast<qint64>(text.size()) > MaxRecipeFileBytes) {
        console.error(QStringLiteral("The recipe of %1 rules is too large to be read as a recipe (over 1 MiB).").arg(rules.size()));
        return NoRecipe;
    }
    if (request.output) {
        const RecipeSave saved = saveRecipeText(text, *request.output);
        if (!saved) {
            console.error(recipeSaveFaultText(saved.fault()));
            return WriteFailed;
        }
        return 0;
    }
    // A full disk or a closed pipe behind standard output must not pass for a written recipe.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        console.error(QStringLiteral("Cannot write the recipe to standard output."));
        return WriteFailed;
    }
    return 0;
}

}  // namespace

int runRecipe(const RecipeRequest& request)
{
    Console console;
    // The flag decides what the two names mean: pictures to learn from, or palettes to pair.
    // Either way, empty rules become status 2 with no further message.
    const std::optional<Rules> rules = request.learn ? learnedRules(request, console) : pairedRules(request, console);
    return rules ? writeRecipe(*rules, request, console) : NoRecipe;
}

}  // namespace tintora
