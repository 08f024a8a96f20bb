/*
 * Builds the tracker's list controls and their pop-up menu, and turns clicks, keys and commands
 * into calls on the game. A signal runs through guarded to its handler, the handler changes game_,
 * and showChange then reads the game back into the menu, the glance and the deck's name.
 * showChange ends by rewriting the information line, so a command with a message of its own must
 * write it afterwards. pointerPlace_ remembers what that line should speak for, and rowShown_
 * which deck row it last described. The controls must exist before connectControls and the first
 * showChange, which use them unchecked.
 */
#include "app/CardLists.h"

#include "app/MenuAction.h"
#include "app/WindowLayout.h"
#include "base/Errors.h"
#include "deck/DeckLoad.h"
#include "platform/MouseMoveRouter.h"
#include "platform/PlainToolTip.h"
#include "platform/Windows1252.h"

namespace zorvel {

// The form is the QObject parent, so Qt deletes this object with the form. The game and the error
// report are held by reference and must outlive it.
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
    // The window starts on the deck list; switchView later shows one list and hides the other.
    AuditList->hide();

    // A read-only line of plain text that wraps at words, of which only the first line shows.
    // A label rather than an editor: an editor lays its text out as it is made, which would
    // load every font before the small window needs one.
    CardDescript =
        layout::placed(new platform::InformationLine("CardDescript", form), layout::CardDescript);
    CardDescript->setWordWrap(true);
    CardDescript->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CardDescript->setMargin(1);
    // A label takes no focus by default; with this the line can be reached by Tab and by a click.
    CardDescript->setFocusPolicy(Qt::StrongFocus);
    CardDescript->setCursor(Qt::ArrowCursor);
    // Without this a child label leaves its background to its parent, and the Window colour set
    // below would not be painted.
    CardDescript->setAutoFillBackground(true);
    QPalette descriptColours = CardDescript->palette();
    descriptColours.setColor(QPalette::Window, layout::DeckListColour);
    CardDescript->setPalette(descriptColours);
    CardDescript->setAccessibleName(QString());

    DeckNameLabel = layout::placed(new QLabel(form), layout::DeckNameLabel);
    DeckNameLabel->setObjectName("DeckNameLabel");
    // A deck's name is free text: left to detect the format itself, the label could take a name
    // with tags in it for rich text.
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
    // Nothing is selected yet; DeckListMouseUp and keySelect set this again from the game after
    // each selection.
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
    // Off until showChange, at the end of the constructor, asks the game what it can undo, redo or
    // record.
    for (QAction* action : {PopUpUndo, PopUpRedo, PopUpGameWon, PopUpGameLost})
        action->setEnabled(false);
    // The opponent's commands reach this class through these four functions: run a change and show
    // it, write the information line, give the focus back to the view that shows, and ask for the
    // window to be expanded.
    opponentCommands_ = new OpponentCommands(
        game_, errors_,
        {[this](const std::function<void()>& change) { changeAndShow(change); },
         [this](const QString& line) {
             // The line no longer describes a deck row. Were the old row kept, a pointer moving
             // within that same row would find it unchanged in DeckListMouseMove and leave this
             // text standing.
             rowShown_ = NoRowShown;
             // A long name, at the line's end, is cut with an ellipsis.
             CardDescript->setLine(line, QString());
         },
         [this] {
             if (glanceShown())
                 glanceView_->setFocus();
             else
                 (game_.deck().ShowingDeck ? DeckList : AuditList)->setFocus();
         },
         [this] { emit expansionWanted(); }},
        CardListMenu, form_);
    PopUpGlance = addMenuAction("Deck at a glance", "PopUpGlance", {Qt::CTRL | Qt::Key_G});
    groupsMenu_ =
        new GroupsMenu(game_, services_.textInput, errors_,
                       {[this](const std::function<void()>& change) { changeAndShow(change); },
                        [this] { showChange(); }, [this](int row) { toggleMark(row); },
                        [this](const QString& line) {
                            rowShown_ = NoRowShown;
                            CardDescript->setLine(line);
                        }},
                       CardListMenu, form_);
    PopUpGames = addMenuAction("Games", "PopUpGames", {Qt::CTRL | Qt::Key_H});
}

