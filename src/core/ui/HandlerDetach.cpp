#include "core/ui/HandlerDetach.h"

#include <QObject>

namespace korvane {

void DetachHandler(QObject& handler, std::initializer_list<QObject*> watched) {
    for (QObject* object : watched)
        if (object) {
            object->removeEventFilter(&handler);
            QObject::disconnect(object, nullptr, &handler, nullptr);
        }
}

} // namespace korvane
