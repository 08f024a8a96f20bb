#include "app/CardLists.h"

#include "app/RecordWorkDialog.h"
#include "app/WindowLayout.h"
#include "base/Errors.h"
#include "deck/DeckLoad.h"
#include "game/OpponentKinds.h"
#include "platform/MouseMoveRouter.h"
#include "platform/PlainToolTip.h"
#include "platform/Windows1252.h"

#include <QActionGroup>

#include <exception>
#include <memory>
#include <tuple>

namespace zorvel {

CardLists::CardLists(Game& game, FormServices services, platform::ErrorReport& errors,
                     QWidget* form)
    : QObject(form), game_(game), services_(services), errors_(errors), form_(form) {
    createControls(form);
    connectControls();
    // Made in a game under way (one restored at start), the commands and the line follow it.
    showChange();
}

void CardLists::createControls(QWidget* form) {
    DeckList = layout::placed(new platform::RowListBox("DeckList", game_.sharedList(GameList::Deck),
                                                       layout::DeckListColour, form),
                              layout::DeckList);
    DeckList->setToolTip("Double Click on a card name to indicate it was drawn");
    DeckList->setAccessibleName("Cards in deck");
    AuditList =
        layout::placed(new platform::RowListBox("AuditList", game_.sharedList(GameList::Drawn),
                                                layout::AuditListColour, form),
                       layout::AuditList);
    AuditList->setToolTip("Double Click on a card name to return it to the hand");
    AuditList->setAccessibleName("Drawn cards");
    AuditList->hide();

    // A read-only line of plain text that wraps at words, of which only the first line shows.
    // A label rather than an editor: an editor lays its text out as it is made, which would
    // load every font before the small window needs one.
    CardDescript =
        layout::placed(new platform::InformationLine("CardDescript", form), layout::CardDescript);
    CardDescript->setWordWrap(true);
    CardDescript->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CardDescript->setMargin(1);
    CardDescript->setFocusPolicy(Qt::StrongFocus);
    CardDescript->setCursor(Qt::ArrowCursor);
    CardDescript->setAutoFillBackground(true);
    QPalette descriptColours = CardDescript->palette();
    descriptColours.setColor(QPalette::Window, layout::DeckListColour);
    CardDescript->setPalette(descriptColours);
    CardDescript->setAccessibleName(QString());

    DeckNameLabel = layout::placed(new QLabel(form), layout::DeckNameLabel);
    DeckNameLabel->setObjectName("DeckNameLabel");
    DeckNameLabel->setTextFormat(Qt::PlainText);
    DeckNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DeckNameLabel->setWordWrap(true);
    QPalette nameColours = DeckNameLabel->palette();
    nameColours.setColor(QPalette::WindowText, layout::OptionLabelColour);
    DeckNameLabel->setPalette(nameColours);

    CardListMenu = new QMenu(form);
    CardListMenu->setObjectName("CardListMenu");
    PopUpCopy = CardListMenu->addAction("Copy");
    PopUpCopy->setObjectName("PopUpCopy");
    PopUpCopy->setEnabled(false);
    PopUpUndo = addMenuAction("Undo", "PopUpUndo", {QKeySequence(QKeySequence::Undo)});
    PopUpRedo = addMenuAction(
        "Redo", "PopUpRedo",
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Ctrl+V anywhere on the window, also where the menu is closed.
    PopUpPaste =
        addMenuAction("Paste deck list", "PopUpPaste", {QKeySequence(QKeySequence::Paste)});
    CardListMenu->addSeparator();
    PopUpGameWon = addMenuAction("Game won", "PopUpGameWon", {Qt::CTRL | Qt::ALT | Qt::Key_W});
    PopUpGameLost = addMenuAction("Game lost", "PopUpGameLost", {Qt::CTRL | Qt::ALT | Qt::Key_L});
    createOpponentCommands();
    for (QAction* action : {PopUpUndo, PopUpRedo, PopUpGameWon, PopUpGameLost, PopUpOpponent})
        action->setEnabled(false);
    PopUpGlance = addMenuAction("Deck at a glance", "PopUpGlance", {Qt::CTRL | Qt::Key_G});
    createGroupsMenu();
    PopUpGames = addMenuAction("Games", "PopUpGames", {Qt::CTRL | Qt::Key_H});
}

// Ctrl+1 to Ctrl+4 choose the group that Ctrl with a click or Ctrl+Space marks into; Alt+0 to
// Alt+3 set its need, Alt+L, Alt+E and Alt+M its condition (at least, exactly, at most), Alt+T
// and Shift+Alt+T its deadline a turn later or earlier. The group items carry the groups' names,
// and follow them; the need items say the condition.
void CardLists::createGroupsMenu() {
    GroupsMenu = CardListMenu->addMenu("Groups");
    GroupsMenu->setObjectName("GroupsMenu");
    // Ctrl with a click or Ctrl+Space does the same in the deck list.
    PopUpMarkRow = addMenuAction(GroupsMenu, "Put card into current group", "PopUpMarkRow", {});
    GroupsMenu->addSeparator();
    auto* current = new QActionGroup(GroupsMenu);
    for (int number = 1; number <= CardGroups::Count; ++number) {
        QAction* action =
            addMenuAction(GroupsMenu, CardGroups::defaultName(number).c_str(),
                          ("PopUpGroup" + std::to_string(number)).c_str(),
                          {QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_0 + number))});
        action->setCheckable(true);
        current->addAction(action);
        PopUpGroups[std::size_t(number - 1)] = action;
    }
    GroupsMenu->addSeparator();
    auto* conditions = new QActionGroup(GroupsMenu);
    // In the order of Condition.
    const std::array<std::pair<const char*, Qt::Key>, 3> conditionItems = {
        std::pair{"At least", Qt::Key_L}, std::pair{"Exactly", Qt::Key_E},
        std::pair{"At most", Qt::Key_M}};
    for (std::size_t each = 0; each < conditionItems.size(); ++each) {
        const auto [text, key] = conditionItems[each];
        QAction* action =
            addMenuAction(GroupsMenu, text, ("PopUpCondition" + std::to_string(each)).c_str(),
                          {QKeyCombination(Qt::AltModifier, key)});
        action->setCheckable(true);
        conditions->addAction(action);
        PopUpConditions[each] = action;
    }
    auto* needs = new QActionGroup(GroupsMenu);
    for (int need = 0; need <= CardGroups::MaxNeed; ++need) {
        QAction* action =
            addMenuAction(GroupsMenu, ("Needs at least " + std::to_string(need)).c_str(),
                          ("PopUpNeed" + std::to_string(need)).c_str(),
                          {QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_0 + need))});
        action->setCheckable(true);
        needs->addAction(action);
        PopUpNeeds[std::size_t(need)] = action;
    }
    PopUpLaterDeadline = addMenuAction(GroupsMenu, "Deadline a turn later", "PopUpLaterDeadline",
                                       {QKeyCombination(Qt::AltModifier, Qt::Key_T)});
    PopUpEarlierDeadline =
        addMenuAction(GroupsMenu, "Deadline a turn earlier", "PopUpEarlierDeadline",
                      {QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_T)});
    GroupsMenu->addSeparator();
    PopUpRenameGroup =
        addMenuAction(GroupsMenu, "Rename group...", "PopUpRenameGroup", {Qt::Key_F2});
    PopUpGroupChart =
        addMenuAction(GroupsMenu, "Chance by turn", "PopUpGroupChart", {Qt::CTRL | Qt::Key_J});
}