QAction* CardLists::addMenuAction(const char* text, const char* objectName,
                                  const QList<QKeySequence>& keys) {
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function.
    return zorvel::addMenuAction(CardListMenu, form_, text, objectName, keys);
}

void CardLists::connectControls() {
    // Wraps a handler so that it runs inside errors_.run, since an exception must not escape into
    // Qt's signal delivery. The handler is copied into the connection because this local helper is
    // gone when the signal comes. With `this` as context, the connection ends with this object.
    auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this,
                [this, handler](auto&&... arguments) { guarded([&] { handler(arguments...); }); });
    };
    for (platform::RowListBox* list : {DeckList, AuditList}) {
        on(list, &platform::RowListBox::contextMenuWanted,
           [this](QPoint globalPoint) { CardListMenu->exec(globalPoint); });
        // The list is captured by value: the loop's variable has moved on by the time a row is
        // selected.
        on(list, &platform::RowListBox::keyboardSelected,
           [this, list](int row) { keySelect(list, row); });
    }
    on(PopUpPaste, &QAction::triggered, [this](bool) { paste(); });
    on(PopUpUndo, &QAction::triggered, [this](bool) { undoOrRedo(true); });
    on(PopUpRedo, &QAction::triggered, [this](bool) { undoOrRedo(false); });
    on(PopUpGameWon, &QAction::triggered, [this](bool) { recordResult(true); });
    on(PopUpGameLost, &QAction::triggered, [this](bool) { recordResult(false); });
    on(PopUpGames, &QAction::triggered, [this](bool) { openGamesWindow(); });
    on(PopUpGlance, &QAction::triggered, [this](bool) { showGlance(!glanceShown()); });
    // The hints and marks are functions, not stored texts, so a change of the game needs no copy
    // of them brought up to date here.
    DeckList->setRowHint([this](int row) { return platform::fromAnsi(game_.oddsText(row)); });
    DeckList->setEmptyAreaHint([this] { return platform::fromAnsi(game_.groupOddsText()); });
    DeckList->setRowMark([this](int row) -> std::optional<platform::RowListBox::RowMark> {
        // Groups count from 1 and 0 means none, so group 2 takes GroupColours[1]; without the test
        // above the index, 0 would reach before the array.
        const int group = game_.groupOfRow(row);
        if (group == 0)
            return std::nullopt;
        return platform::RowListBox::RowMark{layout::GroupColours[std::size_t(group - 1)],
                                             platform::fromAnsi(game_.groups().group(group).name),
                                             group};
    });
    on(DeckList, &platform::RowListBox::markToggled, [this](int row) { toggleMark(row); });
    showGroupsChange();
}

// Any list other than DeckList counts as the drawn list.
GameList CardLists::listOf(const platform::RowListBox* list) const {
    return list == DeckList ? GameList::Deck : GameList::Drawn;
}

void CardLists::DeckListDblClick() {
    // No row is passed on: the selection reaches the game separately, through DeckListMouseUp or
    // keySelect.
    game_.draw();
    showChange();
}

void CardLists::AuditListDblClick() {
    game_.returnCard();
    showChange();
}

void CardLists::DeckListMouseMove(int x, int y) {
    // Place and point are kept even when the row is the same, because refreshInformationLine looks
    // the row up again from them after a change.
    pointerPlace_ = PointerPlace::DeckList;
    deckListPointer_ = QPoint(x, y);
    const int row = DeckList->rowAt({x, y}, HitTest::ExistingRows);
    // With row 3 described, moves within row 3 stop here; once another text has been written,
    // rowShown_ is NoRowShown and the next move describes row 3 again.
    if (row != rowShown_)
        showCardInformation(row);
}

