#include "app/OpponentEditor.h"

#include "deck/DeckTracker.h"
#include "platform/Windows1252.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QStringListModel>

namespace zorvel {

OpponentEditor::OpponentEditor(QWidget* form)
    : QLineEdit(form), kinds_(new QStringListModel(this)) {
    setObjectName("OpponentEditor");
    setAccessibleName(tr("Opponent's deck"));
    setAccessibleDescription(tr("Return keeps the name, Escape leaves it as it was"));
    setPlaceholderText(tr("Opponent's deck"));
    setMaxLength(int(MaxOpponentLength));
    // What the editor shows is what the game keeps.
    setValidator(new platform::AnsiValidator(this));
    auto* completer = new QCompleter(kinds_, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    // The latest first, as given.
    completer->setModelSorting(QCompleter::UnsortedModel);
    completer->setMaxVisibleItems(8);
    completer->popup()->setAccessibleName(tr("Opponents' decks named before"));
    setCompleter(completer);
    connect(this, &QLineEdit::textEdited, this, [completer] {
        if (completer->completionMode() == QCompleter::PopupCompletion)
            return;
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->complete();
    });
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

std::string OpponentEditor::typed() const {
    return platform::toAnsi(text());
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
        // Every kind that matches what is typed; none typed, all of them, until a key is typed.
        if (!completer()->popup()->isVisible() && kinds_->rowCount() > 0) {
            completer()->setCompletionMode(text().isEmpty() ? QCompleter::UnfilteredPopupCompletion
                                                            : QCompleter::PopupCompletion);
            completer()->setCompletionPrefix(text());
            completer()->complete();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace zorvel
