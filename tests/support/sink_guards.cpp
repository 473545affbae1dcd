/*
 * Scope guards change shared platform state on construction; MessageCapture leaves the undoing to
 * its base class's destructor.
 */
#include "support/sink_guards.h"

#include "platform/clipboard.h"

namespace tintora::test {

MessageCapture::MessageCapture(QStringList& messages)
    : MessageSinkGuard([&messages](const QString& title, const QString& text) {
          // + binds tighter than <<, so "Save" and "Done" add one entry, "Save: Done".
          messages << title + QStringLiteral(": ") + text;
      })
{
}

RememberedDirectoriesGuard::RememberedDirectoriesGuard()
{
    forgetRememberedDirectories();
}

RememberedDirectoriesGuard::~RememberedDirectoriesGuard()
{
    forgetRememberedDirectories();
}

// The initialiser reads the old text before the body overwrites it.
ClipboardTextGuard::ClipboardTextGuard(const QString& text) : m_previous(clipboardGetText())
{
    clipboardSetText(text);
}

ClipboardTextGuard::~ClipboardTextGuard()
{
    clipboardSetText(m_previous);
}

}  // namespace tintora::test