// Ctrl+Alt+O names the opponent's deck; Ctrl+Alt+F says the player went first, Ctrl+Alt+S
// second. The items of who went first show the game's.
void CardLists::createOpponentCommands() {
    PopUpOpponent = addMenuAction("Opponent...", "PopUpOpponent", {Qt::CTRL | Qt::ALT | Qt::Key_O});
    WentFirstMenu = CardListMenu->addMenu("Who went first");
    WentFirstMenu->setObjectName("WentFirstMenu");
    auto* sides = new QActionGroup(WentFirstMenu);
    const std::array<std::tuple<WentFirst, const char*, const char*, QList<QKeySequence>>, 3>
        items = {std::tuple{WentFirst::Player, "I did", "PopUpIWentFirst",
                            QList<QKeySequence>{Qt::CTRL | Qt::ALT | Qt::Key_F}},
                 std::tuple{WentFirst::Opponent, "My opponent", "PopUpOpponentWentFirst",
                            QList<QKeySequence>{Qt::CTRL | Qt::ALT | Qt::Key_S}},
                 std::tuple{WentFirst::NotSaid, "Not said", "PopUpWentFirstNotSaid",
                            QList<QKeySequence>{}}};
    for (const auto& [side, text, objectName, keys] : items) {
        QAction* action = addMenuAction(WentFirstMenu, text, objectName, keys);
        action->setCheckable(true);
        action->setEnabled(false);
        sides->addAction(action);
        PopUpWentFirst[std::size_t(side)] = action;
    }
}