void CardLists::DeckListMouseUp(platform::RowListBox* list, int x, int y) {
    // The selection comes first, as CopyEnabled is read from the game after it.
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
        // From here on, refreshes follow the game's selected row and not the resting pointer,
        // until the pointer is seen again.
        pointerPlace_ = PointerPlace::DeckListKeyboard;
        showCardInformation(row);
        DeckList->showRowHint(row);
    } else {
        // A drawn card has no line of its own here, so the line falls back to the cards left.
        pointerPlace_ = PointerPlace::Elsewhere;
        ShowCardsLeft();
    }
}

void CardLists::pointerElsewhere() {
    pointerPlace_ = PointerPlace::Elsewhere;
    ShowCardsLeft();
}

void CardLists::pointerLeft() {
    // The text is left as it stands; the next refresh finds Outside and writes the cards left.
    pointerPlace_ = PointerPlace::Outside;
}

void CardLists::switchView() {
    // From the glance, the view key goes back to the deck list.
    if (glanceShown()) {
        showGlance(false);
        return;
    }
    // The game switches first and the lists' visibility is read from it. The line is refreshed
    // last because it depends on which list is visible.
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
    // The game's own view is set as well, or the next switchView would start from the wrong list.
    // The information line is left to the caller.
    game_.showDeckList();
    emit viewChanged();
}

void CardLists::finishLoad(const std::optional<std::string>& failure, const char* head) {
    // A value here is the warning's text, and none means the deck was loaded. After a failure the
    // controls are left as they are.
    if (failure) {
        services_.messages.showMessage(services::MessageKind::Warning, head, *failure);
        return;
    }
    opponentCommands_->closeEditor();
    // Written before showChange on purpose: where the row under the pointer has no line,
    // showCardInformation leaves what stands, which is then the new deck's cards left and not a
    // text about the old deck.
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
    opponentCommands_->showChange();
    // Last, so that it overwrites whatever the line said before the change; recordResult and
    // undoOrRedo therefore write their confirmations after this has run.
    refreshInformationLine();
}

// A long name is cut to the label; its tooltip and assistive technology have it whole.
void CardLists::showDeckName() {
    // For a label with room 100 wide and 30 high, a name that wraps to a height of 28 is set
    // whole, while one that needs 42 is cut to a width of 100 and so takes one line.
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
    // A name typed for the opponent and not yet kept is the game's before the change.
    opponentCommands_->keepTyped();
    changeLeavingTyped(change);
}

void CardLists::keepTypedOpponent() {
    opponentCommands_->keepTyped();
}

