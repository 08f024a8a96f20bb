#include "app/OpponentEditor.h"

#include "deck/DeckTracker.h"
#include "platform/Windows1252.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringListModel>
#include <QTimer>

namespace zorvel {

OpponentEditor::OpponentEditor(QWidget* form)
    : QLineEdit(form), kinds_(new QStringListModel(this)) {
    setObjectName("OpponentEditor");
    setAccessibleName(tr("Opponent's deck"));
    setAccessibleDescription(tr("Return keeps the name, Escape leaves it as it was, Down lists "
                                "the names given before"));
    setPlaceholderText(tr("Opponent's deck"));
    setMaxLength(int(MaxOpponentLength));
    // What the editor shows is what the game keeps.
    setValidator(new platform::AnsiValidator(this));
    auto* completer = new QCompleter(kinds_, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The latest first, as given.
    completer->setModelSorting(QCompleter::UnsortedModel);
    completer->setMaxVisibleItems(8);
    setCompleter(completer);
    completeInline();
    hide();
}

void OpponentEditor::open(const std::string& opponent) {
    setText(platform::fromAnsi(opponent));
    selectAll();
    show();
    raise();
    setFocus(Qt::ShortcutFocusReason);
}

void OpponentEditor::setKinds(const std::vector<std::string>& kinds) {
    QStringList list;
    list.reserve(qsizetype(kinds.size()));
    for (const std::string& kind : kinds)
        list << platform::fromAnsi(kind);
    // The same kinds again leave a list being chosen from as it is.
    if (list != kinds_->stringList())
        kinds_->setStringList(list);
}

bool OpponentEditor::listShown() const {
    // In the line alone, the completer has no list, and makes none when asked for it.
    if (completer()->completionMode() == QCompleter::InlineCompletion)
        return false;
    const QAbstractItemView* list = completer()->popup();
    return list && list->isVisible();
}

// A kind named before keeps its spelling, whatever the case of the letters typed and the
// blanks around them.
std::string OpponentEditor::typed() const {
    std::string name = opponentName(platform::toAnsi(text()));
    const QString shown = platform::fromAnsi(name);
    for (const QString& kind : kinds_->stringList())
        if (kind.compare(shown, Qt::CaseInsensitive) == 0)
            return platform::toAnsi(kind);
    return name;
}

// As the player types: the latest kind that begins with what was typed, written on in the line
// and selected; no list that would take the next click for itself (the completer lets its list
// go).
void OpponentEditor::completeInline() {
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setFilterMode(Qt::MatchStartsWith);
}

// Down: every kind that holds what was typed (not what the line wrote on), in a list of its own;
// none typed, all of them. Typing goes on filtering the list while it shows.
void OpponentEditor::listKinds() {
    const QString typed = hasSelectedText() && selectionEnd() == text().size()
                              ? text().left(selectionStart())
                              : text();
    completer()->setCompletionMode(typed.isEmpty() ? QCompleter::UnfilteredPopupCompletion
                                                   : QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchContains);
    // A list made anew for each showing.
    QAbstractItemView* list = completer()->popup();
    list->setAccessibleName(tr("Opponents' decks named before"));
    // Its moves outside it too, while it is shown.
    list->setMouseTracking(true);
    list->removeEventFilter(this);
    list->installEventFilter(this);
    completer()->setCompletionPrefix(typed);
    completer()->complete();
}

// The pointer gone from the list of kinds and the editor, towards the lists: the list closes, so
// that the next click, a draw's, reaches the lists. Gone, it leaves the line to complete inline
// again, once the completer is done with it.
bool OpponentEditor::eventFilter(QObject* watched, QEvent* event) {
    QWidget* popup = listShown() || event->type() == QEvent::Hide ? completer()->popup() : nullptr;
    if (watched == popup && event->type() == QEvent::MouseMove) {
        const QPoint pointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!popup->rect().contains(popup->mapFromGlobal(pointer)) &&
            !rect().contains(mapFromGlobal(pointer)))
            popup->hide();
    }
    // Escape closes the list alone; the next one leaves the editor.
    if (watched == popup && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        popup->hide();
        return true;
    }
    if (watched == popup && event->type() == QEvent::Hide)
        QTimer::singleShot(0, this, [this] {
            if (!listShown())
                completeInline();
        });
    return QLineEdit::eventFilter(watched, event);
}

// Return and Escape are the editor's while it has the keys, not the window's; so is a letter
// that a keyboard's AltGr types, which Windows reports as Ctrl+Alt (the Polish l with a stroke,
// AltGr+L, would otherwise record a lost game).
bool OpponentEditor::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ownKey = key->modifiers() == Qt::NoModifier &&
                            (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
                             key->key() == Qt::Key_Enter);
        const QString text = key->text();
        const bool typedLetter = text.size() == 1 && text[0].unicode() >= 0x80 && text[0].isPrint();
        if (ownKey || typedLetter) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void OpponentEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit kept();
        return;
    case Qt::Key_Escape:
        emit left();
        return;
    case Qt::Key_Down:
        if (!listShown() && kinds_->rowCount() > 0) {
            listKinds();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace zorvel