QAction* CardLists::addMenuAction(const char* text, const char* objectName,
                                  const QList<QKeySequence>& keys) {
    return addMenuAction(CardListMenu, text, objectName, keys);
}

// An item of the lists' menu whose keys work anywhere on the window, the menu closed or open.
QAction* CardLists::addMenuAction(QMenu* menu, const char* text, const char* objectName,
                                  const QList<QKeySequence>& keys) {
    QAction* action = menu->addAction(text);
    action->setObjectName(objectName);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    form_->addAction(action);
    return action;
}

void CardLists::connectControls() {
    auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this,
                [this, handler](auto&&... arguments) { guarded([&] { handler(arguments...); }); });
    };
    for (platform::RowListBox* list : {DeckList, AuditList}) {
        on(list, &platform::RowListBox::contextMenuWanted,
           [this](QPoint globalPoint) { CardListMenu->exec(globalPoint); });
        on(list, &platform::RowListBox::keyboardSelected,
           [this, list](int row) { keySelect(list, row); });
    }
    on(PopUpPaste, &QAction::triggered, [this](bool) { paste(); });
    on(PopUpUndo, &QAction::triggered, [this](bool) { undoOrRedo(true); });
    on(PopUpRedo, &QAction::triggered, [this](bool) { undoOrRedo(false); });
    on(PopUpGameWon, &QAction::triggered, [this](bool) { recordResult(true); });
    on(PopUpGameLost, &QAction::triggered, [this](bool) { recordResult(false); });
    on(PopUpGames, &QAction::triggered, [this](bool) { openGamesWindow(); });
    on(PopUpOpponent, &QAction::triggered, [this](bool) { openOpponentEditor(); });
    for (const auto side : {WentFirst::NotSaid, WentFirst::Player, WentFirst::Opponent})
        on(PopUpWentFirst[std::size_t(side)], &QAction::triggered,
           [this, side](bool) { setWentFirst(side); });
    on(PopUpGlance, &QAction::triggered, [this](bool) { showGlance(!glanceShown()); });
    DeckList->setRowHint([this](int row) { return platform::fromAnsi(game_.oddsText(row)); });
    DeckList->setEmptyAreaHint([this] { return platform::fromAnsi(game_.groupOddsText()); });
    DeckList->setRowMark([this](int row) -> std::optional<platform::RowListBox::RowMark> {
        const int group = game_.groupOfRow(row);
        if (group == 0)
            return std::nullopt;
        return platform::RowListBox::RowMark{layout::GroupColours[std::size_t(group - 1)],
                                             platform::fromAnsi(game_.groups().group(group).name),
                                             group};
    });
    on(DeckList, &platform::RowListBox::markToggled, [this](int row) { toggleMark(row); });
    for (int number = 1; number <= CardGroups::Count; ++number)
        on(PopUpGroups[std::size_t(number - 1)], &QAction::triggered,
           [this, number](bool) { chooseGroup(number); });
    for (int need = 0; need <= CardGroups::MaxNeed; ++need)
        on(PopUpNeeds[std::size_t(need)], &QAction::triggered,
           [this, need](bool) { setGroupNeed(need); });
    for (const auto condition : {Condition::AtLeast, Condition::Exactly, Condition::AtMost})
        on(PopUpConditions[std::size_t(condition)], &QAction::triggered,
           [this, condition](bool) { setGroupCondition(condition); });
    on(PopUpLaterDeadline, &QAction::triggered, [this](bool) { stepGroupDeadline(1); });
    on(PopUpEarlierDeadline, &QAction::triggered, [this](bool) { stepGroupDeadline(-1); });
    on(PopUpRenameGroup, &QAction::triggered, [this](bool) { renameGroup(); });
    on(PopUpMarkRow, &QAction::triggered, [this](bool) { markSelectedRow(); });
    connect(GroupsMenu, &QMenu::aboutToShow, this, [this] {
        PopUpMarkRow->setEnabled(game_.deck().ShowingDeck && game_.deck().DeckList.selected() >= 0);
    });
    on(PopUpGroupChart, &QAction::triggered, [this](bool) { openGroupChart(); });
    showGroupsChange();
}

