#pragma once
// The start-up probes' end: the process exits the moment its window first paints.

#include <QEvent>
#include <QObject>

#include <unistd.h>

class ExitAtFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            _exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};
