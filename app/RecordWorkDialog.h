#pragma once

#include "game/Game.h"
#include "record/WorkProgress.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>

namespace zorvel {

// Runs `job` on the record's background work (Game::recordWork); then, on the window's thread
// through a queued call, lets the game know that it ended and calls `then` with what the job
// threw (nothing: null), unless `receiver` is gone by then.
void workOnRecord(Game& game, QWidget* receiver, std::shared_ptr<record::WorkProgress> progress,
                  std::function<void(record::GameRecord&)> job,
                  std::function<void(std::exception_ptr)> then);

// Work on the record under way in the background (an import, a restore), for the player to
// follow and to cancel: what it does, the games read so far, a bar that moves while it runs,
// and Cancel, which leaves the record as it was. Over the window that started the work, modal
// to none, so that the tracker takes results meanwhile; it goes once the work has ended.
// Closed before (the window's end), it cancels the work.
class RecordWorkDialog : public QDialog {
    Q_OBJECT
public:
    RecordWorkDialog(const QString& title, const QString& what,
                     std::shared_ptr<record::WorkProgress> progress, QWidget* parent);
    ~RecordWorkDialog() override;

    // `job` run as workOnRecord runs it, with the dialog over `parent` until it ends; `then`
    // after the dialog has gone.
    static void run(Game& game, QWidget* parent, const QString& title, const QString& what,
                    std::function<void(record::GameRecord&, record::WorkProgress&)> job,
                    std::function<void(std::exception_ptr)> then);

    // Cancel: the work is asked to stop, and the dialog stays until it has.
    void reject() override;

private:
    // The work ended, whatever came of it: the dialog goes without cancelling anything.
    void finish();
    void showCount();

    std::shared_ptr<record::WorkProgress> progress_;
    QLabel* count_;
    QPushButton* cancel_;
    // Runs only while the work does, to show how far it came.
    QTimer ticks_;
    bool finished_ = false;
};

} // namespace zorvel
