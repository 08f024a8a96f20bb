/*
 * Sets the Tab order and moves the focus among the controls that the collapsed window shows whole.
 * focusNextShownWhenCollapsed walks Qt's focus chain and asks showsWhenCollapsed about each
 * candidate.
 */
#include "app/KeyboardOrder.h"

#include "skin/WindowStates.h"

#include <QRect>

namespace zorvel {

void setKeyboardOrder(const std::vector<QWidget*>& controls) {
    // Links neighbours in pairs, so a list of none or one changes nothing.
    for (std::size_t next = 1; next < controls.size(); ++next)
        QWidget::setTabOrder(controls[next - 1], controls[next]);
}

bool showsWhenCollapsed(const QWidget& form, const QWidget& control) {
    // The control's corner is mapped to the form's coordinates, as it may sit inside other
    // widgets. One that is partly cut off does not count.
    return QRect(QPoint(0, 0), QSize(CollapsedSize.width, CollapsedSize.height))
        .contains(QRect(control.mapTo(&form, QPoint(0, 0)), control.size()));
}

bool focusNextShownWhenCollapsed(QWidget& form, bool next) {
    // With nothing focused the walk starts at the form itself.
    QWidget* const from = form.focusWidget() ? form.focusWidget() : &form;
    for (QWidget* control = from;;) {
        control = next ? control->nextInFocusChain() : control->previousInFocusChain();
        // The chain is a ring: back at the start, every widget has been tried, and the focus stays
        // where it was.
        if (control == from)
            return false;
        if (control != &form && control->isVisibleTo(&form) && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus) && showsWhenCollapsed(form, *control)) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

} // namespace zorvel
