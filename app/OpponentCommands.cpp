/*
 * Offers the commands that say who the opponent is and who went first, both only while the game
 * can take a result. The opponent is typed into an editor made on first use and reused after that;
 * its kept signal leads to changeAndShow, its left signal to closeEditor. keepTyped stores what
 * stands in an open editor and closes it. showChange follows the game: it enables the items, sets
 * the check marks and closes the editor once no result can be recorded.
 */
#include "app/OpponentCommands.h"

#include "app/MenuAction.h"
#include "app/RecordWorkDialog.h"
#include "app/WindowLayout.h"
#include "game/OpponentKinds.h"
#include "platform/Windows1252.h"

#include <QActionGroup>

#include <exception>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvel {

OpponentCommands::OpponentCommands(Game& game, platform::ErrorReport& errors, Lists lists,
                                   QMenu* listsMenu, QWidget* window)
    : QObject(window), game_(game), errors_(errors), lists_(std::move(lists)), window_(window) {
    PopUpOpponent = addMenuAction(listsMenu, window_, "Opponent...", "PopUpOpponent",
                                  {Qt::CTRL | Qt::ALT | Qt::Key_O});
    connect(PopUpOpponent, &QAction::triggered, this,
            [this] { errors_.run([this] { openEditor(); }); });
    QMenu* menu = listsMenu->addMenu("Who went first");
    menu->setObjectName("WentFirstMenu");
    // Exclusive by default, so just one of the three answers is checked at a time.
    auto* sides = new QActionGroup(menu);
    const std::array<std::tuple<WentFirst, const char*, const char*, QList<QKeySequence>>, 3>
        items = {std::tuple{WentFirst::Player, "I did", "PopUpIWentFirst",
                            QList<QKeySequence>{Qt::CTRL | Qt::ALT | Qt::Key_F}},
                 std::tuple{WentFirst::Opponent, "My opponent", "PopUpOpponentWentFirst",
                            QList<QKeySequence>{Qt::CTRL | Qt::ALT | Qt::Key_S}},
                 std::tuple{WentFirst::NotSaid, "Not said", "PopUpWentFirstNotSaid",
                            QList<QKeySequence>{}}};
    // The items stand in the order of the menu, but each is stored under the value of its
    // WentFirst, which showChange compares with the game's. The menu's order can change without
    // touching that.
    for (const auto& [side, text, objectName, keys] : items) {
        QAction* action = addMenuAction(menu, window_, text, objectName, keys);
        action->setCheckable(true);
        sides->addAction(action);
        PopUpWentFirst[std::size_t(side)] = action;
        // The side is copied into the handler, as the loop's names are gone when the item is
        // chosen.
        connect(action, &QAction::triggered, this,
                [this, side = side] { errors_.run([this, side] { setWentFirst(side); }); });
    }
}

void OpponentCommands::showChange() {
    const bool inPlay = game_.canRecordResult();
    PopUpOpponent->setEnabled(inPlay);
    for (std::size_t side = 0; side < PopUpWentFirst.size(); ++side) {
        PopUpWentFirst[side]->setEnabled(inPlay);
        PopUpWentFirst[side]->setChecked(side == std::size_t(game_.wentFirst()));
    }
    // Closing this way drops what was typed; keepTyped is the way to store it.
    if (!inPlay)
        closeEditor();
}

void OpponentCommands::openEditor() {
    // Checked here as well as by greying the item, so an editor never opens for a game that takes
    // no result.
    if (!game_.canRecordResult())
        return;
    // The connections are made with the editor and only once; making them at each opening would
    // run the handlers several times for one name.
    if (!editor_) {
        editor_ = layout::placed(new OpponentEditor(window_), layout::OpponentEditor);
        connect(editor_, &OpponentEditor::kept, this, [this] {
            errors_.run([this] {
                // The way into the change keeps what was typed.
                lists_.changeAndShow([] {});
                // Read from the game after the change, so the line says what was stored rather
                // than what was typed.
                const std::string& name = game_.opponent();
                lists_.showLine(tr("Opponent: ") +
                                (name.empty() ? tr("not said") : platform::fromAnsi(name)));
            });
        });
        connect(editor_, &OpponentEditor::left, this, [this] { closeEditor(); });
    }
    lists_.showWindow();
    // Already open: what was typed stays, and takes the keys again where they left it.
    if (editor_->isVisible()) {
        editor_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Opens at once with the present name; the list of kinds is added when the reading of the
    // record is done.
    editor_->open(game_.opponent());
    // Shared by the work that fills the list and the step that hands it to the editor, so it lives
    // until the last of them is gone, even after this method has returned.
    auto kinds = std::make_shared<std::vector<std::string>>();
    workOnRecord(
        game_, editor_, nullptr,
        [kinds, owed = game_.owedOpponents()](record::GameRecord& record) {
            *kinds = opponentKinds(owed, record);
        },
        [editor = editor_, kinds](std::exception_ptr failure) {
            // Without them the editor still takes a name; the record says what fails at its
            // next use.
            if (!failure)
                editor->setKinds(*kinds);
        });
}

// Open in a window hidden (collapsed, or closing) too.
void OpponentCommands::keepTyped() {
    if (!editor_ || editor_->isHidden())
        return;
    // Taken before the editor closes and stored after it, so the editor is already hidden when the
    // game gets the name.
    const std::string typed = editor_->typed();
    closeEditor();
    game_.setOpponent(typed);
}

void OpponentCommands::closeEditor() {
    // Does nothing without an open editor, so showChange and keepTyped can call it freely.
    if (!editor_ || editor_->isHidden())
        return;
    // The keys go straight to the view: hidden with them, the editor would hand them to the
    // window's next control on the way, which a screen reader announces.
    if (editor_->hasFocus())
        lists_.focusView();
    editor_->hide();
}

void OpponentCommands::setWentFirst(WentFirst wentFirst) {
    if (!game_.canRecordResult())
        return;
    lists_.changeAndShow([this, wentFirst] { game_.setWentFirst(wentFirst); });
    // Indexed by the value of WentFirst, so the words must keep the order of that enumeration,
    // which is not the order of the menu. The side is read back from the game, so the line tells
    // what it now holds.
    const QString words[] = {tr("not said"), tr("I did"), tr("my opponent")};
    lists_.showLine(tr("Who went first: ") + words[std::size_t(game_.wentFirst())]);
}

} // namespace zorvel
