#pragma once

#include "record/Matchups.h"
#include "record/RecordView.h"

#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace zorvel {

// "since the last change (Version 4)", "Versions 2 and 4": which of the chosen deck's versions
// its figures count, as every figure of the Games window counts them.
QString versionsCountedWords(const record::RecordView& view);
// "Counting: " and those words.
QString countingLine(const record::RecordView& view);

// The player's choice of the versions that count in the chosen deck's figures, which the record
// keeps with the deck, and the line that says what the window's figures count.
class VersionsCounting : public QWidget {
    Q_OBJECT
public:
    explicit VersionsCounting(QWidget* parent);
    // The deck's choice and its line, as read with the rest of `view`.
    void showCounted(const record::RecordView& view);

signals:
    // The player chose which versions count.
    void chosen(record::VersionsCounted::Which which);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A choice walked to with the arrows (or the wheel) over the closed box is kept once the
    // player settles it: Return, or the keyboard leaving the box; Escape takes it back.
    void settle();

    QComboBox* choice_;
    // The arrows (or the wheel) are moving the closed box's choice.
    bool walking_ = false;
    // A choice walked to and not yet kept.
    bool unsettled_ = false;
    // What the deck counts, as the record keeps it.
    int kept_ = 0;
    QLabel* line_;
};

} // namespace zorvel
