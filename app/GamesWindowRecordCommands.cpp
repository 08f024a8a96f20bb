// The Games window's commands on the record as a whole: the other computers' games taken in
// at its opening, its games exported and imported, a backup restored, its folder chosen.
#include "app/GamesWindow.h"

#include "app/RecordFolderDialog.h"
#include "app/RecordWorkDialog.h"
#include "app/RestoreBackupDialog.h"

#include "base/Files.h"
#include "platform/FilePaths.h"
#include "record/GamesCsv.h"
#include "record/RecordImport.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace zorvel {

void GamesWindow::openRecord() {
    refresh();
    errors_.run([this] {
        SharedRecord& shared = game_.sharedRecord();
        if (!shared.folder())
            return;
        // Asked here, so that the background finds them read.
        shared.computerName();
        const std::size_t copies = shared.otherCopies();
        if (copies > 0)
            showStatus((copies == 1 ? tr("Reading another computer's games")
                                    : tr("Reading %1 other computers' games").arg(copies)) +
                       QChar(0x2026));
        auto notices = std::make_shared<std::vector<std::string>>();
        beginRecordWork();
        // Answered to the program's window: what the take-in has to say is said once even where
        // this window was closed meanwhile.
        workOnRecord(
            game_, parentWidget(), nullptr,
            [&shared, notices](record::GameRecord& record) {
                *notices = shared.takeInOtherComputers(record);
            },
            [window = QPointer<GamesWindow>(this), &messages = services_.messages,
             notices](std::exception_ptr failure) {
                platform::ErrorReport errors(messages);
                if (window)
                    window->endRecordWork(failure);
                else if (failure)
                    errors.run([failure] { std::rethrow_exception(failure); });
                // A folder's paths are the system's bytes, as the player named them.
                for (const std::string& notice : *notices)
                    platform::tellNotice(messages, record::RecordFolder::noticeKind(notice),
                                         notice);
                if (window) {
                    window->refresh();
                    window->showStatus(QString());
                }
            });
    });
}

void GamesWindow::exportCsv() {
    const QString suggested = QDir::home().filePath(QStringLiteral("Zorvel games.csv"));
    const auto path = services_.saveDialog.chooseCsvFile(
        platform::systemPath(QDir::toNativeSeparators(suggested)));
    if (!path)
        return;
    if (game_.record().isOneOfItsFiles(*path))
        throw WriteError(*path + " is the record of games itself: the games are exported to "
                                 "another file");
    // Read and written in the background: the export grows with the record.
    const std::string computer = game_.sharedRecord().computerName();
    auto exported = std::make_shared<std::size_t>(0);
    beginRecordWork();
    RecordWorkDialog::run(
        game_, this, tr("Export CSV - Zorvel"),
        tr("Exporting the record's games to %1.")
            .arg(QFileInfo(platform::fromSystemPath(*path)).fileName()),
        [exported, path = *path, computer](record::GameRecord& record, record::WorkProgress&) {
            const record::GamesCsv csv = record::gamesCsv(record, computer);
            if (!files::replaceFile(path, csv.text, files::Links::Refuse))
                throw WriteError("Unable to write to " + path);
            *exported = csv.games;
        },
        [this, exported, path = *path](std::exception_ptr failure) {
            const bool cancelled = record::WorkCancelled::in(failure);
            endRecordWork(cancelled ? nullptr : failure);
            if (cancelled)
                showStatus(tr("Export cancelled: no file was written."));
            else if (!failure)
                showStatus(tr("%1 games exported to %2.")
                               .arg(*exported)
                               .arg(QDir::toNativeSeparators(platform::fromSystemPath(path))));
        });
}

void GamesWindow::chooseBackup() {
    auto* dialog = new RestoreBackupDialog(game_, services_.messages, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // While it is open, a restore may run: the window changes nothing in the record meanwhile.
    beginRecordWork();
    connect(dialog, &QDialog::finished, this, [this] { endRecordWork(nullptr); });
    connect(dialog, &RestoreBackupDialog::restored, this,
            [this](const QString& from, const QString& kept) {
                refresh();
                showStatus(
                    tr("Restored from %1. The record as it stood is kept in %2.").arg(from, kept));
            });
    // Over the window without holding up the program's events.
    dialog->open();
}

void GamesWindow::importGames() {
    const auto path = services_.openDialog.chooseGamesToImport();
    if (!path)
        return;
    // Opened here: a record that cannot be opened says so before any work begins.
    game_.record();
    auto summary = std::make_shared<record::ImportSummary>();
    beginRecordWork();
    RecordWorkDialog::run(
        game_, this, tr("Import games - Zorvel"),
        tr("Importing the games of %1 into the record. Cancel leaves the record as it was.")
            .arg(QFileInfo(platform::fromSystemPath(*path)).fileName()),
        [summary, path = *path](record::GameRecord& record, record::WorkProgress& progress) {
            *summary = record::importGames(record, path, &progress);
        },
        [this, summary](std::exception_ptr failure) {
            const bool cancelled = record::WorkCancelled::in(failure);
            endRecordWork(cancelled ? nullptr : failure);
            refresh();
            if (cancelled) {
                showStatus(tr("Import cancelled: the record is as it was."));
            } else if (!failure) {
                const QString added = summary->added == 1
                                          ? tr("1 game added")
                                          : tr("%1 games added").arg(summary->added);
                showStatus(
                    tr("%1, %2 already in the record.").arg(added).arg(summary->alreadyThere));
            }
        });
}

void GamesWindow::openFolderDialog() {
    auto* dialog = new RecordFolderDialog(game_, services_.messages, services_.folderDialog, this);
    connect(dialog, &RecordFolderDialog::recordChanged, this, &GamesWindow::refresh);
    dialog->open();
}

} // namespace zorvel
