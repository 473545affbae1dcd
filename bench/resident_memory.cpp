/*
 * Looks through /proc/self/status for the line that begins with the field and a colon, and
 * restarts the peak by writing to clear_refs.
 */
#include "bench/resident_memory.h"

#include <fstream>

namespace tintora::bench {

long statusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

bool resetPeak()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    return static_cast<bool>(clearRefs.flush());
}

}  // namespace tintora::bench
