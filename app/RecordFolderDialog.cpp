/*
 * Shows which folder the shared record uses and lets the player choose or leave it. The
 * constructor builds the widgets, connects the buttons and then fills them through showFolder,
 * which reads the state afresh from the game's shared record; the dialog keeps no copy of its own.
 * Choosing and leaving take the same path: change the shared record, tell its notices, emit
 * recordChanged, show the folder again and write the status line. A RecordError ends that path at
 * its message, before the signal.
 */
#include "app/RecordFolderDialog.h"

#include "platform/Accessibility.h"
#include "platform/FilePaths.h"
#include "platform/SortedTable.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvel {
namespace {

// For display only: the shared record and the folder dialog are handed the unconverted
// std::string.
QString shownPath(const std::string& path) {
    return QDir::toNativeSeparators(platform::fromSystemPath(path));
}

} // namespace

RecordFolderDialog::RecordFolderDialog(Game& game, services::MessageBoxes& messages,
                                       services::FolderDialog& folderDialog, QWidget* parent)
    : QDialog(parent), game_(game), folderDialog_(folderDialog), messages_(messages),
      errors_(messages) {
    setObjectName("RecordFolderDialog");
    setWindowTitle(tr("Record folder - Zorvel"));
    // Closing deletes the dialog, so it has to be created with new, and a pointer kept to it
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QString());
    setFont(QGuiApplication::font());

    auto* about = new QLabel(
        tr("One record on every computer: Zorvel keeps a copy of this computer's games in a "
           "folder that your synchronisation tool (Syncthing, OneDrive, Dropbox, Nextcloud...) "
           "keeps alike on all of them, and shows the other computers' games with its own. Let "
           "only Zorvel write its files there."),
        this);
    about->setWordWrap(true);
    folder_ = new QLabel(this);
    folder_->setObjectName("RecordFolderPath");
    // Without this, QLabel guesses the format, and a folder name that looks like markup would be
    // rendered instead of shown as it is.
    folder_->setTextFormat(Qt::PlainText);
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Read once here; showFolder does not refresh it.
    auto* computer = new QLabel(QString::fromStdString(game_.sharedRecord().computerName()), this);
    computer->setObjectName("RecordFolderComputer");
    computer->setTextFormat(Qt::PlainText);
    computers_ = platform::sortedTable(this, "RecordFolderComputers", tr("Other computers"),
                                       {tr("Computer"), tr("Games")});

    auto* chooseButton = new QPushButton(tr("&Choose folder..."), this);
    chooseButton->setObjectName("RecordFolderChoose");
    leaveButton_ = new QPushButton(tr("&Leave folder"), this);
    leaveButton_->setObjectName("RecordFolderLeave");
    auto* closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName("RecordFolderClose");
    status_ = new QLabel(this);
    status_->setObjectName("RecordFolderStatus");
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(tr("Record folder:"), folder_);
    form->addRow(tr("This computer:"), computer);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chooseButton);
    buttons->addWidget(leaveButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Other computers seen in the folder:"), this));
    layout->addWidget(computers_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);

    // The handlers run inside errors_.run because an exception must not pass from a slot into Qt's
    // event loop.
    connect(chooseButton, &QPushButton::clicked, this,
            [this] { errors_.run([this] { chooseFolder(); }); });
    connect(leaveButton_, &QPushButton::clicked, this,
            [this] { errors_.run([this] { leaveFolder(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    resize(520, 380);
    // Comes last because showFolder writes to folder_, leaveButton_ and computers_, which must
    // exist by then.
    errors_.run([this] { showFolder(); });
}

void RecordFolderDialog::showFolder() {
    const auto folder = game_.sharedRecord().folder();
    folder_->setText(folder ? shownPath(*folder) : tr("None"));
    leaveButton_->setEnabled(folder.has_value());
    // Read before the table is touched: if this throws, the rows shown earlier stay.
    const std::vector<record::OtherComputer> others = game_.sharedRecord().otherComputers();
    // Named so that it lives to the end of the method, spanning the row count and every row set
    // below.
    const platform::TableFilling filling(computers_);
    computers_->setRowCount(static_cast<int>(others.size()));
    for (int row = 0; row < static_cast<int>(others.size()); ++row)
        platform::setRow(
            computers_, row,
            {platform::textCell(QString::fromStdString(others[row].name)),
             platform::figureCell(QString::number(others[row].games), others[row].games)});
}

void RecordFolderDialog::chooseFolder() {
    // The dialog is given the present folder to start from; a dismissed one changes nothing, not
    // even the status line.
    const auto chosen = folderDialog_.chooseFolder(game_.sharedRecord().folder().value_or(""));
    if (!chosen)
        return;
    try {
        tell(game_.sharedRecord().choose(*chosen));
    } catch (const record::RecordError& error) {
        // Only a RecordError is told here; other exceptions go on to errors_.run. Returning skips
        // the signal and leaves the former status text standing.
        tell({error.what()});
        return;
    }
    emit recordChanged();
    showFolder();
    showStatus(tr("This computer's games are kept in %1 from now on.").arg(shownPath(*chosen)));
}

void RecordFolderDialog::leaveFolder() {
    try {
        tell(game_.sharedRecord().leave());
    } catch (const record::RecordError& error) {
        tell({error.what()});
        return;
    }
    emit recordChanged();
    // Reads the folder again, so Leave is disabled once the record has none.
    showFolder();
    showStatus(tr("The folder is left; every game seen there stays in this computer's record."));
}

// The label does not take the focus when its text changes, so assistive technology is told of the
// change explicitly.
void RecordFolderDialog::showStatus(const QString& text) {
    status_->setText(text);
    platform::tellTextChanged(status_);
}

// One message for each notice, in the order given, its kind worked out from its text: two notices
// make two messages, an empty list none.
void RecordFolderDialog::tell(const std::vector<std::string>& notices) {
    for (const std::string& notice : notices)
        platform::tellNotice(messages_, record::RecordFolder::noticeKind(notice), notice);
}

} // namespace zorvel
