#pragma once

#include "deck/RowList.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QElapsedTimer>
#include <QHelpEvent>

#include <functional>
#include <memory>
#include <optional>

namespace zorvel::platform {

// A list box that shows a RowList: rows of 13 pixels, the selection, and a vertical scroll bar
// once the rows outgrow the box. Every mouse release is reported before a right-button release
// asks for the context menu, so the menu always acts on the row just clicked.
class RowListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    RowListBox(const QString& objectName, std::shared_ptr<RowList> rows, QColor background,
               QWidget* parent);
    ~RowListBox() override;

    RowList& rows() { return *rows_; }
    ListGeometry geometry() const;
    // The row at a point of the client area, which excludes the scroll bar (see rowAtPoint).
    int rowAt(QPoint point, HitTest mode) const;
    // Extra words about a row, shown beside it while the pointer rests on it (empty: none).
    void setRowHint(std::function<QString(int row)> hint) { rowHint_ = std::move(hint); }
    // Shows them at once, for a row chosen from the keyboard.
    void showRowHint(int row);
    // What the list says where the pointer rests on no row (empty: nothing).
    void setEmptyAreaHint(std::function<QString()> hint) { emptyAreaHint_ = std::move(hint); }
    // A row's mark: a tab of its colour with its number (none: 0) at the row's left edge, and
    // its name said with the row.
    struct RowMark {
        QColor colour;
        QString name;
        int number = 0;
    };
    // Which rows carry a mark of the player's, and which.
    void setRowMark(std::function<std::optional<RowMark>(int row)> mark) {
        rowMark_ = std::move(mark);
    }
    std::optional<RowMark> rowMark(int row) const {
        return rowMark_ ? rowMark_(row) : std::nullopt;
    }
    // A row's mark went on or off: it is drawn again, and assistive technology told.
    void markChanged(int row);
    // What the list says about the row under a hint request, if anything; true when shown.
    bool showRowTip(const QHelpEvent* request);

    // The rectangle of a row in the box's own coordinates, for tests that click on it.
    QRect rowRect(int row) const;

signals:
    void doubleClicked();
    void mouseReleased(QPoint position);
    void mouseMoved(QPoint position);
    void contextMenuWanted(QPoint globalPosition);
    // The keyboard moved the selection to a row.
    void keyboardSelected(int row);
    // Ctrl with a click on a row, or Ctrl+Space on the selected one: its mark changes.
    void markToggled(int row);
    void copyRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rowsChanged(const RowList::Change& change);
    void updateScrollRange();
    void selectFromKeyboard(int row);
    // The next row from the selection on whose text the typed letters stand first.
    int rowStartingWith(const QString& typed) const;
    // The mark's width at a row's left edge, and where a row's text stands: clear of any mark.
    int markWidth() const;
    QRect textArea(int row) const;
    // The row's text as drawn in `width` pixels: cut with "…" when it does not fit.
    QString shownText(int row, int width) const;

    // Shared: the rows stay while the box shows them, however the two are torn down.
    std::shared_ptr<RowList> rows_;
    // The tooltip for a row: its whole text where it is cut, and the row hint.
    QString rowTip(int row) const;

    std::function<QString(int row)> rowHint_;
    std::function<QString()> emptyAreaHint_;
    std::function<std::optional<RowMark>(int row)> rowMark_;
    QString typed_;
    QElapsedTimer sinceTyped_;
};

} // namespace zorvel::platform
