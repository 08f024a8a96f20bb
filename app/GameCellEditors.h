#pragma once

#include "record/GameRecord.h"

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

namespace zorvel {

// What the games' table shows of who went first: "I did", "My opponent", or nothing.
QString wentFirstText(record::WentFirst wentFirst);

// Who went first, kept in its cell beside the text shown: a role of its own, apart from the
// sorted tables' sort key.
constexpr int WentFirstRole = Qt::UserRole + 2;

// The editor of a game's opponent: one line, completing from the opponents named before.
class OpponentEditing : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The names offered, in the order offered.
    void offer(QStringList names) { names_ = std::move(names); }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QStringList names_;
};

// The editor of who went first: a choice of the three answers, kept as an edit of text is
// (Return, Tab, or the keyboard leaving it).
class WentFirstEditing : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

} // namespace zorvel
