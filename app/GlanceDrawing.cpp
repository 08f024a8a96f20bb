/*
 * Draws the cells of the deck table and measures the room their text needs. The view picks each
 * cell's text, which reaches the painting through initStyleOption. The name column keeps the stock
 * painting; the others get the style's empty cell, then the figure at the right, then a bar where
 * the model gives a share.
 */
#include "app/GlanceDrawing.h"

#include "app/DeckGlanceView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zorvel {

namespace glance {

// Rounded up, then one pixel more: an advance of 20.3 gives 22, and 20.0 gives 21.
int textWidth(const QFont& font, const QString& text) {
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

int barGap(const QFontMetrics& metrics) {
    return metrics.height() / 3;
}

} // namespace glance

using namespace glance;

// The view becomes the QObject parent, which must be non-const, and so deletes the delegate with
// itself.
GlanceDelegate::GlanceDelegate(const DeckGlanceView* view)
    : QStyledItemDelegate(const_cast<DeckGlanceView*>(view)), view_(view) {}

void GlanceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (index.column() == NameColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style's cell without its text, which stands closer to the cell's edges than the
    // style's margins would have it: four figures and a count beside the names.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    cell.text.clear();
    const QWidget* view = view_;
    view->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    const bool selected = cell.state & QStyle::State_Selected;
    // In the colours the style gave the cell: an inactive window's selection has its own.
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : cell.state & QStyle::State_Active   ? QPalette::Active
                                                                             : QPalette::Inactive;
    painter->setPen(
        cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(cell.rect).adjusted(FigureMargin, 0, -FigureMargin, 0),
                      Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    const QVariant share = index.data(BarRole);
    if (!share.isValid() || !view_->barsShown())
        return;
    QRectF bar = QRectF(cell.rect).adjusted(
        FigureMargin + 1, 3, -FigureMargin - view_->countWidth() - barGap(cell.fontMetrics), -3);
    // In a cell 60 wide, with a count of 14 and a gap of 5, the room is 60 - 3 - 21 = 36, and a
    // share of 0.5 fills 18. A column too narrow gives a negative room, taken as 0.
    bar.setWidth(std::max(0.0, bar.width()) * share.toDouble());
    QColor colour =
        cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Highlight);
    colour.setAlpha(selected ? 160 : 110);
    painter->fillRect(bar, colour);
}

// The stock paint() calls this too, so the name column also shows the view's text.
void GlanceDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = view_->shownText(index.row(), index.column());
}

} // namespace zorvel
