/*
 * Carries out the program's service interfaces with Qt. The dialogs run an event loop until the
 * user answers, so timers and repaints go on while a caller waits, and a cancelled choice comes
 * back as an empty optional. Text crosses in several forms, and each method has to keep to its
 * own: fromAnsi for messages, fromSystemPath and systemPath for paths, UTF-8 for line input and
 * for text read from the clipboard. Apart from the owners, only the help window and the busy flag
 * last between calls.
 */
#include "platform/QtServices.h"

#include "platform/FilePaths.h"
#include "platform/OwnedWindow.h"
#include "platform/ProgramIcon.h"
#include "platform/Windows1252.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

namespace zorvel::platform {
namespace {

// The dialog's file types as the program names them: description|pattern pairs.
constexpr const char* DeckListFilter = "Chron X Deck Lists|*.TXT|All Files|*.*";

// Parts are taken in pairs, and a last description without a pattern is dropped. "All Files|*.*"
// becomes "All Files (*)", since Qt would match "*.*" only against names with a dot.
QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // "*.*" means every file on the platform this filter comes from.
        const QString pattern = parts[i + 1] == "*.*" ? QStringLiteral("*") : parts[i + 1];
        result << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
    }
    return result;
}

// Deck lists come from a system where names ignore letter case: "Deck" typed in the dialog
// becomes "Deck.TXT", which should still find "deck.txt".
QString matchIgnoringCase(const QString& path) {
    // A path that exists as typed wins over names that differ only in case. Where nothing in the
    // folder matches, the path goes back unchanged, so the caller may get the name of a file that
    // is not there.
    const QFileInfo chosen(path);
    if (chosen.exists())
        return path;
    const QDir folder = chosen.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.compare(chosen.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    return path;
}

void showBox(QWidget* owner, QMessageBox::Icon icon, const std::string& text,
             const std::string& detail = {}) {
    // A box shown while the window is being made (a bad place in the settings) has it too.
    giveProgramIcon();
    QMessageBox box(icon, services::ApplicationTitle, fromAnsi(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    if (!detail.empty()) {
        // This call makes the label for the informative text, so the search for it has to come
        // after.
        box.setInformativeText(fromAnsi(detail));
        // Plain text too: a detail may quote a line of a file.
        if (auto* label = box.findChild<QLabel*>("qt_msgbox_informativelabel"))
            label->setTextFormat(Qt::PlainText);
    }
    box.exec();
}

} // namespace

void QtMessageBoxes::showError(const std::string& text) {
    showBox(owner_, QMessageBox::Critical, text);
}

void QtMessageBoxes::showMessage(services::MessageKind kind, const std::string& text,
                                 const std::string& detail) {
    showBox(owner_,
            kind == services::MessageKind::Warning ? QMessageBox::Warning
                                                   : QMessageBox::Information,
            text, detail);
}

bool QtMessageBoxes::askYesNo(const std::string& question) {
    // The question stands over the window in use, and over the owner only while no window of the
    // program is active.
    QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : owner_.data();
    QMessageBox box(QMessageBox::Question, services::ApplicationTitle, fromAnsi(question),
                    QMessageBox::Yes | QMessageBox::No, over);
    box.setTextFormat(Qt::PlainText);
    // Enter pressed at once, Escape and closing the box all answer No; true needs a deliberate
    // Yes.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtOpenDialog::chooseDeckList(const std::string& initialFolder) {
    // Qt's own dialog keeps the activation inside the program, so opening it is no
    // deactivation; its name filters ignore letter case.
    QFileDialog dialog(owner_, services::ApplicationTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Names of files that do not exist are let through: ExistingFile would refuse "Deck.TXT" where
    // the folder holds "deck.txt" and the file system tells case apart, before matchIgnoringCase
    // could find it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(qtNameFilters(DeckListFilter));
    dialog.setDefaultSuffix("TXT");
    const QString folder = fromSystemPath(initialFolder);
    // A folder that is not given or no longer exists gives way to the home folder.
    dialog.setDirectory(initialFolder.empty() || !QFileInfo(folder).isDir() ? QDir::homePath()
                                                                            : folder);
    dialog.selectFile(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return systemPath(QDir::toNativeSeparators(matchIgnoringCase(dialog.selectedFiles().first())));
}

std::optional<std::string> QtOpenDialog::chooseGamesToImport() {
    QFileDialog dialog(QApplication::activeWindow(), services::ApplicationTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The path goes back as chosen, without the search that ignores case, so the file must exist
    // under the very name given.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({QStringLiteral("Zorvel records and CSV files (*.sqlite3 *.csv)"),
                           QStringLiteral("All files (*)")});
    dialog.setDirectory(QDir::homePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return systemPath(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

std::optional<std::string> QtTextInput::askLine(const std::string& question,
                                                const std::string& current, std::size_t maxLength) {
    // While no window of the program is active the parent is null, and the dialog stands on its
    // own.
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(services::ApplicationTitle);
    dialog.setLabelText(QString::fromStdString(question));
    dialog.setTextValue(QString::fromStdString(current));
    // QInputDialog has no setters for a validator or a length, so both go on the line edit inside
    // it. The limit also cuts a current text that is longer. It counts characters while the result
    // is UTF-8: "é" counts as one and comes back as two bytes.
    if (auto* line = dialog.findChild<QLineEdit*>()) {
        line->setValidator(new AnsiValidator(line));
        line->setMaxLength(int(maxLength));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> QtSaveDialog::chooseCsvFile(const std::string& suggestedPath) {
    QFileDialog dialog(QApplication::activeWindow(), services::ApplicationTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    // In this mode Qt asks before it accepts an existing file, so the path returned may name one
    // the user agreed to replace.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")});
    // Added where the typed name has no suffix: "games" comes back as "games.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(fromSystemPath(suggestedPath));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return systemPath(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

std::optional<std::string> QtFolderDialog::chooseFolder(const std::string& current) {
    QFileDialog dialog(QApplication::activeWindow(), services::ApplicationTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const QString folder = fromSystemPath(current);
    dialog.setDirectory(current.empty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A synchronised folder is often reached through a link to another disk: the folder kept is
    // the one the link leads to, which the checks of a folder of the user's own look at.
    const QString chosen = dialog.selectedFiles().first();
    // The canonical path is empty when the folder does not exist; the path as chosen is kept then.
    const QString real = QFileInfo(chosen).canonicalFilePath();
    return systemPath(QDir::toNativeSeparators(real.isEmpty() ? chosen : real));
}

// The two directions differ in encoding: text goes in through fromAnsi and comes out as UTF-8, so
// bytes from textAsUtf8 are not in the form this method takes.
void QtClipboard::setText(const std::string& text) {
    QGuiApplication::clipboard()->setText(fromAnsi(text));
}

std::string QtClipboard::textAsUtf8() {
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtShell::openAddress(const std::string& address) {
    QDesktopServices::openUrl(QUrl(fromAnsi(address)));
}

bool QtHelpViewer::showContents(const std::string& helpFile) {
    const QString path = fromSystemPath(helpFile);
    // Checked before anything is made: false leaves a help window that is already open as it was.
    if (!QFileInfo(path).isFile())
        return false;
    // Made once and reused. Closing only hides the window, since nothing asks for its deletion on
    // close, so its size lasts until the next call.
    if (!window_) {
        window_ = new QTextBrowser(owner_);
        // A widget with a parent is drawn inside it unless it gets window flags, and the parent
        // destroys it. With no owner it is a window already, and ownerless_ has to destroy it.
        if (owner_)
            window_->setWindowFlags(OwnedWindowFlags);
        else
            ownerless_.reset(window_);
        window_->setObjectName("HelpWindow");
        window_->setWindowTitle(QStringLiteral("%1 Help").arg(services::ApplicationTitle));
        window_->setOpenExternalLinks(true);
        window_->resize(520, 600);
        auto* closing = new QAction(window_);
        closing->setShortcut(QKeySequence(Qt::Key_Escape));
        window_->addAction(closing);
        QObject::connect(closing, &QAction::triggered, window_, &QWidget::close);
    }
    window_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    window_->show();
    // show alone may leave a window that is already open behind others and without the keyboard.
    window_->raise();
    window_->activateWindow();
    return true;
}

// Relies on an earlier showContents, which makes the window and loads the page; before that the
// call does nothing. The file's name is not looked at: the topic is an anchor in the page now
// shown.
void QtHelpViewer::showTopic(const std::string&, const std::string& topic) {
    if (window_)
        window_->scrollToAnchor(fromAnsi(topic));
}

void QtBusyPointer::showHourglass() {
    // Qt keeps override cursors on a stack, where each one set needs its own restore. busy_ holds
    // this object's share at one, so two calls here are undone by a single showNormal.
    if (busy_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
}

void QtBusyPointer::showNormal() {
    // A restore without a cursor of its own could take away one set elsewhere.
    if (!busy_)
        return;
    QApplication::restoreOverrideCursor();
    busy_ = false;
}

} // namespace zorvel::platform
