#pragma once
// The desktop's standard file dialog, with a seam so tests can answer it without a modal loop.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace tintora {

struct FileDialogRequest {
    enum class Purpose { Open, Save };
    Purpose purpose = Purpose::Open;
    QString title;
    QStringList nameFilters;  // e.g. "Recipes (*.tintora-recipe)", "All files (*)"; the first is chosen
    QString defaultSuffix;    // added to a typed name that has none, when saving
    friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

// Shows the dialog modally over parent, starting in the current directory. The chosen file,
// or nullopt when the user cancelled. Saving over an existing file is confirmed by the dialog.
// Its object name is "dlgFile".
std::optional<QString> askFileName(QWidget* parent, const FileDialogRequest& request);

// Tests answer the dialog with a function; an empty function restores the real dialog.
using FileDialogSink = std::function<std::optional<QString>(const FileDialogRequest& request)>;
void setFileDialogSink(FileDialogSink sink);

}  // namespace tintora
