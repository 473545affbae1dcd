#pragma once
// Showing the file dialogs modally and getting back the name they hand off.

#include <QString>

#include <optional>

namespace tintora {

// Shows a fresh load dialog modally. The name this showing handed off, or nullopt when it was
// cancelled ("Cancel", the exact text "AbortLoading", or a close through the frame).
std::optional<QString> showLoadDialog();
// The same for the save dialog (cancel text "AbortSaving").
std::optional<QString> showSaveDialog();

}  // namespace tintora
