/*
 * Shows a RowList as a list box and turns keys and mouse events into selections and signals. The
 * rows and the selection live in the shared RowList and are read afresh at each use; its listener
 * calls rowsChanged, which refreshes the view. The scroll bar counts in rows, so its value is the
 * first row shown, and hit testing, painting and keyboard scrolling all build on that. Copying,
 * marking and the context menu are only asked for by signal, and left to whoever listens.
 */
#include "platform/RowListBox.h"

#include "platform/Accessibility.h"
#include "platform/PlainToolTip.h"
#include "platform/Windows1252.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace zorvel::platform {

RowListBox::RowListBox(const QString& objectName, std::shared_ptr<RowList> rows, QColor background,
                       QWidget* parent)
    : QAbstractScrollArea(parent), rows_(std::move(rows)) {
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The menu is asked for through contextMenuWanted, so Qt's own context menu events are kept
    // from the box and from its parents.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Base, background);
    viewport()->setPalette(colours);
    viewport()->setBackgroundRole(QPalette::Base);
    // paintEvent draws only selections, marks and text, and leans on this fill to clear what stood
    // there before.
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    verticalScrollBar()->setSingleStep(1);
    rows_->setChangeListener([this](const RowList::Change& change) { rowsChanged(change); });
    updateScrollRange();
}

RowListBox::~RowListBox() {
    // The list is shared and may outlive the box, whose pointer the listener holds.
    rows_->setChangeListener({});
}

ListGeometry RowListBox::geometry() const {
    return ListGeometry{verticalScrollBar()->value(), viewport()->width(), viewport()->height()};
}

int RowListBox::rowAt(QPoint point, HitTest mode) const {
    return rowAtPoint(*rows_, geometry(), point.x(), point.y(), mode);
}

// In viewport coordinates: with row 3 at the top, row 5 starts two row heights down and row 1 two
// row heights above the edge. The row is not checked against the list.
QRect RowListBox::rowRect(int row) const {
    const int top = (row - verticalScrollBar()->value()) * ListGeometry::RowHeight;
    return QRect(0, top, viewport()->width(), ListGeometry::RowHeight);
}

void RowListBox::rowsChanged(const RowList::Change& change) {
    tellAssistiveTechnology(this, change);
    updateScrollRange();
    viewport()->update();
}

void RowListBox::updateScrollRange() {
    // At least one, so that a viewport lower than a row still has a page to move by. With 100 rows
    // and room for 10, the bar runs from 0 to 90, where row 99 is the last shown. setRange also
    // pulls a position beyond the new end back, as when the list has become shorter.
    const int visibleRows = std::max(1, viewport()->height() / ListGeometry::RowHeight);
    verticalScrollBar()->setRange(0, std::max(0, rows_->count() - visibleRows));
    verticalScrollBar()->setPageStep(visibleRows);
}

void RowListBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void RowListBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const int first = verticalScrollBar()->value();
    // One more than the rows that fit whole, for the row that the lower edge cuts through.
    const int last =
        std::min(rows_->count(), first + viewport()->height() / ListGeometry::RowHeight + 1);
    for (int row = first; row < last; ++row) {
        const QRect area = rowRect(row);
        const bool selected = row == rows_->selected();
        if (selected)
            painter.fillRect(area, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        // A tab before the text with the group's number on its colour, which colour-blind eyes
        // read too; on the selection, edged in the selection's text colour so that any mark's
        // colour shows. Every row's text stands clear of where a mark would be.
        if (const auto mark = rowMark(row)) {
            const QRect tab(area.left(), area.top() + 1, markWidth(), area.height() - 2);
            // The tab leaves a pixel free above and below, so this fills the row's whole height
            // and one more pixel at the right as the edge.
            if (selected)
                painter.fillRect(tab.adjusted(0, -1, 1, 1), painter.pen().color());
            painter.fillRect(tab, mark->colour);
            // Without a positive number the mark is its colour alone.
            if (mark->number > 0) {
                // Kept because the row's own text is still to be drawn with it.
                const QPen pen = painter.pen();
                painter.setPen(Qt::white);
                painter.drawText(tab, Qt::AlignCenter, QString::number(mark->number));
                painter.setPen(pen);
            }
        }
        const QRect text = textArea(row);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         shownText(row, text.width()));
    }
}

