/*
 * Shows one line of text and keeps beside it the wording to be spoken; each setLine() picks both,
 * and showLine() stores them and raises the event.
 */
#include "platform/InformationLine.h"

#include "platform/Accessibility.h"

#include <algorithm>

namespace zorvel::platform {

InformationLine::InformationLine(const QString& objectName, QWidget* parent) : QLabel(parent) {
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
}

void InformationLine::setLine(const QString& line) {
    showLine(line, line);
}

// The first wording that fits is shown, or the last if none does, but the first is spoken. An
// empty list changes nothing.
void InformationLine::setLine(const QStringList& wordings) {
    const int room = contentsRect().width() - 2 * margin();
    for (const QString& wording : wordings)
        if (fontMetrics().horizontalAdvance(wording) <= room || wording == wordings.back()) {
            showLine(wording, wordings.front());
            return;
        }
}

void InformationLine::setLine(const QString& name, const QString& rest, const QString& spoken) {
    // The rest keeps its full width; only the name gives way.
    const int room = contentsRect().width() - 2 * margin() - fontMetrics().horizontalAdvance(rest);
    showLine(fontMetrics().elidedText(name, Qt::ElideRight, std::max(room, 0)) + rest,
             spoken.isEmpty() ? name + rest : spoken);
}

void InformationLine::showLine(const QString& text, const QString& spoken) {
    // Equal text and speech raise no event, so nothing is announced twice.
    if (text == this->text() && spoken == spoken_)
        return;
    const QString before = spoken_;
    setText(text);
    spoken_ = spoken;
    QAccessibleTextUpdateEvent update(this, 0, before, spoken);
    raiseAccessibilityEvent(update);
}

} // namespace zorvel::platform
