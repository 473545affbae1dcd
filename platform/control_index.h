#pragma once
// The controls a window's table made, found by object name.

#include <QHash>
#include <QString>
#include <QAnyStringView>
#include <QWidget>

#include <vector>

namespace tintora {

// The object name of a control array's member: "txtFreq", 3 gives "txtFreq_3".
QString indexedName(QAnyStringView name, int i);

// Every control a table made, by name and in the order made (bottom of the stack first).
class ControlIndex {
public:
    void reserve(std::size_t count);
    void add(QWidget* control);

    // The control with this object name; it must exist and be a T.
    template <class T>
    T* get(const QString& name) const
    {
        T* found = qobject_cast<T*>(m_byName.value(name));
        Q_ASSERT_X(found, "ControlIndex::get", qPrintable(name));
        return found;
    }

    // Member i of the control array called name.
    template <class T>
    T* get(QAnyStringView name, int i) const
    {
        return get<T>(indexedName(name, i));
    }

    // The control with this object name, or null.
    QWidget* find(const QString& name) const { return m_byName.value(name); }

    const std::vector<QWidget*>& inOrder() const { return m_inOrder; }

private:
    QHash<QString, QWidget*> m_byName;
    std::vector<QWidget*> m_inOrder;
};

}  // namespace tintora
