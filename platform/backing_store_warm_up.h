#pragma once
// A window's backing store, made before the window is shown and its memory taken meanwhile.

#include "platform/helper_thread.h"

#include <optional>

class QWidget;

namespace tintora {

// The first paint writes the whole backing store, on X11 shared memory that the kernel hands
// out page by page at first touch: about a millisecond for the main window, between its
// mapping and its first frame. Made from a created window, before its controls, the store's
// pages are taken on a helper thread while the main thread builds them; destroying this waits
// for that. Nothing is written to the store, so what it shows is untouched.
class BackingStoreWarmUp {
public:
    // The window must be created (its native window made) and sized as it will be shown.
    explicit BackingStoreWarmUp(QWidget& window);
    ~BackingStoreWarmUp();
    BackingStoreWarmUp(const BackingStoreWarmUp&) = delete;
    BackingStoreWarmUp& operator=(const BackingStoreWarmUp&) = delete;

private:
    std::optional<HelperThread> m_taking;
};

}  // namespace tintora
