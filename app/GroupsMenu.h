#pragma once

#include "app/GroupChartWindow.h"
#include "game/Game.h"
#include "platform/ErrorReport.h"
#include "services/Services.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace zorvel {

// The Groups part of the lists' menu: the group marks go into, its need, condition and deadline,
// its name, a mark for the deck list's selected row, and the groups' chart, which it opens and
// keeps up to date. Ctrl+1 to Ctrl+4 choose the group that Ctrl with a click or Ctrl+Space marks
// into; Alt+0 to Alt+3 set its need, Alt+L, Alt+E and Alt+M its condition (at least, exactly, at
// most), Alt+T and Shift+Alt+T its deadline a turn later or earlier. The group items carry the
// groups' names, and follow them; the need items say the condition.
class GroupsMenu : public QObject {
    Q_OBJECT
public:
    // What the lists do for the menu's commands.
    struct Lists {
        // A change of the game shown, also where a failure interrupts it, as the lists do.
        std::function<void(const std::function<void()>&)> changeAndShow;
        // After a change that the record does not follow.
        std::function<void()> showChange;
        // A deck list row's card into the current group, or out of it.
        std::function<void(int row)> toggleMark;
        // A line for the information line, in place of a row's.
        std::function<void(const QString&)> showLine;
    };

    // The menu goes into `listsMenu`, its keys into `window`.
    GroupsMenu(Game& game, services::TextInput& textInput, platform::ErrorReport& errors,
               Lists lists, QMenu* listsMenu, QWidget* window);

    // What the menu offers, and the chart, after any change of the groups or of the deck.
    void showChange();

private:
    void connectItems();
    void chooseGroup(int number);
    void setGroupNeed(int need);
    void setGroupCondition(Condition condition);
    // By `step` turns later (earlier where negative), from none through 1 to the last and round.
    void stepGroupDeadline(int step);
    void renameGroup();
    void openGroupChart();
    void showCurrentGroup();
    // The menu's way to mark: the deck list's selected row.
    void markSelectedRow();

    Game& game_;
    services::TextInput& textInput_;
    platform::ErrorReport& errors_;
    Lists lists_;
    QWidget* window_;
    QMenu* menu_ = nullptr;
    // Each chooses the group marks go into; each sets the current group's need (0 to MaxNeed),
    // its condition, or its deadline.
    std::array<QAction*, CardGroups::Count> PopUpGroups{};
    std::array<QAction*, CardGroups::MaxNeed + 1> PopUpNeeds{};
    std::array<QAction*, 3> PopUpConditions{};
    QAction* PopUpLaterDeadline = nullptr;
    QAction* PopUpEarlierDeadline = nullptr;
    QAction* PopUpRenameGroup = nullptr;
    QAction* PopUpMarkRow = nullptr;
    QAction* PopUpGroupChart = nullptr;
    // Made when first asked for, gone when closed.
    QPointer<GroupChartWindow> chartWindow_;
};

} // namespace zorvel
