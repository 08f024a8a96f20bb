#include "app/GameCellEditors.h"

#include "deck/DeckTracker.h"
#include "platform/Windows1252.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace zorvel {

QString wentFirstText(record::WentFirst wentFirst) {
    switch (wentFirst) {
    case record::WentFirst::Player:
        return QObject::tr("I did");
    case record::WentFirst::Opponent:
        return QObject::tr("My opponent");
    case record::WentFirst::NotSaid:
        break;
    }
    return {};
}

QWidget* OpponentEditing::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setAccessibleName(QObject::tr("Opponent"));
        // As the tracker's editor: what it shows is what the game could keep.
        line->setMaxLength(int(MaxOpponentLength));
        line->setValidator(new platform::AnsiValidator(line));
        auto* completer = new QCompleter(names_, line);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        line->setCompleter(completer);
    }
    return editor;
}

void OpponentEditing::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    // Kept as the tracker keeps a name given during the game: one line, the blanks around it
    // trimmed.
    const auto* line = static_cast<QLineEdit*>(editor);
    model->setData(index, platform::fromAnsi(opponentName(platform::toAnsi(line->text()))),
                   Qt::EditRole);
}

QWidget* WentFirstEditing::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    auto* choice = new QComboBox(parent);
    // A screen reader on Linux names a choice by the label it is the buddy of, not by its
    // accessible name (which names it on Windows): a label out of sight names it, and the
    // description says it where a reader reads neither.
    choice->setAccessibleName(QObject::tr("Went first"));
    choice->setAccessibleDescription(
        QObject::tr("Went first: Return keeps the answer, Escape leaves it as it was"));
    auto* name = new QLabel(QObject::tr("Went first"), parent);
    name->setObjectName("WentFirstEditorLabel");
    name->hide();
    name->setBuddy(choice);
    QObject::connect(choice, &QObject::destroyed, name, &QObject::deleteLater);
    choice->addItem(QObject::tr("Not said"), int(record::WentFirst::NotSaid));
    choice->addItem(wentFirstText(record::WentFirst::Player), int(record::WentFirst::Player));
    choice->addItem(wentFirstText(record::WentFirst::Opponent), int(record::WentFirst::Opponent));
    return choice;
}

void WentFirstEditing::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* choice = static_cast<QComboBox*>(editor);
    choice->setCurrentIndex(std::max(0, choice->findData(index.data(WentFirstRole).toInt())));
}

void WentFirstEditing::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    const auto wentFirst =
        record::WentFirst(static_cast<QComboBox*>(editor)->currentData().toInt());
    // The answer unheard, then its text: the change is heard once, with both. Not through the
    // table's setItemData, which read freed memory in the checking build once the change's
    // handler had written the record.
    {
        const QSignalBlocker unheard(model);
        model->setData(index, int(wentFirst), WentFirstRole);
    }
    model->setData(index, wentFirstText(wentFirst), Qt::EditRole);
}

} // namespace zorvel
