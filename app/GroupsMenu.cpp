/*
 * Builds the Groups menu and turns its items and keys into changes of the game's card groups. The
 * constructor makes the items, and connectItems ties each command to a handler run through
 * errors_. Handlers change the game by way of lists_, and those for the group, need, condition and
 * deadline then announce the result with showCurrentGroup. Nothing here remembers the current
 * group: showChange reads it from game_ and rewrites the items' texts and check marks, and the
 * chart if one is open.
 */
#include "app/GroupsMenu.h"

#include "app/MenuAction.h"
#include "platform/Windows1252.h"

#include <QActionGroup>

#include <string>
#include <utility>

namespace zorvel {

GroupsMenu::GroupsMenu(Game& game, services::TextInput& textInput, platform::ErrorReport& errors,
                       Lists lists, QMenu* listsMenu, QWidget* window)
    : QObject(window), game_(game), textInput_(textInput), errors_(errors),
      lists_(std::move(lists)), window_(window) {
    menu_ = listsMenu->addMenu("Groups");
    menu_->setObjectName("GroupsMenu");
    // Ctrl with a click or Ctrl+Space does the same in the deck list.
    PopUpMarkRow = addMenuAction(menu_, window_, "Put card into current group", "PopUpMarkRow", {});
    menu_->addSeparator();
    // An action group is exclusive by default, so checking one group's item unchecks the others.
    // The conditions and the needs get groups of their own below for the same reason.
    auto* current = new QActionGroup(menu_);
    // Groups are numbered from 1 but their array starts at 0: group 3 is kept at index 2 and gets
    // Ctrl+3. Adding the number to Key_0 gives a digit key only up to 9.
    for (int number = 1; number <= CardGroups::Count; ++number) {
        QAction* action =
            addMenuAction(menu_, window_, CardGroups::defaultName(number).c_str(),
                          ("PopUpGroup" + std::to_string(number)).c_str(),
                          {QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_0 + number))});
        action->setCheckable(true);
        current->addAction(action);
        PopUpGroups[std::size_t(number - 1)] = action;
    }
    menu_->addSeparator();
    // PopUpConditions is filled by position here and read by the value of Condition in
    // connectItems and showChange, so reordering these items alone would tie a text to the wrong
    // condition.
    auto* conditions = new QActionGroup(menu_);
    // In the order of Condition.
    const std::array<std::pair<const char*, Qt::Key>, 3> conditionItems = {
        std::pair{"At least", Qt::Key_L}, std::pair{"Exactly", Qt::Key_E},
        std::pair{"At most", Qt::Key_M}};
    for (std::size_t each = 0; each < conditionItems.size(); ++each) {
        const auto [text, key] = conditionItems[each];
        QAction* action =
            addMenuAction(menu_, window_, text, ("PopUpCondition" + std::to_string(each)).c_str(),
                          {QKeyCombination(Qt::AltModifier, key)});
        action->setCheckable(true);
        conditions->addAction(action);
        PopUpConditions[each] = action;
    }
    auto* needs = new QActionGroup(menu_);
    // Zero is a need too, so the items run from 0 to MaxNeed inclusive and a need is its own
    // index, without the shift by one of the groups. The text set here is replaced in showChange
    // once the condition is known.
    for (int need = 0; need <= CardGroups::MaxNeed; ++need) {
        QAction* action =
            addMenuAction(menu_, window_, ("Needs at least " + std::to_string(need)).c_str(),
                          ("PopUpNeed" + std::to_string(need)).c_str(),
                          {QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_0 + need))});
        action->setCheckable(true);
        needs->addAction(action);
        PopUpNeeds[std::size_t(need)] = action;
    }
    PopUpLaterDeadline =
        addMenuAction(menu_, window_, "Deadline a turn later", "PopUpLaterDeadline",
                      {QKeyCombination(Qt::AltModifier, Qt::Key_T)});
    PopUpEarlierDeadline =
        addMenuAction(menu_, window_, "Deadline a turn earlier", "PopUpEarlierDeadline",
                      {QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_T)});
    menu_->addSeparator();
    PopUpRenameGroup =
        addMenuAction(menu_, window_, "Rename group...", "PopUpRenameGroup", {Qt::Key_F2});
    PopUpGroupChart =
        addMenuAction(menu_, window_, "Chance by turn", "PopUpGroupChart", {Qt::CTRL | Qt::Key_J});
    // Comes last because it connects the items made above, which are null until then.
    connectItems();
}

