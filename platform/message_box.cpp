#include "platform/message_box.h"

#include "engine/text.h"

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
    // Messages quote file names and recipe lines: show them as they are, never as markup, and
    // with their control characters written out.
    const QString shown = QString::fromStdString(printableText(text.toStdString()));
    if (messageSink()) {
        messageSink()(title, shown);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, shown, QMessageBox::Ok,
                    parent ? parent : QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void setMessageSink(MessageSink sink)
{
    messageSink() = std::move(sink);
}

}  // namespace tintora
