#include "platform/InformationLine.h"

#include "platform/Accessibility.h"

namespace zorvel::platform {

InformationLine::InformationLine(const QString& objectName, QWidget* parent) : QLabel(parent) {
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
}

void InformationLine::setLine(const QString& line) {
    if (line == text())
        return;
    const QString before = text();
    setText(line);
    QAccessibleTextUpdateEvent update(this, 0, before, line);
    raiseAccessibilityEvent(update);
}

} // namespace zorvel::platform