void GroupsMenu::connectItems() {
    // Uses triggered, which a click or a key sends but setChecked does not, so showChange can set
    // the check marks without starting a command. The handler is copied into the connection and
    // outlives this call.
    auto on = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] { errors_.run(handler); });
    };
    for (int number = 1; number <= CardGroups::Count; ++number)
        on(PopUpGroups[std::size_t(number - 1)], [this, number] { chooseGroup(number); });
    for (int need = 0; need <= CardGroups::MaxNeed; ++need)
        on(PopUpNeeds[std::size_t(need)], [this, need] { setGroupNeed(need); });
    for (const auto condition : {Condition::AtLeast, Condition::Exactly, Condition::AtMost})
        on(PopUpConditions[std::size_t(condition)],
           [this, condition] { setGroupCondition(condition); });
    on(PopUpLaterDeadline, [this] { stepGroupDeadline(1); });
    on(PopUpEarlierDeadline, [this] { stepGroupDeadline(-1); });
    on(PopUpRenameGroup, [this] { renameGroup(); });
    on(PopUpMarkRow, [this] { markSelectedRow(); });
    // Worked out each time the menu opens, so the item goes by the row selected at that moment. It
    // has no key that could reach it while the menu is closed.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        PopUpMarkRow->setEnabled(game_.deck().ShowingDeck && game_.deck().DeckList.selected() >= 0);
    });
    on(PopUpGroupChart, [this] { openGroupChart(); });
}

// Only reads the game, so it can be called after any change, and repeated without effect. Every
// text is rebuilt from the game rather than edited, so nothing of an earlier state stays behind.
void GroupsMenu::showChange() {
    const CardGroups& groups = game_.groups();
    for (int number = 1; number <= CardGroups::Count; ++number) {
        QAction* action = PopUpGroups[std::size_t(number - 1)];
        // An ampersand of the player's is shown, not taken for a key.
        action->setText(platform::fromAnsi(groups.group(number).name).replace("&", "&&"));
        action->setChecked(number == game_.currentGroup());
    }
    // The need items take their words from the current group's condition, so choosing another
    // group can change their texts as well as the check mark.
    const CardGroups::Group& group = groups.group(game_.currentGroup());
    const std::string condition = conditionWords(group.condition);
    for (int each = 0; each <= CardGroups::MaxNeed; ++each) {
        PopUpNeeds[std::size_t(each)]->setText(
            platform::fromAnsi("Needs " + condition + " " + std::to_string(each)));
        PopUpNeeds[std::size_t(each)]->setChecked(each == group.need);
    }
    for (std::size_t each = 0; each < PopUpConditions.size(); ++each)
        PopUpConditions[each]->setChecked(each == std::size_t(group.condition));
    // What each key would set, and the deadline it would change.
    const auto deadlineText = [](int deadline) {
        return deadline == 0 ? QString("none") : "turn " + QString::number(deadline);
    };
    const QString now = " (now " + deadlineText(group.deadline) + ")";
    // The same round as in stepGroupDeadline, written out: after MaxDeadline comes 0, which is no
    // deadline, and before 0 comes MaxDeadline. From turn 3 the items read "Later deadline: turn 4
    // (now turn 3)" and "Earlier deadline: turn 2 (now turn 3)". The two methods must agree, or an
    // item would promise what its key does not do.
    const int later = group.deadline == CardGroups::MaxDeadline ? 0 : group.deadline + 1;
    const int earlier = group.deadline == 0 ? CardGroups::MaxDeadline : group.deadline - 1;
    PopUpLaterDeadline->setText("Later deadline: " + deadlineText(later) + now);
    PopUpEarlierDeadline->setText("Earlier deadline: " + deadlineText(earlier) + now);
    // The pointer turns null by itself when the chart window is destroyed, so a closed chart is
    // skipped here and made anew by openGroupChart.
    if (chartWindow_)
        chartWindow_->showGroups(game_.groupChart());
}

