#pragma once

#include "game/Game.h"
#include "platform/ErrorReport.h"
#include "services/Services.h"

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTableWidget>

namespace zorvel {

// The record's daily copies for the player to choose one to restore, newest first, each with
// the games it holds. A normal dialog of the system's style over the Games window, which it
// leaves free while open; the restore runs in the background (RecordWorkDialog), and a copy that
// cannot be restored is reported and the dialog stays.
class RestoreBackupDialog : public QDialog {
    Q_OBJECT
public:
    RestoreBackupDialog(Game& game, services::MessageBoxes& messages, QWidget* parent);

signals:
    // The record holds the content of the copy `from`; `kept` holds the record as it stood.
    void restored(const QString& from, const QString& kept);

private:
    void showCopies();
    void restoreChosen();
    // "Replace the record's 8 games with the copy of 2 January (0 games)? …"
    QString restoreQuestion(int row);

    // The copies' columns.
    enum Column { CopyMade, CopyGames, CopyFile };

    Game& game_;
    services::MessageBoxes& messages_;
    platform::ErrorReport errors_;
    QTableWidget* copies_;
    QPushButton* restoreButton_;
};

} // namespace zorvel
