#pragma once
// Guards that put the platform's test seams back to the real services when a scope ends,
// however the test leaves it.

#include "platform/drives.h"
#include "platform/file_dialog.h"
#include "platform/form_window.h"
#include "platform/message_box.h"
#include "pictures/timed_read.h"
#include "platform/picture_read_wait.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace tintora::test {

// Installs a sink (or nothing) now and the empty one, which means the real service, at the end.
template <class Sink, void (*install)(Sink)>
class SeamGuard {
public:
    SeamGuard() = default;
    explicit SeamGuard(Sink sink) { install(std::move(sink)); }
    ~SeamGuard() { install({}); }
    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;
};

using MessageSinkGuard = SeamGuard<MessageSink, &setMessageSink>;
using ProgramEndGuard = SeamGuard<ProgramEndSink, &setProgramEndSink>;
using DriveProviderGuard = SeamGuard<DriveProvider, &setDriveProvider>;
using FileDialogGuard = SeamGuard<FileDialogSink, &setFileDialogSink>;
using PictureReaderGuard = SeamGuard<PictureReader, &setPictureReader>;

// Sets the picture read's time limit for a scope, then puts the default back.
class TimeLimitGuard {
public:
    explicit TimeLimitGuard(std::chrono::milliseconds limit) { setPictureReadTimeLimit(limit); }
    ~TimeLimitGuard() { setPictureReadTimeLimit(std::chrono::milliseconds{0}); }
    TimeLimitGuard(const TimeLimitGuard&) = delete;
    TimeLimitGuard& operator=(const TimeLimitGuard&) = delete;
};

// Adds every message box shown during its lifetime to messages, as "title: text".
// Declare it after the list, so that the sink goes before the list it fills.
class MessageCapture : public MessageSinkGuard {
public:
    explicit MessageCapture(QStringList& messages);
};

// Forgets the directories remembered per drive, at the start and at the end.
class RememberedDirectoriesGuard {
public:
    RememberedDirectoriesGuard();
    ~RememberedDirectoriesGuard();
    RememberedDirectoriesGuard(const RememberedDirectoriesGuard&) = delete;
    RememberedDirectoriesGuard& operator=(const RememberedDirectoriesGuard&) = delete;
};

// Puts text on the clipboard and the clipboard's earlier text back at the end.
class ClipboardTextGuard {
public:
    explicit ClipboardTextGuard(const QString& text);
    ~ClipboardTextGuard();
    ClipboardTextGuard(const ClipboardTextGuard&) = delete;
    ClipboardTextGuard& operator=(const ClipboardTextGuard&) = delete;

private:
    QString m_previous;
};

}  // namespace tintora::test
