#pragma once

#include "deck/RowList.h"

#include <QAccessible>

#include <functional>

namespace zorvel::platform {

class RowListBox;

// Makes the program's own painted controls known to assistive technology through Qt's
// accessibility interfaces: list boxes as lists of rows, picture buttons as push buttons,
// the information line as a status line. Costs nothing until a client asks.
void installAccessibility();

// Tells assistive technology what changed in a list box's rows or selection.
void tellAssistiveTechnology(RowListBox* list, const RowList::Change& change);

// Every event the program's own controls raise goes through here to Qt, which passes it on
// only while a client listens. Tests watch the events here, where no client is needed.
void raiseAccessibilityEvent(QAccessibleEvent& event);
// A line's new text, told as its name changed: a screen reader hears what the window just did,
// as a sighted player sees it.
void tellTextChanged(QObject* line);
using AccessibilityEventWatcher = std::function<void(QAccessibleEvent&)>;
void watchAccessibilityEvents(AccessibilityEventWatcher watcher);

} // namespace zorvel::platform
