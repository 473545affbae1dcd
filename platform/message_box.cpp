#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace tintora {

namespace {
MessageSink& messageSink()
{
    static MessageSink sink;
    return sink;
}
}  // namespace

void showMessage(QWidget* parent, const QString& title, const QString& text)
{
    if (messageSink()) {
        messageSink()(title, text);
        return;
    }
    QMessageBox::warning(parent ? parent : QApplication::activeWindow(), title, text);
}

void setMessageSink(MessageSink sink)
{
    messageSink() = std::move(sink);
}

}  // namespace tintora
