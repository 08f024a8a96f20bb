#pragma once

#include <QLineEdit>

#include <string>
#include <vector>

class QStringListModel;

namespace zorvel {

// The one-line editor of the opponent's deck kind for the game in play, over the information
// line. It completes from the kinds the player has named, the latest first: in the line as the
// player types, and in a list that Down opens; Return keeps the name, Escape leaves it as it was.
// It blocks nothing: the lists take draws while it is open, and it keeps what was typed until
// Return or Escape, or another command of the game (OpponentCommands). The list, a pop-up that
// would take the next click for itself, shows only when asked for, and gives way as soon as the
// pointer leaves it and the editor for the lists.
class OpponentEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit OpponentEditor(QWidget* form);

    // Shown with the game's name (8-bit text), all of it selected, and focused.
    void open(const std::string& opponent);
    // The kinds to complete from, the latest first, as the game holds them (8-bit text).
    void setKinds(const std::vector<std::string>& kinds);
    // What was typed, as the game holds it.
    std::string typed() const;

signals:
    // Return, or Escape.
    void kept();
    void left();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void completeInline();
    void listKinds();
    bool listShown() const;

    QStringListModel* kinds_;
};

} // namespace zorvel
