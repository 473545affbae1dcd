/*
 * Holds texts that come early and prints the unbroken run from m_next on.
 */
#include "cli/ordered_output.h"

#include <cstdio>

namespace tintora {

void OrderedOutput::done(int id, QByteArray text)
{
    const std::lock_guard lock(m_mutex);
    if (id < m_next) {
        return;
    }
    m_ahead.emplace(id, std::move(text));
    const int before = m_next;
    // With 0 printed and 2 held, the arrival of 1 prints both and leaves m_next at 3.
    for (auto first = m_ahead.begin(); first != m_ahead.end() && first->first == m_next; first = m_ahead.begin()) {
        std::fwrite(first->second.constData(), 1, static_cast<std::size_t>(first->second.size()), stdout);
        m_ahead.erase(first);
        ++m_next;
    }
    if (m_next != before) {
        std::fflush(stdout);
    }
}

}  // namespace tintora
