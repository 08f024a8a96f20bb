#pragma once

#include "game/Game.h"
#include "platform/ErrorReport.h"
#include "services/Services.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <string>
#include <vector>

namespace zorvel {

// Where the record is shared with the player's other computers: the folder chosen, this
// computer's name, the other computers seen there with their games; choosing a folder and
// leaving it. A normal dialog of the system's style over the Games window, which it tells when
// the record changed.
class RecordFolderDialog : public QDialog {
    Q_OBJECT
public:
    RecordFolderDialog(Game& game, services::MessageBoxes& messages,
                       services::FolderDialog& folderDialog, QWidget* parent);

signals:
    // Games were taken in from the folder.
    void recordChanged();

private:
    void showFolder();
    void chooseFolder();
    void leaveFolder();
    // Said in the letters the player's folder is named in.
    void tell(const std::vector<std::string>& notices);
    void showStatus(const QString& text);

    Game& game_;
    services::FolderDialog& folderDialog_;
    services::MessageBoxes& messages_;
    platform::ErrorReport errors_;
    QLabel* folder_;
    QTableWidget* computers_;
    QPushButton* leaveButton_;
    QLabel* status_;
};

} // namespace zorvel
