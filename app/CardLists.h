#pragma once

#include "app/DeckGlanceView.h"
#include "app/FormServices.h"
#include "app/GamesWindow.h"
#include "app/GroupsMenu.h"
#include "app/OpponentCommands.h"
#include "game/Game.h"
#include "platform/ErrorReport.h"
#include "platform/InformationLine.h"
#include "platform/RowListBox.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

namespace zorvel {

// The tracker's list area: the deck list, the drawn list and the deck at a glance as three
// views of one place; the lists' pop-up menu and every command in it; the player's groups of
// cards; what the information line says for the pointer or the keyboard's row, and the odds
// beside it. The Games window and the groups' chart are opened from here. A new view or menu
// command is added here and in the game.
class CardLists : public QObject {
    Q_OBJECT
public:
    // The controls are made in `form`, at the places of the window's layout.
    CardLists(Game& game, FormServices services, platform::ErrorReport& errors, QWidget* form);

    // The controls, named as in the window's layout.
    platform::RowListBox* DeckList = nullptr;
    platform::RowListBox* AuditList = nullptr;
    platform::InformationLine* CardDescript = nullptr;
    // The deck in play's name, beside the buttons above the lists.
    QLabel* DeckNameLabel = nullptr;
    QMenu* CardListMenu = nullptr;
    QAction* PopUpCopy = nullptr;

    // What the window's handlers of the lists hand over.
    void DeckListDblClick();
    void AuditListDblClick();
    void DeckListMouseMove(int x, int y);
    void DeckListMouseUp(platform::RowListBox* list, int x, int y);
    void PopUpCopyClick();
    void ShowCardsLeft();
    // The view key: the deck list and the drawn list in turn; from the glance, the deck list.
    void switchView();
    // An opened window shows the deck list.
    void showDeckList();
    // The pointer over another control of the window, or off the window.
    void pointerElsewhere();
    void pointerLeft();
    // Ends a load from any source: the new deck's cards-left line, or the load's warning under
    // `head`, which names the source.
    void finishLoad(const std::optional<std::string>& failure, const char* head);
    // A change of the game that a failure may interrupt, shown in any case: the lists, the
    // menu, the line, and the Games window where it is open.
    void changeAndShow(const std::function<void()>& change);
    // What the opponent's editor typed and not yet kept becomes the game's (at the exit).
    void keepTypedOpponent();
    // After a change of the options: the glance and the line follow.
    void showOptionsChange();
    bool glanceShown() const;
    // At exit: an open Games window keeps its place with the exit's settings.
    void closeGamesWindow();

signals:
    // The view shown changed: the view button's face and name follow.
    void viewChanged();
    // A command shows a control of the open window: a collapsed one opens.
    void expansionWanted();

private:
    void createControls(QWidget* form);
    void connectControls();
    QAction* addMenuAction(const char* text, const char* objectName,
                           const QList<QKeySequence>& keys);
    void guarded(const std::function<void()>& handler) { errors_.run(handler); }
    GameList listOf(const platform::RowListBox* list) const;
    // After every change of the lists and counters: the glance, what the menu offers, and the
    // line for where the pointer is.
    void showChange();
    void showDeckName();
    void showRecordChange();
    void keySelect(platform::RowListBox* list, int row);
    void toggleMark(int row);
    // What the groups' part of the menu offers, after any change of the groups or of the deck.
    void showGroupsChange();
    void paste();
    void recordResult(bool won);
    void undoOrRedo(bool undo);
    // As changeAndShow, without keeping what the opponent's editor typed.
    void changeLeavingTyped(const std::function<void()>& change);
    void showResultLine(const ResultLine& line);
    void openGamesWindow();
    void showGlance(bool shown);
    // The glance, where it shows, after every change of the lists, the marks or the options.
    void showGlanceChange();
    // The information line written again for the pointer where it is now, after a change of
    // the lists, the counters, the view or the options.
    void refreshInformationLine();
    // The line for a deck row chosen by the pointer or the keyboard.
    void showCardInformation(int row);
    // The line for the glance's row under the pointer or the keyboard, or the cards left.
    void showGlanceLine(int row);

    Game& game_;
    FormServices services_;
    platform::ErrorReport& errors_;
    QWidget* form_;

    QAction* PopUpPaste = nullptr;
    QAction* PopUpGameWon = nullptr;
    QAction* PopUpGameLost = nullptr;
    QAction* PopUpGames = nullptr;
    QAction* PopUpGlance = nullptr;
    QAction* PopUpUndo = nullptr;
    QAction* PopUpRedo = nullptr;
    GroupsMenu* groupsMenu_ = nullptr;
    OpponentCommands* opponentCommands_ = nullptr;
    // Made when first shown: the collapsed window never needs it.
    DeckGlanceView* glanceView_ = nullptr;
    // Made when first asked for, gone when closed.
    QPointer<GamesWindow> gamesWindow_;
    // Where the pointer was last seen, for the information line. A keyboard selection in the
    // deck list or the glance speaks for its row until the pointer moves.
    enum class PointerPlace {
        Outside,
        DeckList,
        Elsewhere,
        DeckListKeyboard,
        Glance,
        GlanceKeyboard
    };
    PointerPlace pointerPlace_ = PointerPlace::Outside;
    QPoint deckListPointer_;
    QPoint glancePointer_;
    // The deck row whose line is shown (none: another line), so a pointer moving within one
    // row looks nothing up again.
    static constexpr int NoRowShown = -2;
    int rowShown_ = NoRowShown;
};

} // namespace zorvel
