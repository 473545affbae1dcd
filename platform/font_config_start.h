#pragma once
// The system's font configuration, loaded on a thread of its own at start-up.

#include "platform/helper_thread.h"

namespace tintora {

// Loading the font configuration (fontconfig's files and caches) is the largest single cost
// of the first text drawn; on its own thread it overlaps QApplication's start (the display
// connection, the platform plugin). Construct before QApplication and join before anything
// asks for a font; Qt then finds the configuration loaded.
class FontConfigStart {
public:
    FontConfigStart();
    ~FontConfigStart();
    FontConfigStart(const FontConfigStart&) = delete;
    FontConfigStart& operator=(const FontConfigStart&) = delete;

    // Waits until the configuration is loaded; later calls return at once.
    void join();

private:
    bool m_oneArena;  // the heap held to one arena until the loading is joined
    HelperThread m_loading;
};

}  // namespace tintora