GameList CardLists::listOf(const platform::RowListBox* list) const {
    return list == DeckList ? GameList::Deck : GameList::Drawn;
}

void CardLists::DeckListDblClick() {
    game_.draw();
    showChange();
}

void CardLists::AuditListDblClick() {
    game_.returnCard();
    showChange();
}

void CardLists::DeckListMouseMove(int x, int y) {
    pointerPlace_ = PointerPlace::DeckList;
    deckListPointer_ = QPoint(x, y);
    const int row = DeckList->rowAt({x, y}, HitTest::ExistingRows);
    if (row != rowShown_)
        showCardInformation(row);
}

void CardLists::DeckListMouseUp(platform::RowListBox* list, int x, int y) {
    game_.select(listOf(list), list->rowAt({x, y}, HitTest::OnePastLast));
    PopUpCopy->setEnabled(game_.deck().CopyEnabled);
}

void CardLists::PopUpCopyClick() {
    services_.clipboard.setText(game_.copyText());
}

void CardLists::ShowCardsLeft() {
    rowShown_ = NoRowShown;
    CardDescript->setLine(platform::fromAnsi(game_.cardsLeftLine()));
}

void CardLists::keySelect(platform::RowListBox* list, int row) {
    game_.select(listOf(list), row);
    PopUpCopy->setEnabled(game_.deck().CopyEnabled);
    if (list == DeckList) {
        pointerPlace_ = PointerPlace::DeckListKeyboard;
        showCardInformation(row);
        DeckList->showRowHint(row);
    } else {
        pointerPlace_ = PointerPlace::Elsewhere;
        ShowCardsLeft();
    }
}

void CardLists::pointerElsewhere() {
    pointerPlace_ = PointerPlace::Elsewhere;
    ShowCardsLeft();
}

void CardLists::pointerLeft() {
    pointerPlace_ = PointerPlace::Outside;
}

void CardLists::switchView() {
    // From the glance, the view key goes back to the deck list.
    if (glanceShown()) {
        showGlance(false);
        return;
    }
    game_.switchView();
    DeckList->setVisible(game_.deck().ShowingDeck);
    AuditList->setVisible(!game_.deck().ShowingDeck);
    emit viewChanged();
    refreshInformationLine();
}

void CardLists::showDeckList() {
    if (glanceView_)
        glanceView_->hide();
    AuditList->hide();
    DeckList->show();
    game_.showDeckList();
    emit viewChanged();
}

void CardLists::finishLoad(const std::optional<std::string>& failure) {
    if (failure) {
        services_.messages.showMessage(InvalidDeckFileMessage, *failure);
        return;
    }
    // A new deck's game: what was typed for the one before is not its opponent.
    closeOpponentEditor();
    ShowCardsLeft();
    showChange();
}

void CardLists::showChange() {
    showDeckName();
    showGlanceChange();
    PopUpUndo->setEnabled(game_.canUndo());
    PopUpRedo->setEnabled(game_.canRedo());
    PopUpGameWon->setEnabled(game_.canRecordResult());
    PopUpGameLost->setEnabled(game_.canRecordResult());
    showGroupsChange();
    showOpponentChange();
    refreshInformationLine();
}

// A long name is cut to the label; its tooltip and assistive technology have it whole.
void CardLists::showDeckName() {
    const QString name = QString::fromStdString(game_.deckName());
    const QFontMetrics metrics = DeckNameLabel->fontMetrics();
    const QRect room = DeckNameLabel->contentsRect();
    // On two lines where it fits them, else on one, cut.
    DeckNameLabel->setText(metrics.boundingRect(room, Qt::TextWordWrap, name).height() <=
                                   room.height()
                               ? name
                               : metrics.elidedText(name, Qt::ElideRight, room.width()));
    DeckNameLabel->setToolTip(name.isEmpty() ? QString() : platform::plainToolTip(name));
    DeckNameLabel->setAccessibleName(name.isEmpty() ? tr("No deck loaded") : tr("Deck: ") + name);
    // Heard too as the list takes the focus.
    DeckList->setAccessibleDescription(DeckNameLabel->accessibleName());
}

