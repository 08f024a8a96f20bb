#pragma once

#include "cardstat/DeckGlance.h"

#include <QTableWidget>

#include <array>
#include <vector>

namespace zorvel {

class GlanceHeader;

// The deck at a glance, in the place of the lists: the player's groups first, each with its
// need and all of them together, then the cards left by type and by cost, each with its count
// beside a bar and its chances over the next turns (for a group: of meeting its need). A table
// to the keyboard and to screen readers (group, cards, chance next turn, within 2, 3, 5 turns).
// Its columns always fit its width: where the full figures would cut the names, the headings
// and figures take shorter forms, whose whole text the tips and screen readers keep.
class DeckGlanceView : public QTableWidget {
    Q_OBJECT
public:
    // The groups' names are written in their colours.
    DeckGlanceView(QColor background, std::array<QColor, 4> groupColours, QWidget* parent);
    // The columns beyond the next turn show only while the odds over the next turns are on; each
    // row's tip gives its odds over the next turns with `cardsLeft` cards left.
    void showGlance(const DeckGlance& glance, std::int32_t cardsLeft, bool overTurns);
    // What the information line says for a row (below 0: none): its name, then its group's
    // cards left and chance next turn, or its figure, which a narrow line shows whole before the
    // name; an empty name for none.
    struct NamedLine {
        QString name;
        QString figures;
    };
    NamedLine lineAt(int row) const;
    // Shows a row's tip beside it, for the keyboard's row as for the pointer's.
    void showRowTip(int row);
    // What the view says beneath its rows where it has no types and costs to show (empty: none).
    QString explanation() const { return explanation_; }

    // How much the figures are shortened to leave the names their room: the full figures and
    // headings, then shorter headings and whole percents, then whole percents without the sign.
    enum class Figures { Full, Whole, Bare };
    Figures figures() const { return figures_; }
    // A cell's text as drawn: a figure in the form chosen, a group's name cut before its need.
    QString shownText(int row, int column) const;
    // The width a column leaves its texts, within its margins.
    int textRoom(int column) const;
    // The widest a count's text is in the cards column; the bar stands in the room before it.
    int countWidth() const { return countWidth_; }
    // Whether the counts have their bars: not where the names need the room.
    bool barsShown() const { return bars_; }
    // A part's heading is one cell across its row, to screen readers as to the eye: the cells
    // its span covers take no room, so they are not shown to assistive technology as cells
    // of their own, empty ones.
    QRect visualRect(const QModelIndex& index) const override;

protected:
    // Home and End go to the first and last row of figures, as in a list; a page up or down
    // never ends on a part's heading.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Sizes the columns to the view's width: the figures to their text, the names the rest.
    void fitColumns();
    int nameMargins() const;
    bool isHeading(int row) const { return columnSpan(row, 0) > 1; }
    // The nearest row of figures from `row` on in `step`'s direction, else the other way.
    int figuresRow(int row, int step) const;

    std::array<QColor, 4> groupColours_;
    GlanceHeader* header_;
    std::vector<NamedLine> lines_;
    QString explanation_;
    Figures figures_ = Figures::Full;
    int countWidth_ = 0;
    bool bars_ = true;
};

} // namespace zorvel
