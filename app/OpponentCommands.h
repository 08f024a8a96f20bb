#pragma once

#include "app/OpponentEditor.h"
#include "game/Game.h"
#include "platform/ErrorReport.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace zorvel {

// The opponent's part of the lists' menu: Opponent... (Ctrl+Alt+O) opens the editor of the
// opponent's deck kind over the information line; Who went first says I did (Ctrl+Alt+F), My
// opponent (Ctrl+Alt+S) or Not said, checked as the game in play has it. Both are offered while a
// deck is in play.
class OpponentCommands : public QObject {
    Q_OBJECT
public:
    // What the lists do for the commands.
    struct Lists {
        // A change of the game shown, also where a failure interrupts it, as the lists do; on its
        // way in, it keeps what the editor typed (keepTyped).
        std::function<void(const std::function<void()>&)> changeAndShow;
        // A line for the information line, in place of a row's; cut with an ellipsis where
        // it is too long (a long name ends it).
        std::function<void(const QString&)> showLine;
        // The keys back to the view shown.
        std::function<void()> focusView;
        // The window open, where it is collapsed, for the editor to show.
        std::function<void()> showWindow;
    };

    // The items go into `listsMenu`, their keys and the editor into `window`.
    OpponentCommands(Game& game, platform::ErrorReport& errors, Lists lists, QMenu* listsMenu,
                     QWidget* window);

    // What the commands offer and check, after any change of the game.
    void showChange();
    // What the editor typed and not yet kept becomes the game's, before a command changes the
    // game; the editor closes.
    void keepTyped();
    // The editor closes, what it typed left: a new deck's game is not the one it was typed for.
    void closeEditor();

private:
    void openEditor();
    void setWentFirst(WentFirst wentFirst);

    Game& game_;
    platform::ErrorReport& errors_;
    Lists lists_;
    QWidget* window_;
    QAction* PopUpOpponent = nullptr;
    // In the order of WentFirst: not said, I did, my opponent.
    std::array<QAction*, 3> PopUpWentFirst{};
    // Made when first opened.
    OpponentEditor* editor_ = nullptr;
};

} // namespace zorvel