// A change may be made before a failure is raised (the record cannot follow an undo, the
// auto-draw fails after a reset): what changed is shown before the failure is reported.
void CardLists::changeAndShow(const std::function<void()>& change) {
    try {
        // A name typed and not yet kept is the game's before the command changes the game.
        keepTypedOpponent();
        change();
    } catch (...) {
        showChange();
        showRecordChange();
        throw;
    }
    showChange();
    showRecordChange();
}

// The Games window follows the results given, and those undo and redo take back or bring back.
void CardLists::showRecordChange() {
    if (gamesWindow_)
        gamesWindow_->refresh();
}

void CardLists::showOptionsChange() {
    showGlanceChange();
    refreshInformationLine();
}

void CardLists::paste() {
    finishLoad(game_.pasteDeckList(services_.clipboard.textAsUtf8()));
}

void CardLists::recordResult(bool won) {
    if (!game_.canRecordResult())
        return;
    ResultLine confirmation;
    changeAndShow([this, won, &confirmation] { confirmation = game_.recordResult(won); });
    showResultLine(confirmation);
    if (const auto notice = game_.takeRecordNotice())
        errors_.report(ZorvelError(*notice));
}

// A result taken back or brought back with its step says so, as recording it did.
void CardLists::undoOrRedo(bool undo) {
    std::optional<ResultLine> line;
    changeAndShow([this, undo, &line] { line = undo ? game_.undo() : game_.redo(); });
    if (line)
        showResultLine(*line);
}

void CardLists::showResultLine(const ResultLine& line) {
    QStringList wordings;
    for (const std::string& wording : line.wordings)
        wordings << QString::fromStdString(wording);
    rowShown_ = NoRowShown;
    CardDescript->setLine(wordings);
}

void CardLists::openOpponentEditor() {
    if (!game_.canRecordResult())
        return;
    if (!opponentEditor_) {
        opponentEditor_ = layout::placed(new OpponentEditor(form_), layout::OpponentEditor);
        // The way into any change keeps what was typed.
        connect(opponentEditor_, &OpponentEditor::kept, this, [this] {
            guarded([this] {
                changeAndShow([] {});
                showOpponent();
            });
        });
        connect(opponentEditor_, &OpponentEditor::left, this, [this] { closeOpponentEditor(); });
    }
    emit expansionWanted();
    // Already open: what was typed stays, and takes the keys again where they left it.
    if (opponentEditor_->isVisible()) {
        opponentEditor_->setFocus(Qt::OtherFocusReason);
        return;
    }
    opponentEditor_->open(game_.opponent());
    auto kinds = std::make_shared<std::vector<std::string>>();
    workOnRecord(
        game_, opponentEditor_, nullptr,
        [kinds](record::GameRecord& record) { *kinds = opponentKinds(record); },
        [editor = opponentEditor_, kinds](std::exception_ptr failure) {
            // Without them the editor still takes a name; the record says what fails at its
            // next use.
            if (!failure)
                editor->setKinds(*kinds);
        });
}

void CardLists::keepTypedOpponent() {
    if (!opponentEditor_ || !opponentEditor_->isVisible())
        return;
    const std::string typed = opponentEditor_->typed();
    closeOpponentEditor();
    game_.setOpponent(typed);
}

// The keys go back to the list shown.
void CardLists::closeOpponentEditor() {
    if (!opponentEditor_ || !opponentEditor_->isVisible())
        return;
    const bool hadKeys = opponentEditor_->hasFocus();
    opponentEditor_->hide();
    if (hadKeys) {
        if (glanceShown())
            glanceView_->setFocus();
        else
            (game_.deck().ShowingDeck ? DeckList : AuditList)->setFocus();
    }
}

void CardLists::setWentFirst(WentFirst wentFirst) {
    if (!game_.canRecordResult())
        return;
    changeAndShow([this, wentFirst] { game_.setWentFirst(wentFirst); });
    rowShown_ = NoRowShown;
    const QString words[] = {tr("not said"), tr("I did"), tr("my opponent")};
    CardDescript->setLine(tr("Who went first: ") + words[std::size_t(game_.wentFirst())]);
}

