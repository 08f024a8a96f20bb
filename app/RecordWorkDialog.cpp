#include "app/RecordWorkDialog.h"

#include "app/GamesWindow.h"
#include "platform/Accessibility.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zorvel {

void workOnRecord(Game& game, QWidget* receiver, std::shared_ptr<record::WorkProgress> progress,
                  std::function<void(record::GameRecord&)> job,
                  std::function<void(std::exception_ptr)> then) {
    // The answer goes to the program's window, which outlives every job (its end waits for
    // them), so that the game hears of each end even where `receiver` was closed meanwhile.
    QWidget* program = receiver;
    while (program->parentWidget())
        program = program->parentWidget();
    auto answer = [&game, program, receiver = QPointer<QWidget>(receiver),
                   then = std::move(then)](std::exception_ptr failure) {
        // Results given meanwhile go in now, after whatever reading the Games window asked for
        // when they were given: it reads the record again to show them.
        if (game.recordWorkEnded())
            if (auto* games = program->findChild<GamesWindow*>())
                games->refresh();
        if (receiver)
            then(failure);
    };
    auto failure = std::make_shared<std::exception_ptr>();
    game.recordWork().post(
        std::move(progress),
        [job = std::move(job), failure](record::GameRecord& record) {
            try {
                job(record);
            } catch (...) {
                *failure = std::current_exception();
            }
        },
        // Told once the record is free again, so that the results owed meanwhile go in at
        // the answer rather than wait for another job's end.
        [program, answer = std::move(answer), failure] {
            QMetaObject::invokeMethod(
                program, [answer, failure] { answer(*failure); }, Qt::QueuedConnection);
        });
}

void RecordWorkDialog::run(Game& game, QWidget* parent, const QString& title, const QString& what,
                           std::function<void(record::GameRecord&, record::WorkProgress&)> job,
                           std::function<void(std::exception_ptr)> then) {
    auto progress = std::make_shared<record::WorkProgress>();
    auto* dialog = new RecordWorkDialog(title, what, progress, parent);
    // Modal to nothing: the tracker takes results meanwhile, and the window that started the
    // work keeps its own buttons off until it ends.
    dialog->show();
    workOnRecord(
        game, dialog, progress,
        [progress, job = std::move(job)](record::GameRecord& record) {
            try {
                job(record, *progress);
            } catch (const record::RecordError&) {
                // A statement stopped by the Cancel says so in SQLite's words.
                if (progress->cancelled())
                    throw record::WorkCancelled();
                throw;
            }
        },
        [dialog, then = std::move(then)](std::exception_ptr failure) {
            dialog->finish();
            dialog->deleteLater();
            then(failure);
        });
}

RecordWorkDialog::RecordWorkDialog(const QString& title, const QString& what,
                                   std::shared_ptr<record::WorkProgress> progress, QWidget* parent)
    : QDialog(parent), progress_(std::move(progress)) {
    setObjectName("RecordWorkDialog");
    setWindowTitle(title);
    setFont(QGuiApplication::font());
    auto* label = new QLabel(what, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // How much is left is not known before the file is read: the bar says that work goes on.
    auto* bar = new QProgressBar(this);
    bar->setObjectName("RecordWorkBar");
    bar->setRange(0, 0);
    bar->setAccessibleName(title);
    count_ = new QLabel(this);
    count_->setObjectName("RecordWorkCount");
    count_->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(this);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    cancel_->setObjectName("RecordWorkCancel");
    connect(cancel_, &QPushButton::clicked, this, &RecordWorkDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(count_);
    layout->addWidget(buttons);
    resize(420, sizeHint().height());
    connect(&ticks_, &QTimer::timeout, this, &RecordWorkDialog::showCount);
    ticks_.start(100);
    showCount();
}

RecordWorkDialog::~RecordWorkDialog() {
    if (!finished_)
        progress_->cancel();
}

void RecordWorkDialog::finish() {
    finished_ = true;
    ticks_.stop();
    accept();
}

void RecordWorkDialog::showCount() {
    const std::size_t done = progress_->done();
    // Work that counts no games (a restore) shows none.
    count_->setText(progress_->cancelled() ? tr("Cancelling...")
                    : done == 0            ? QString()
                    : done == 1            ? tr("1 game read")
                                           : tr("%1 games read").arg(done));
}

void RecordWorkDialog::reject() {
    // The dialog stays until the work has stopped: until then the record may still change.
    if (finished_) {
        QDialog::reject();
        return;
    }
    progress_->cancel();
    cancel_->setEnabled(false);
    showCount();
    platform::tellTextChanged(count_);
}

} // namespace zorvel