void GroupsMenu::chooseGroup(int number) {
    // Choosing a group only moves where marks go, so it is shown with showChange rather than
    // wrapped in changeAndShow as the changes of a group's plan are.
    game_.chooseGroup(number);
    lists_.showChange();
    showCurrentGroup();
}

void GroupsMenu::setGroupNeed(int need) {
    lists_.changeAndShow([this, need] { game_.setGroupNeed(game_.currentGroup(), need); });
    showCurrentGroup();
}

void GroupsMenu::setGroupCondition(Condition condition) {
    lists_.changeAndShow(
        [this, condition] { game_.setGroupCondition(game_.currentGroup(), condition); });
    showCurrentGroup();
}

void GroupsMenu::stepGroupDeadline(int step) {
    // The deadlines form a ring of MaxDeadline + 1 values, 0 for none included. Adding the whole
    // ring before the remainder keeps the sum from going negative: 0 with step -1 gives turns - 1,
    // which is MaxDeadline, where a plain remainder would give -1.
    const int turns = CardGroups::MaxDeadline + 1;
    const int deadline =
        (game_.groups().group(game_.currentGroup()).deadline + step + turns) % turns;
    lists_.changeAndShow(
        [this, deadline] { game_.setGroupDeadline(game_.currentGroup(), deadline); });
    showCurrentGroup();
}

// A group chosen or its need, condition or deadline set from the keyboard shows, and is heard,
// at once: "Current group: Expensive, at most 1 by turn 3".
void GroupsMenu::showCurrentGroup() {
    const int number = game_.currentGroup();
    lists_.showLine(platform::fromAnsi("Current group: " + game_.groups().group(number).name +
                                       ", " + game_.groups().planText(number)));
}

void GroupsMenu::markSelectedRow() {
    // Asked again here although the menu greys the item, because a selection of -1 or a list not
    // showing the deck has no row to mark.
    const int row = game_.deck().DeckList.selected();
    if (game_.deck().ShowingDeck && row >= 0)
        lists_.toggleMark(row);
}

void GroupsMenu::renameGroup() {
    const int number = game_.currentGroup();
    // The game keeps names in the Windows code page and the question takes UTF-8, so the name is
    // converted here and back again before it is stored.
    const std::string current = platform::fromAnsi(game_.groups().group(number).name).toStdString();
    // A deck handed over while the question is open is not the deck the name was asked for.
    const std::string deckName = game_.deck().DeckName;
    // Name and row count are copied before the question, since the game may change while it waits.
    // The group's number is held as well, so the answer goes to the group asked about even if
    // another has become current.
    const int deckRows = game_.deck().FullDeck.count();
    const auto name = textInput_.askLine("Name of " + CardGroups::defaultName(number) + ":",
                                         current, CardGroups::MaxNameLength);
    if (!name || game_.deck().DeckName != deckName || game_.deck().FullDeck.count() != deckRows)
        return;
    lists_.changeAndShow([this, number, &name] {
        game_.renameGroup(number, platform::toAnsi(QString::fromStdString(*name)));
    });
}

void GroupsMenu::openGroupChart() {
    // One chart window at most: a second request fills the open one again and brings it to the
    // front.
    if (!chartWindow_)
        chartWindow_ = new GroupChartWindow(window_);
    chartWindow_->showGroups(game_.groupChart());
    chartWindow_->show();
    chartWindow_->raise();
    chartWindow_->activateWindow();
}

} // namespace zorvel
