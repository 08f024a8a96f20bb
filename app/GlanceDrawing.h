#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QString>
#include <QStyledItemDelegate>

#include <array>

namespace zorvel {

class DeckGlanceView;

// How the deck at a glance draws its headings and cells: its columns, what its cells hold beyond
// their text, and the room its figures and bars take.
namespace glance {

inline constexpr int NameColumn = 0;
inline constexpr int CardsColumn = 1;
inline constexpr int FirstChanceColumn = 2;
inline constexpr int Columns = 6;
// The share of the largest group, drawn as a bar before the count.
inline constexpr int BarRole = Qt::UserRole;
// A figure's whole percent, for a narrow column.
inline constexpr int WholeRole = Qt::UserRole + 1;
// A group's name, and its need as a mark kept whole while the name gives way.
inline constexpr int NameRole = Qt::UserRole + 2;
inline constexpr int NeedRole = Qt::UserRole + 3;

inline constexpr std::array<const char*, Columns> Headings = {"Group",   "Cards",   "Next turn",
                                                              "2 turns", "3 turns", "5 turns"};
inline constexpr std::array<const char*, Columns> ShortHeadings = {"Group", "#", "Next",
                                                                   "2",     "3", "5"};
inline constexpr std::array<const char*, Columns> HeadingTips = {
    "The cards left of each type and cost, and your groups",
    "Cards left in the deck",
    "Chance in % to draw at least one next turn (a group: its need)",
    "Chance in % to draw at least one within 2 turns (a group: its need)",
    "Chance in % to draw at least one within 3 turns (a group: its need)",
    "Chance in % to draw at least one within 5 turns (a group: its need)"};

// Whole pixels enough for the text at any scale: its advance is a fraction of a pixel where the
// font's size is scaled.
int textWidth(const QFont& font, const QString& text);

// The space on each side of a figure, and between a bar and its count.
inline constexpr int FigureMargin = 2;
// The shortest a bar's room is, and the fewest characters of a group's name kept before the
// figures take their shorter forms.
inline constexpr int MinimumBar = 12;
inline constexpr int ShortestName = 10;
int barGap(const QFontMetrics& metrics);

} // namespace glance

// The headings as the view's width allows; screen readers hear the whole ones.
class GlanceHeader : public QHeaderView {
public:
    explicit GlanceHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    bool shortened = false;
    int widthOf(int column, bool shortenedText) const {
        return glance::textWidth(font(), shortenedText ? glance::ShortHeadings[std::size_t(column)]
                                                       : glance::Headings[std::size_t(column)]) +
               2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (shortened && logicalIndex >= 0 && logicalIndex < glance::Columns)
            option->text = glance::ShortHeadings[std::size_t(logicalIndex)];
    }
};

// Draws the figures in the form the view chose, a group's name cut before its need, and a
// count's bar in the room the column keeps before the count.
class GlanceDelegate : public QStyledItemDelegate {
public:
    explicit GlanceDelegate(const DeckGlanceView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const DeckGlanceView* view_;
};

} // namespace zorvel
