#pragma once

#include <QString>
#include <QTextDocument>

namespace zorvel::platform {

// A tooltip's text as it is: a tooltip takes text that looks like markup for rich text, and the
// names in the program's tips come from files and players. Text that cannot look like markup
// stays as it is.
inline QString plainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace zorvel::platform
