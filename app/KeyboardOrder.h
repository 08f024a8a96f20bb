#pragma once

#include <QWidget>

#include <vector>

namespace zorvel {

// The keyboard's way round the tracker. The collapsed window shows only its top-left part: the
// controls beyond it are out of the keyboard's reach there.

// Tab goes through `controls` from the first to the last.
void setKeyboardOrder(const std::vector<QWidget*>& controls);
// Whether the collapsed `form` shows all of `control`.
bool showsWhenCollapsed(const QWidget& form, const QWidget& control);
// The focus to the next (or previous) control of the chain that the collapsed `form` shows;
// false where there is none.
bool focusNextShownWhenCollapsed(QWidget& form, bool next);

} // namespace zorvel