// As changeAndShow, what was typed for the opponent left waiting in the editor.
void CardLists::changeLeavingTyped(const std::function<void()>& change) {
    // Both paths refresh the same things; the bare throw passes the original exception on, so
    // callers skip their confirmation after a failure.
    try {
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
    // The QPointer turns null by itself when the window is destroyed, so this test also covers a
    // window that has been closed and deleted.
    if (gamesWindow_)
        gamesWindow_->refresh();
}

void CardLists::showOptionsChange() {
    showGlanceChange();
    refreshInformationLine();
}

void CardLists::paste() {
    // The paste returns its failure, if any, as text, and finishLoad tells success from failure by
    // it.
    finishLoad(game_.pasteDeckList(services_.clipboard.textAsUtf8()), InvalidPastedDeckListMessage);
}

void CardLists::recordResult(bool won) {
    // The menu's enabled state dates from the last showChange, so the game is asked again before
    // anything is changed.
    if (!game_.canRecordResult())
        return;
    ResultLine confirmation;
    changeAndShow([this, won, &confirmation] { confirmation = game_.recordResult(won); });
    // Must follow changeAndShow, whose refresh of the line would otherwise replace the
    // confirmation at once.
    showResultLine(confirmation);
    if (const auto notice = game_.takeRecordNotice())
        platform::tellNotice(services_.messages, services::MessageKind::Warning, *notice);
}

// A result taken back or brought back with its step says so, as recording it did. A name
// typed for the opponent and not yet kept waits on in the editor: kept first, it would be the
// step taken back, and leave nothing to bring back.
void CardLists::undoOrRedo(bool undo) {
    std::optional<ResultLine> line;
    changeLeavingTyped([this, undo, &line] { line = undo ? game_.undo() : game_.redo(); });
    // A step that carried no result gives no line, and the one showChange wrote stays.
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

void CardLists::openGamesWindow() {
    // The record is opened once for each window made, and its notice is told before the window
    // shows; an existing window is just brought to the front.
    if (!gamesWindow_) {
        gamesWindow_ = new GamesWindow(game_, services_, form_);
        gamesWindow_->openRecord();
        if (const auto notice = game_.takeRecordNotice())
            platform::tellNotice(services_.messages, services::MessageKind::Warning, *notice);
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
        // The row is redrawn and the change shown on the failing path too, before the exception
        // goes on to the caller.
        DeckList->markChanged(row);
        showChange();
        throw;
    }
    DeckList->markChanged(row);
    showChange();
}

void CardLists::showGroupsChange() {
    groupsMenu_->showChange();
    // The marks are fetched through the function given to setRowMark, so a repaint is enough for a
    // group's new name or colour to appear.
    DeckList->viewport()->update();
}

bool CardLists::glanceShown() const {
    // isVisible is also false while the form itself is hidden, so a glance that was opened but
    // cannot be seen does not count as shown.
    return glanceView_ && glanceView_->isVisible();
}

// The glance takes the lists' place; leaving it shows the deck list, as expanding does.
void CardLists::showGlance(bool shown) {
    if (shown && !glanceView_) {
        glanceView_ =
            layout::placed(new DeckGlanceView(layout::DeckListColour, layout::GroupColours, form_),
                           layout::DeckList);
        // The table's mouse moves arrive at its viewport, not at the table, so the viewport is
        // what gets routed. These handlers are connected without the helper in connectControls and
        // call guarded themselves.
        auto* router = new platform::MouseMoveRouter(
            [this](QWidget*, QPoint point) {
                pointerPlace_ = PointerPlace::Glance;
                glancePointer_ = point;
                guarded([&] { showGlanceLine(glanceView_->rowAt(point.y())); });
            },
            glanceView_);
        router->route(glanceView_->viewport());
        connect(glanceView_, &QTableWidget::currentCellChanged, this, [this](int row) {
            // The current cell can also change without the player's keys, as when rows are taken
            // away; without the focus such a change must not take over the line.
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
        // Must come after show(): showGlanceChange does nothing while the glance is hidden, and
        // the table would open empty or out of date. The focus, too, needs a visible widget.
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
    // The last argument decides whether the chances beyond the next turn have their columns shown.
    if (glanceShown())
        glanceView_->showGlance(game_.glance(), game_.deck().CardsLeft, game_.options().oddsTurns);
}

void CardLists::refreshInformationLine() {
    // Each place speaks only while its view is visible; otherwise the switch is left for the cards
    // left. Rows are looked up afresh because the lists may have moved under a still pointer: with
    // the pointer on row 4, drawing a card can put another card there. rowShown_ is not consulted,
    // so the same row is written again with its new figures.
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
    // Recorded even if no line is found below, so that moving within such a row does not ask the
    // game again.
    rowShown_ = row;
    // A group's line comes first; the card's line is used where the row has none.
    if (const auto group = game_.groupLine(row)) {
        CardDescript->setLine(platform::fromAnsi(group->name), platform::fromAnsi(group->figures),
                              platform::fromAnsi(group->spoken));
        return;
    }
    // Without a line for the row, the text already shown is kept.
    if (const auto line = game_.informationLine(row))
        CardDescript->setLine(platform::fromAnsi(*line));
}

void CardLists::showGlanceLine(int row) {
    // A row outside the table, such as the -1 for the empty area, gives an empty name and so the
    // cards left. A heading row has a name but no figures, and shows its name alone.
    const DeckGlanceView::NamedLine line = glanceView_->lineAt(row);
    if (line.name.isEmpty()) {
        ShowCardsLeft();
        return;
    }
    // rowShown_ counts deck rows, not the glance's, so it is cleared here; back on the deck list,
    // the first move writes its row's line.
    rowShown_ = NoRowShown;
    CardDescript->setLine(line.name, line.figures);
}

} // namespace zorvel