// The name kept, or who went first, shows and is heard at once, as a group chosen is.
void CardLists::showOpponent() {
    rowShown_ = NoRowShown;
    const std::string& name = game_.opponent();
    CardDescript->setLine(
        tr("Opponent: ") + (name.empty() ? tr("not said") : platform::fromAnsi(name)), QString());
}

void CardLists::showOpponentChange() {
    const bool inPlay = game_.canRecordResult();
    PopUpOpponent->setEnabled(inPlay);
    for (std::size_t side = 0; side < PopUpWentFirst.size(); ++side) {
        PopUpWentFirst[side]->setEnabled(inPlay);
        PopUpWentFirst[side]->setChecked(side == std::size_t(game_.wentFirst()));
    }
    if (!inPlay)
        closeOpponentEditor();
}

void CardLists::openGamesWindow() {
    if (!gamesWindow_) {
        gamesWindow_ = new GamesWindow(game_, services_, form_);
        gamesWindow_->openRecord();
        if (const auto notice = game_.takeRecordNotice())
            errors_.report(ZorvelError(*notice));
    }
    gamesWindow_->show();
    gamesWindow_->raise();
    gamesWindow_->activateWindow();
}

void CardLists::closeGamesWindow() {
    if (gamesWindow_)
        gamesWindow_->close();
}

void CardLists::toggleMark(int row) {
    // The mark shows whether or not the record could keep it.
    try {
        game_.toggleMark(row);
    } catch (...) {
        DeckList->markChanged(row);
        showChange();
        throw;
    }
    DeckList->markChanged(row);
    showChange();
}

void CardLists::showGroupsChange() {
    const CardGroups& groups = game_.groups();
    for (int number = 1; number <= CardGroups::Count; ++number) {
        QAction* action = PopUpGroups[std::size_t(number - 1)];
        // An ampersand of the player's is shown, not taken for a key.
        action->setText(platform::fromAnsi(groups.group(number).name).replace("&", "&&"));
        action->setChecked(number == game_.currentGroup());
    }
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
    const int later = group.deadline == CardGroups::MaxDeadline ? 0 : group.deadline + 1;
    const int earlier = group.deadline == 0 ? CardGroups::MaxDeadline : group.deadline - 1;
    PopUpLaterDeadline->setText("Later deadline: " + deadlineText(later) + now);
    PopUpEarlierDeadline->setText("Earlier deadline: " + deadlineText(earlier) + now);
    DeckList->viewport()->update();
    if (chartWindow_)
        chartWindow_->showGroups(game_.groupChart());
}

void CardLists::chooseGroup(int number) {
    game_.chooseGroup(number);
    showChange();
    showCurrentGroup();
}

void CardLists::setGroupNeed(int need) {
    changeAndShow([this, need] { game_.setGroupNeed(game_.currentGroup(), need); });
    showCurrentGroup();
}

void CardLists::setGroupCondition(Condition condition) {
    changeAndShow([this, condition] { game_.setGroupCondition(game_.currentGroup(), condition); });
    showCurrentGroup();
}

void CardLists::stepGroupDeadline(int step) {
    const int turns = CardGroups::MaxDeadline + 1;
    const int deadline =
        (game_.groups().group(game_.currentGroup()).deadline + step + turns) % turns;
    changeAndShow([this, deadline] { game_.setGroupDeadline(game_.currentGroup(), deadline); });
    showCurrentGroup();
}

// A group chosen or its need, condition or deadline set from the keyboard shows, and is heard,
// at once: "Current group: Expensive, at most 1 by turn 3".
void CardLists::showCurrentGroup() {
    const int number = game_.currentGroup();
    rowShown_ = NoRowShown;
    CardDescript->setLine(platform::fromAnsi("Current group: " + game_.groups().group(number).name +
                                             ", " + game_.groups().planText(number)));
}

void CardLists::markSelectedRow() {
    const int row = game_.deck().DeckList.selected();
    if (game_.deck().ShowingDeck && row >= 0)
        toggleMark(row);
}

