#pragma once
// `tintora recolor`: a recipe applied to every pixel of many pictures.

#include <QString>
#include <QStringList>

#include <optional>

namespace tintora {

struct RecolorRequest {
    QString recipe;
    QStringList files;
    std::optional<QString> outputDir;  // unset with --in-place, or in a dry run without -o
    bool inPlace = false;
    int jobs = 0;  // 0: one per core
    bool dryRun = false;
    bool verify = false;  // each written file read back and compared before it replaces anything
};

// Recolors the files, reporting on standard error. Returns the exit status: 0 when every
// file was done, 1 when some failed, 2 when the recipe or the output folder is unusable
// (then nothing is touched), 130 after an interrupt.
int runRecolor(const RecolorRequest& request);

}  // namespace tintora
