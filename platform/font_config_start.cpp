#include "platform/font_config_start.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <thread>

#include <malloc.h>

namespace tintora {

namespace {

// glibc's own limit: eight arenas per core on 64-bit systems.
int defaultArenaLimit()
{
    return static_cast<int>(8 * std::max(1u, std::thread::hardware_concurrency()));
}

// The thread allocates from the main heap, where the configuration stays for the whole run;
// an arena of its own would keep about 100 kB more resident.
bool holdToOneArena()
{
    mallopt(M_ARENA_MAX, 1);
    return true;
}

}  // namespace

FontConfigStart::FontConfigStart() : m_oneArena(holdToOneArena()), m_loading([] { FcInit(); }) {}

FontConfigStart::~FontConfigStart()
{
    join();
}

void FontConfigStart::join()
{
    m_loading.join();
    if (m_oneArena) {
        mallopt(M_ARENA_MAX, defaultArenaLimit());
        m_oneArena = false;
    }
}

}  // namespace tintora
