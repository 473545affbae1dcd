#include "platform/font_config_start.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <system_error>

#include <malloc.h>

namespace tintora {

namespace {

// glibc's own limit: eight arenas per core on 64-bit systems.
int defaultArenaLimit()
{
    return static_cast<int>(8 * std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

FontConfigStart::FontConfigStart()
{
    // The thread allocates from the main heap, where the configuration stays for the whole
    // run; an arena of its own would keep about 100 kB more resident.
    mallopt(M_ARENA_MAX, 1);
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the configuration loads here instead, only later than it might.
        mallopt(M_ARENA_MAX, defaultArenaLimit());
        FcInit();
    }
}

FontConfigStart::~FontConfigStart()
{
    join();
}

void FontConfigStart::join()
{
    if (m_thread.joinable()) {
        m_thread.join();
        mallopt(M_ARENA_MAX, defaultArenaLimit());
    }
}

}  // namespace tintora