int RowListBox::markWidth() const {
    return fontMetrics().horizontalAdvance(QStringLiteral("4")) + 4;
}

QRect RowListBox::textArea(int row) const {
    // In every list alike, so that a row stands where it did when the view changes lists.
    return rowRect(row).adjusted(markWidth() + 3, 0, -2, 0);
}

QString RowListBox::shownText(int row, int width) const {
    // Text that fits comes back unchanged, which rowTip relies on to tell whether anything was
    // cut.
    return fontMetrics().elidedText(fromAnsi(rows_->text(row)), Qt::ElideRight, width);
}

// Up to two lines: the whole text if it was cut, then the hint if there is one. An empty result
// means there is nothing to show, and both callers then show no tip.
QString RowListBox::rowTip(int row) const {
    QStringList parts;
    // A row too long for the box ends in "…"; resting on it shows the whole row.
    const QString full = fromAnsi(rows_->text(row));
    if (shownText(row, textArea(row).width()) != full)
        parts << full;
    if (rowHint_) {
        const QString hint = rowHint_(row);
        if (!hint.isEmpty())
            parts << hint;
    }
    return parts.join('\n');
}

// Puts the tip at the row's right end instead of at the pointer, so it also serves a row reached
// without the mouse. A row outside the list is ignored.
void RowListBox::showRowHint(int row) {
    if (row < 0 || row >= rows_->count())
        return;
    const QString tip = rowTip(row);
    if (tip.isEmpty())
        return;
    const QRect area = rowRect(row);
    QToolTip::showText(viewport()->mapToGlobal(area.topRight()), plainToolTip(tip), viewport(),
                       area);
}

void RowListBox::markChanged(int row) {
    viewport()->update(rowRect(row));
    // The bits name the states that have changed, not their new values, so they are set alike when
    // a mark is put on and when it is taken off.
    QAccessible::State changed;
    changed.checked = true;
    changed.checkable = true;
    QAccessibleStateChangeEvent event(this, changed);
    event.setChild(row);
    raiseAccessibilityEvent(event);
    // The mark's name is said with the row's.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    named.setChild(row);
    raiseAccessibilityEvent(named);
}

