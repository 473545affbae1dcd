/*
 * Files controls both by object name and in order of arrival.
 */
#include "platform/control_index.h"

namespace tintora {

QString indexedName(QAnyStringView name, int i)
{
    return name.toString() + QLatin1Char('_') + QString::number(i);
}

void ControlIndex::reserve(std::size_t count)
{
    m_byName.reserve(static_cast<qsizetype>(count));
    m_inOrder.reserve(count);
}

void ControlIndex::add(QWidget* control)
{
    // The name must be set by now; a duplicate replaces the earlier entry here, but m_inOrder
    // keeps both.
    m_byName.insert(control->objectName(), control);
    m_inOrder.push_back(control);
}

}  // namespace tintora
