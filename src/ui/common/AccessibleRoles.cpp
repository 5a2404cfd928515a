/*
 * Registers a factory that gives the program's own top-level windows a window or dialog role for
 * accessibility.
 */
#include "ui/common/AccessibleRoles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QWidget>

namespace {

// Qt asks again with each base class name. Only the object's own class is answered here; null
// leaves the choice to other factories or to Qt.
QAccessibleInterface* OwnWindowFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()) ||
        className.startsWith(QLatin1Char('Q')))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow() || (widget->windowType() != Qt::Window && widget->windowType() != Qt::Dialog))
        return nullptr;
    const bool dialog = qobject_cast<QDialog*>(widget) != nullptr || widget->windowType() == Qt::Dialog;
    return new QAccessibleWidget(widget, dialog ? QAccessible::Dialog : QAccessible::Window);
}

} // namespace

void InstallAccessibleRoles() {
    // A static local is initialised once, so repeated calls install one factory.
    static const bool installed = [] {
        QAccessible::installFactory(OwnWindowFactory);
        return true;
    }();
    (void)installed;
}
