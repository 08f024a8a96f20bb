#pragma once

#include "app/DeckRateChart.h"
#include "app/FormServices.h"
#include "app/GamesTables.h"
#include "app/MatchupsTab.h"
#include "app/VersionsCompared.h"
#include "app/VersionsCounting.h"
#include "game/Game.h"
#include "platform/ErrorReport.h"
#include "record/GameRecord.h"
#include "record/RecordView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace zorvel {

// The record of games for the player to read between games: each deck's results, its
// versions, what each card does for it, its games with their notes, and a chart of its win
// rate. A normal window of the system's style, beside the skinned one; a game deleted here can
// be brought back until the window closes.
class GamesWindow : public QWidget {
    Q_OBJECT
public:
    // The periods whose games the window shows, in the order offered.
    enum Period { AllGames, LastWeek, LastMonth, SinceADate };

    GamesWindow(Game& game, FormServices services, QWidget* parent);

    // At the window's opening: the record read as refresh() reads it, then the games of the
    // player's other computers taken into it in the background, the window following.
    void openRecord();
    // Reads the record in the background, again after a change, keeping the deck and version
    // chosen; the tables show what they showed until it is read, then all of it at once. A
    // record that cannot be read is reported and leaves the tables as they were.
    void refresh();
    // True from a reading asked for until the tables show it.
    bool reading() const { return asked_ != answered_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The period chosen, as the record is asked about it: now, for the last days.
    record::Since since() const;
    void choosePeriod();
    // refresh(), then the game `game` (its identity) chosen where it is still shown, else the
    // one at `gameRow` (or the last one).
    void readRecord(int gameRow, const std::string& game = {});
    void showView(record::RecordView view, int gameRow, const std::string& game);
    // Two decks chosen together, the current one first; else two of its versions.
    std::optional<record::ComparisonAsked> comparisonAsked() const;
    // The player's choice of the versions that count, kept with the deck.
    void countVersions(record::VersionsCounted::Which which);
    // The colour of a figure that means little.
    QColor greyedText() const;
    // A game's note, opponent or who went first, as the player edited it.
    void keepEdited(QTableWidgetItem* item);
    // The row of the game the player sees chosen: on the games' page in view; else below 0.
    int shownGame() const;
    // The game's commands, offered while a game is seen chosen.
    void offerGameCommands();
    void chooseGame(int row);
    void deleteGame();
    void undoDelete();
    void exportCsv();
    void chooseBackup();
    void importGames();
    void openFolderDialog();
    void showStatus(const QString& text);
    // While work on the record runs in the background, the window changes nothing in it: its
    // buttons and notes that would are off until the work ends.
    void beginRecordWork();
    void endRecordWork(std::exception_ptr failure);

    Game& game_;
    FormServices services_;
    platform::ErrorReport errors_;
    DecksTable decks_;
    DeckRateChart* chart_;
    QComboBox* period_;
    QDateEdit* sinceDate_;
    QTabWidget* tabs_;
    VersionsTable versions_;
    VersionsCompared* compared_;
    VersionsCounting* counting_;
    CardsTable cards_;
    GamesTable games_;
    MatchupsTab* matchups_;
    QPushButton* deleteButton_;
    QAction* deleteCommand_;
    QAction* noteCommand_;
    QPushButton* undoButton_;
    // The buttons that change the record as a whole.
    QList<QPushButton*> recordButtons_;
    // The jobs on the record this window started that have not ended yet.
    int recordWork_ = 0;
    QLabel* status_;
    // What the tables show, read at one moment.
    record::RecordView shown_;
    // The readings asked for, and the last one shown or reported: an older one arriving after a
    // newer was asked for is dropped.
    std::uint64_t asked_ = 0;
    std::uint64_t answered_ = 0;
    // Games deleted while the window is open, the last one last.
    std::vector<record::PlayedGame> deleted_;
    // While the tables are being filled, no change is the player's.
    bool filling_ = false;
};

} // namespace zorvel
