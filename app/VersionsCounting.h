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

private:
    QComboBox* choice_;
    QLabel* line_;
};

} // namespace zorvel
