#pragma once

#include <QLabel>

namespace zorvel::platform {

// The read-only line of plain text under the lists. Assistive technology knows it as a status
// line and hears every change of its text, so a screen reader speaks each new line.
class InformationLine : public QLabel {
    Q_OBJECT
public:
    InformationLine(const QString& objectName, QWidget* parent);
    void setLine(const QString& text);
};

} // namespace zorvel::platform