void CardLists::renameGroup() {
    const int number = game_.currentGroup();
    const std::string current = platform::fromAnsi(game_.groups().group(number).name).toStdString();
    // A deck handed over while the question is open is not the deck the name was asked for.
    const std::string deckName = game_.deck().DeckName;
    const int deckRows = game_.deck().FullDeck.count();
    const auto name = services_.textInput.askLine(
        "Name of " + CardGroups::defaultName(number) + ":", current, CardGroups::MaxNameLength);
    if (!name || game_.deck().DeckName != deckName || game_.deck().FullDeck.count() != deckRows)
        return;
    changeAndShow([this, number, &name] {
        game_.renameGroup(number, platform::toAnsi(QString::fromStdString(*name)));
    });
}

void CardLists::openGroupChart() {
    if (!chartWindow_)
        chartWindow_ = new GroupChartWindow(form_);
    chartWindow_->showGroups(game_.groupChart());
    chartWindow_->show();
    chartWindow_->raise();
    chartWindow_->activateWindow();
}

bool CardLists::glanceShown() const {
    return glanceView_ && glanceView_->isVisible();
}

// The glance takes the lists' place; leaving it shows the deck list, as expanding does.
void CardLists::showGlance(bool shown) {
    if (shown && !glanceView_) {
        glanceView_ =
            layout::placed(new DeckGlanceView(layout::DeckListColour, layout::GroupColours, form_),
                           layout::DeckList);
        auto* router = new platform::MouseMoveRouter(
            [this](QWidget*, QPoint point) {
                pointerPlace_ = PointerPlace::Glance;
                glancePointer_ = point;
                guarded([&] { showGlanceLine(glanceView_->rowAt(point.y())); });
            },
            glanceView_);
        router->route(glanceView_->viewport());
        connect(glanceView_, &QTableWidget::currentCellChanged, this, [this](int row) {
            if (glanceView_->hasFocus()) {
                pointerPlace_ = PointerPlace::GlanceKeyboard;
                guarded([&] { showGlanceLine(row); });
                // The row's tip, as the deck list gives its row's odds to the keyboard.
                glanceView_->showRowTip(row);
            }
        });
    }
    if (shown) {
        DeckList->hide();
        AuditList->hide();
        glanceView_->show();
        showGlanceChange();
        glanceView_->setFocus();
        emit viewChanged();
        refreshInformationLine();
        return;
    }
    showDeckList();
    DeckList->setFocus();
    refreshInformationLine();
}

void CardLists::showGlanceChange() {
    if (glanceShown())
        glanceView_->showGlance(game_.glance(), game_.deck().CardsLeft, game_.options().oddsTurns);
}

void CardLists::refreshInformationLine() {
    switch (pointerPlace_) {
    case PointerPlace::DeckList:
        if (DeckList->isVisible()) {
            showCardInformation(DeckList->rowAt(deckListPointer_, HitTest::ExistingRows));
            return;
        }
        break;
    case PointerPlace::DeckListKeyboard:
        if (DeckList->isVisible()) {
            showCardInformation(game_.deck().DeckList.selected());
            return;
        }
        break;
    case PointerPlace::Glance:
        if (glanceShown()) {
            showGlanceLine(glanceView_->rowAt(glancePointer_.y()));
            return;
        }
        break;
    case PointerPlace::GlanceKeyboard:
        if (glanceShown()) {
            showGlanceLine(glanceView_->currentRow());
            return;
        }
        break;
    case PointerPlace::Outside:
    case PointerPlace::Elsewhere:
        break;
    }
    ShowCardsLeft();
}

void CardLists::showCardInformation(int row) {
    rowShown_ = row;
    if (const auto group = game_.groupLine(row)) {
        CardDescript->setLine(platform::fromAnsi(group->name), platform::fromAnsi(group->figures),
                              platform::fromAnsi(group->spoken));
        return;
    }
    if (const auto line = game_.informationLine(row))
        CardDescript->setLine(platform::fromAnsi(*line));
}

void CardLists::showGlanceLine(int row) {
    const DeckGlanceView::NamedLine line = glanceView_->lineAt(row);
    if (line.name.isEmpty()) {
        ShowCardsLeft();
        return;
    }
    rowShown_ = NoRowShown;
    CardDescript->setLine(line.name, line.figures);
}

} // namespace zorvel
