#pragma once

#include <QLabel>
#include <QStringList>

namespace zorvel::platform {

// The read-only line of plain text under the lists. Assistive technology knows it as a status
// line and hears every change of its text, so a screen reader speaks each new line.
class InformationLine : public QLabel {
    Q_OBJECT
public:
    InformationLine(const QString& objectName, QWidget* parent);
    void setLine(const QString& text);
    // The first of the wordings, longest first, that fits the line on one row (else the last);
    // assistive technology hears the first, whole.
    void setLine(const QStringList& wordings);
    // A name followed by what is said of it: the name is cut, not what follows, where the two
    // do not fit; assistive technology hears `spoken`, or both whole.
    void setLine(const QString& name, const QString& rest, const QString& spoken = {});
    // What assistive technology hears: the text shown, or the whole of what it shortens.
    QString spokenLine() const { return spoken_; }

private:
    void showLine(const QString& text, const QString& spoken);

    QString spoken_;
};

} // namespace zorvel::platform
