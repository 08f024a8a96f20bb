#include "app/RestoreBackupDialog.h"

#include "app/RecordWorkDialog.h"
#include "platform/FilePaths.h"
#include "platform/SortedTable.h"
#include "platform/Windows1252.h"
#include "record/RecordBackups.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvel {
namespace {

// The copy's path as the file layer takes it, kept in the row's first cell.
constexpr int PathRole = Qt::UserRole;
// The day the copy stands for, as the restore's question names it.
constexpr int DayRole = Qt::UserRole + 2;
// The games it holds, where it can be read.
constexpr int GamesRole = Qt::UserRole + 3;
// For a day's copy made at 86400, the start of 2 January 1970, adding this less one gives 172799,
// that day's last second.
constexpr std::int64_t DaySeconds = 24 * 60 * 60;

// "2 January", with its year where that is not this year's; a copy kept before a restore with
// the moment of the restore.
QString dayText(const record::RecordCopy& copy) {
    const QDateTime made = QDateTime::fromSecsSinceEpoch(copy.made).toUTC();
    const QDate date = copy.beforeRestore ? made.toLocalTime().date() : made.date();
    QString day =
        date.toString(date.year() == QDate::currentDate().year() ? QStringLiteral("d MMMM")
                                                                 : QStringLiteral("d MMMM yyyy"));
    if (copy.beforeRestore)
        day = QObject::tr("%1, %2, kept before a restore")
                  .arg(day, made.toLocalTime().toString(QStringLiteral("HH:mm")));
    return day;
}

// A day's copy by its date, as its name has it; a copy kept before a restore by the moment of
// the restore, in the player's own time as the Games window shows its games.
QString madeText(const record::RecordCopy& copy) {
    // The date is read in UTC: in a zone west of Greenwich, local time would show a copy made at
    // midnight UTC under the day before.
    const QDateTime made = QDateTime::fromSecsSinceEpoch(copy.made).toUTC();
    if (!copy.beforeRestore)
        return made.toString("yyyy-MM-dd");
    return QObject::tr("%1, before a restore").arg(made.toLocalTime().toString("yyyy-MM-dd HH:mm"));
}

} // namespace

RestoreBackupDialog::RestoreBackupDialog(Game& game, services::MessageBoxes& messages,
                                         QWidget* parent)
    : QDialog(parent), game_(game), messages_(messages), errors_(messages) {
    setObjectName("RestoreBackupDialog");
    setWindowTitle(tr("Restore a backup - Zorvel"));
    setFont(QGuiApplication::font());

    auto* explanation = new QLabel(
        tr("Zorvel copies the record of games on each day it changes, and keeps the copies of "
           "the last %1 such days and one of each of %2 weeks before them. Restoring a copy "
           "first keeps the record as it stands now as a copy of its own, which is never "
           "removed.")
            .arg(record::RecordBackups::DailyCopies)
            .arg(record::RecordBackups::WeeklyCopies),
        this);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    copies_ = platform::sortedTable(this, "RestoreCopies", tr("Copies of the record"),
                                    {tr("Made"), tr("Games"), tr("File")});
    copies_->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(this);
    restoreButton_ = buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole);
    restoreButton_->setObjectName("RestoreChosen");
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("RestoreCancel");
    connect(restoreButton_, &QPushButton::clicked, this,
            [this] { errors_.run([this] { restoreChosen(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(copies_, &QTableWidget::cellDoubleClicked, this,
            [this] { errors_.run([this] { restoreChosen(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(copies_, 1);
    layout->addWidget(buttons);
    resize(520, 360);

    errors_.run([this] { showCopies(); });
    copies_->setFocus();
}

void RestoreBackupDialog::showCopies() {
    const std::vector<record::RecordCopy> copies = game_.recordBackups().copies();
    const platform::TableFilling filling(copies_);
    copies_->setRowCount(static_cast<int>(copies.size()));
    for (int row = 0; row < static_cast<int>(copies.size()); ++row) {
        const record::RecordCopy& copy = copies[row];
        QTableWidgetItem* made = platform::textCell(madeText(copy));
        made->setData(PathRole, QByteArray::fromStdString(copy.path));
        made->setData(DayRole, dayText(copy));
        if (copy.games)
            made->setData(GamesRole, qlonglong{*copy.games});
        // A day's copy follows the record to the day's last change.
        platform::sortBy(
            made, static_cast<double>(copy.beforeRestore ? copy.made : copy.made + DaySeconds - 1));
        const QString path = platform::fromSystemPath(copy.path);
        QTableWidgetItem* file = platform::textCell(QFileInfo(path).fileName());
        file->setToolTip(QDir::toNativeSeparators(path));
        platform::setRow(copies_, row,
                         {made,
                          copy.games
                              ? platform::figureCell(QString::number(*copy.games), *copy.games)
                              : platform::figureCell(tr("cannot be read"), std::nullopt),
                          file});
    }
    if (!copies.empty())
        copies_->setCurrentCell(0, 0);
    restoreButton_->setEnabled(!copies.empty());
}

QString RestoreBackupDialog::restoreQuestion(int row) {
    const std::int64_t games = game_.record().gameCount();
    const QVariant held = copies_->item(row, CopyMade)->data(GamesRole);
    const auto gamesText = [](std::int64_t count) {
        return count == 1 ? tr("1 game") : tr("%1 games").arg(count);
    };
    const QString copyGames = held.isValid() ? gamesText(held.toLongLong()) : tr("cannot be read");
    const QString folder = QDir::toNativeSeparators(
        QDir::cleanPath(platform::fromSystemPath(game_.recordBackups().folder())));
    return tr("Replace the record's %1 with the copy of %2 (%3)? The record as it is now is "
              "kept as a copy of its own in %4.")
        .arg(gamesText(games), copies_->item(row, CopyMade)->data(DayRole).toString(), copyGames,
             folder);
}

void RestoreBackupDialog::restoreChosen() {
    const int row = copies_->currentRow();
    if (row < 0)
        return;
    const std::string copy = copies_->item(row, 0)->data(PathRole).toByteArray().toStdString();
    // Opened here: a record that cannot be opened says so before any work begins.
    game_.record();
    if (!messages_.askYesNo(platform::toAnsi(restoreQuestion(row))))
        return;
    auto kept = std::make_shared<std::string>();
    // Out of the way while the work runs, so that its modality holds up no result given
    // meanwhile; back where the copy is not restored.
    hide();
    RecordWorkDialog::run(
        game_, parentWidget(), tr("Restore a backup - Zorvel"),
        tr("Restoring the record from %1. Cancel leaves the record as it was.")
            .arg(QFileInfo(platform::fromSystemPath(copy)).fileName()),
        [&backups = game_.recordBackups(), copy, kept](record::GameRecord& record,
                                                       record::WorkProgress& progress) {
            *kept = backups.restore(record, copy, &progress);
        },
        [this, copy, kept](std::exception_ptr failure) {
            // Cancelled, the player chooses again or closes the dialog; a copy refused is
            // reported and the dialog stays.
            if (failure) {
                open();
                if (!record::WorkCancelled::in(failure))
                    errors_.run([failure] { std::rethrow_exception(failure); });
                return;
            }
            emit restored(QDir::toNativeSeparators(platform::fromSystemPath(copy)),
                          QDir::toNativeSeparators(platform::fromSystemPath(*kept)));
            accept();
        });
}

} // namespace zorvel
