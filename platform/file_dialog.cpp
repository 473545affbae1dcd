/*
 * Asks the user for one file name to open or save, or passes the request to an installed sink. The
 * sink is looked up at each call and, when set, answers before any dialog is built.
 */
#include "platform/file_dialog.h"

#include <QDir>
#include <QFileDialog>

namespace tintora {

namespace {
FileDialogSink& fileDialogSink()
{
    static FileDialogSink sink;
    return sink;
}
}  // namespace

std::optional<QString> askFileName(QWidget* parent, const FileDialogRequest& request)
{
    if (fileDialogSink()) {
        return fileDialogSink()(request);
    }
    const bool saving = request.purpose == FileDialogRequest::Purpose::Save;
    QFileDialog dialog(parent, request.title, QDir::currentPath());
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving has to accept a name that does not exist yet; opening takes a single existing file.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.nameFilters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // An accepted dialog with no file counts as cancelled, which also keeps constFirst off an
    // empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void setFileDialogSink(FileDialogSink sink)
{
    fileDialogSink() = std::move(sink);
}

}  // namespace tintora