bool RowListBox::viewportEvent(QEvent* event) {
    // Tooltip requests for a scroll area arrive here, with positions in the viewport's
    // coordinates, which rowAt expects.
    if (event->type() == QEvent::ToolTip && showRowTip(static_cast<QHelpEvent*>(event)))
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

bool RowListBox::showRowTip(const QHelpEvent* request) {
    const int row = rowAt(request->pos(), HitTest::ExistingRows);
    const QString tip = row >= 0 ? rowTip(row) : emptyAreaHint_ ? emptyAreaHint_() : QString();
    if (tip.isEmpty())
        return false;
    // Qt hides the tip once the pointer leaves the rectangle given. A row's tip lasts across the
    // row; that of the empty area is tied to one pixel and goes with the first move.
    QToolTip::showText(request->globalPos(), plainToolTip(tip), viewport(),
                       row >= 0 ? rowRect(row) : QRect(request->pos(), QSize(1, 1)));
    return true;
}

void RowListBox::keyPressEvent(QKeyEvent* event) {
    const int count = rows_->count();
    const int current = rows_->selected();
    const int page = std::max(1, verticalScrollBar()->pageStep());
    // Keys of the numeric pad carry KeypadModifier and count as plain.
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    // The key is used up even with no row selected, so it goes no further.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ControlModifier) {
        if (current >= 0)
            emit markToggled(current);
        return;
    }
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        // With no row selected the menu opens at the viewport's top left corner.
        const QRect area = current >= 0 ? rowRect(current) : QRect(0, 0, 1, 1);
        emit contextMenuWanted(viewport()->mapToGlobal(area.bottomLeft()));
        return;
    }
    // With nothing selected current is -1: Up, Down and Page Up then select row 0, and Page Down
    // goes a page on from row 0. In an empty list these keys fall through to the base class, so
    // selectFromKeyboard gets only rows that exist.
    if (plain && count > 0) {
        switch (event->key()) {
        case Qt::Key_Up:
            selectFromKeyboard(current < 0 ? 0 : std::max(0, current - 1));
            return;
        case Qt::Key_Down:
            selectFromKeyboard(std::min(count - 1, current + 1));
            return;
        case Qt::Key_Home:
            selectFromKeyboard(0);
            return;
        case Qt::Key_End:
            selectFromKeyboard(count - 1);
            return;
        case Qt::Key_PageUp:
            selectFromKeyboard(std::max(0, current - page));
            return;
        case Qt::Key_PageDown:
            selectFromKeyboard(std::min(count - 1, std::max(0, current) + page));
            return;
        default:
            break;
        }
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (current >= 0)
            emit doubleClicked();
        return;
    }
    const QString text = event->text();
    // Shift is allowed, for capitals. A plain Space comes this far too and joins the prefix, so
    // that names of several words can be typed.
    if (count > 0 && !text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Letters typed within a second of each other make one prefix.
        if (!sinceTyped_.isValid() || sinceTyped_.elapsed() > 1000)
            typed_.clear();
        sinceTyped_.start();
        // A letter that matches nothing stays in the prefix and leaves the selection where it is,
        // until a pause clears both it and the letters before it.
        typed_ += text;
        const int row = rowStartingWith(typed_);
        if (row >= 0)
            selectFromKeyboard(row);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

int RowListBox::rowStartingWith(const QString& typed) const {
    const int count = rows_->count();
    // A first letter looks past the selection, so that pressing it again goes on to the next.
    const int start = std::max(0, rows_->selected() + (typed.size() == 1 ? 1 : 0));
    for (int step = 0; step < count; ++step) {
        const int row = (start + step) % count;
        if (fromAnsi(rows_->text(row)).startsWith(typed, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

// Scrolls no further than it must: with a page of 10 and row 0 at the top, row 12 gives 12 - 10 +
// 1 = 3, so it becomes the last whole row. The signal comes last, when selection and position are
// both in place.
void RowListBox::selectFromKeyboard(int row) {
    rows_->setSelected(row);
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + bar->pageStep())
        bar->setValue(row - bar->pageStep() + 1);
    emit keyboardSelected(row);
}

void RowListBox::mousePressEvent(QMouseEvent* event) {
    // A left press selects at once, as list boxes do; the release then settles the selection.
    if (event->button() == Qt::LeftButton) {
        const int row = rowAt(event->position().toPoint(), HitTest::ExistingRows);
        // A press where there is no row keeps the selection.
        if (row >= 0)
            rows_->setSelected(row);
    }
    setFocus(Qt::MouseFocusReason);
}

void RowListBox::mouseReleaseEvent(QMouseEvent* event) {
    // Sent for every button, and ahead of the mark and menu signals, so that directly connected
    // listeners have dealt with the release before those arrive.
    emit mouseReleased(event->position().toPoint());
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier)
        if (const int row = rowAt(event->position().toPoint(), HitTest::ExistingRows); row >= 0)
            emit markToggled(row);
    if (event->button() == Qt::RightButton)
        emit contextMenuWanted(event->globalPosition().toPoint());
}

void RowListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // With Ctrl, each click of the two marks: quick marks draw no card.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ControlModifier))
        emit doubleClicked();
}

void RowListBox::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->position().toPoint());
}

} // namespace zorvel::platform
