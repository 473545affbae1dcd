#pragma once
// Message boxes, with a seam so tests can see them without a modal loop.

#include <QString>

#include <functional>

class QWidget;

namespace tintora {

// Shows a modal warning box over parent (or the active window).
void showMessage(QWidget* parent, const QString& title, const QString& text);

// Tests replace the box with a sink; pass an empty function to restore the real box.
using MessageSink = std::function<void(const QString& title, const QString& text)>;
void setMessageSink(MessageSink sink);

}  // namespace tintora
