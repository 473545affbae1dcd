/*
 * Loads a recipe from disk and saves one back, turning each failure into a RecipeFileFault that
 * the two text functions at the end put into words. Loading checks status, kind and size by name
 * before it opens the file, then reads through the open handle and hands the bytes to readRecipe.
 * Saving goes through writeFileAtomically. A fault of the picture code travels whole in `target`,
 * so that it keeps its own wording.
 */
#include "pictures/recipe_file.h"

#include "pictures/atomic_write.h"
#include "pictures/file_bytes.h"
#include "pictures/file_status.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string_view>

namespace tintora {

namespace {

using enum RecipeFileFaultKind;

RecipeFileFault fault(RecipeFileFaultKind kind, const QString& name, const QString& detail = {})
{
    return {kind, name, detail};
}

QString shownName(const QString& name) { return QDir::toNativeSeparators(name); }

// The end of a sentence that the callers begin with the file's name. Refused has no text here
// because recipeSaveFaultText answers it before calling this.
QString why(const RecipeFileFault& fault)
{
    switch (fault.kind) {
    case NoName:
    case Missing: return QStringLiteral("no such file.");
    case NotRegularFile: return QStringLiteral("it is not a file.");
    case TooLarge: return QStringLiteral("it is too large to be a recipe (over 1 MiB).");
    case OpenFailed: return QStringLiteral("it cannot be opened (%1).").arg(fault.detail);
    case ReadFailed: return QStringLiteral("it cannot be read (%1).").arg(fault.detail);
    case BadText: return QString::fromStdString(recipeFaultText(fault.recipe)) + QLatin1Char('.');
    case WriteFailed: return QStringLiteral("it cannot be written (%1).").arg(fault.detail);
    case Unreachable: return pictureFaultReason(fault.target);
    case Refused: return {};
    }
    return {};
}

// The rename would replace a pipe, a device or a write-protected file, even /dev/null for root:
// such a name is refused as the picture save refuses it.
RecipeFileFault saveFault(const PictureFault& written)
{
    // These three become a plain WriteFailed with the detail kept; every other kind stays whole in
    // `target` for saveFaultText to word.
    switch (written.kind) {
    case PictureFaultKind::CreateFailed:
    case PictureFaultKind::FolderNotWritable:
    case PictureFaultKind::WriteFailed: return fault(WriteFailed, written.name, written.detail);
    default: break;
    }
    RecipeFileFault refused = fault(Refused, written.name);
    refused.target = written;
    return refused;
}

}  // namespace

RecipeLoad loadRecipeFile(const QString& name)
{
    // A fault here means that the status could not be told, which is reported apart from a false
    // value, the file not being there.
    const auto status = fileStatus(name, name);
    if (!status) {
        RecipeFileFault unreachable = fault(Unreachable, name);
        unreachable.target = status.fault();
        return unreachable;
    }
    const QFileInfo info(name);
    if (name.isEmpty() || !status.value()) {
        return fault(Missing, name);
    }
    // A pipe or a device would keep the window waiting for a writer that may never come.
    if (!info.isFile()) {
        return fault(NotRegularFile, name);
    }
    if (info.size() > MaxRecipeFileBytes) {
        return fault(TooLarge, name);
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return fault(OpenFailed, name, file.errorString());
    }
    const Result<FileBytes, FileBytesFault> bytes = readFileBytes(file.handle(), MaxRecipeFileBytes);
    // Every kind but ReadFailed is reported as a file that changed while it was read, since the
    // checks above had passed.
    if (!bytes && bytes.fault().kind != FileBytesFaultKind::ReadFailed) {
        RecipeFileFault changed = fault(Unreachable, name);
        changed.target = {PictureFaultKind::ChangedWhileRead, name, {}};
        return changed;
    }
    if (!bytes) {
        return fault(ReadFailed, name, bytes.fault().detail);
    }
    // The file may have grown since info.size() was asked, so the limit is checked again on the
    // bytes in hand; exactly MaxRecipeFileBytes still passes.
    if (bytes->view().size() > MaxRecipeFileBytes) {
        return fault(TooLarge, name);
    }
    RecipeRead read = readRecipe(std::string_view(bytes->view().data(), static_cast<std::size_t>(bytes->view().size())));
    if (!read) {
        RecipeFileFault bad = fault(BadText, name);
        bad.recipe = read.fault();
        return bad;
    }
    return std::move(read).value();
}

RecipeSave saveRecipeFile(std::span<const ConversionRule> rules, const QString& name, std::span<const int> pixelCounts)
{
    return saveRecipeText(recipeText(rules, pixelCounts), name);
}


RecipeSave saveRecipeText(std::string_view text, const QString& name)
{
    // An empty name is NoName here but Missing when loading, so the save message can leave out the
    // quoted name.
    if (name.isEmpty()) {
        return fault(NoName, name);
    }
    const WriteResult written = writeFileAtomically(name, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!written) {
        return saveFault(written.fault());
    }
    return {};
}

QString recipeLoadFaultText(const RecipeFileFault& fault)
{
    return QStringLiteral("Cannot read the recipe \"%1\": %2").arg(shownName(fault.name), why(fault));
}

QString recipeSaveFaultText(const RecipeFileFault& fault)
{
    if (fault.kind == NoName) {
        return QStringLiteral("No file name was given.");
    }
    if (fault.kind == Refused) {
        return saveFaultText(fault.target);
    }
    return QStringLiteral("Cannot save \"%1\": %2").arg(shownName(fault.name), why(fault));
}

}  // namespace tintora
