#include "FormFixture.h"
#include "WindowTests.h"

#include "base/Files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

namespace zorvel::testing {

// The user's own settings, kept game and record of games lie inside the fixture's folder, never in
// the real home folder, and never pass from one test to the next.
FormFixture::FormFixture() {
#ifdef Q_OS_WIN
    qputenv("APPDATA", QDir::toNativeSeparators(folder_.filePath("config")).toUtf8());
    qputenv("LOCALAPPDATA", QDir::toNativeSeparators(folder_.filePath("state")).toUtf8());
#else
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.filePath("config")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder_.filePath("state")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder_.filePath("data")));
#endif
}

FormFixture::~FormFixture() {
    destroy();
}

void FormFixture::writeSettings(const std::string& content) {
    QFile file(path("QUILLOX.INI"));
    file.open(QIODevice::WriteOnly);
    file.write(content.data(), static_cast<qint64>(content.size()));
}

void FormFixture::writeStatistics() {
    QFile::copy(QStringLiteral(ZORVEL_EXAMPLES "/CardStat.Dat"), path("CardStat.Dat"));
}

std::string FormFixture::settings() const {
    // What the running window stored in the background, on disk first.
    if (form_)
        form_->game().settleWrites();
    QFile file(path("QUILLOX.INI"));
    if (!file.open(QIODevice::ReadOnly))
        return "(no file)";
    return file.readAll().toStdString();
}

std::string FormFixture::madeHere(std::string lines) {
    const std::string_view end = files::nativeLineEnding();
    for (std::size_t at = 0; (at = lines.find('\n', at)) != std::string::npos; at += end.size())
        lines.replace(at, 1, end);
    return lines;
}

TMasterForm& FormFixture::create() {
    createUnpainted();
    if (!QTest::qWaitForWindowExposed(form_.get()))
        qFatal("the window was not shown");
    // The whole window, as the first key pressed on it makes it: the tests use its lists and
    // options in every state.
    QKeyEvent firstKey(QEvent::ShortcutOverride, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &firstKey);
    if (!form_->findChild<QWidget*>("DeckList"))
        qFatal("the first key on the window did not make its lists");
    return *form_;
}

TMasterForm& FormFixture::createUnpainted() {
    form_ = std::make_unique<TMasterForm>(
        FormServices{services, services, services, services, services, services, services, services,
                     services},
        QFile::encodeName(path("zorvel")).toStdString(), "/opt/zorvel/Zorvel.hlp");
    form_->show();
    return *form_;
}

std::string FormFixture::writeDeck(const QString& name, const QByteArray& content) {
    QFile file(path(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return QFile::encodeName(path(name)).toStdString();
}

void FormFixture::openDeckList(const QString& name, const QByteArray& content) {
    services.dialogAnswers.push_back(writeDeck(name, content));
    click("OpenButton");
}

void FormFixture::destroy() {
    form_.reset();
}

QString FormFixture::picture(const char* surface) {
    return control<platform::PictureSurface>(surface)->pictureName();
}

QString FormFixture::cardDescript() {
    return control<QLabel>("CardDescript")->text();
}

QWidget* FormFixture::target(const char* name) {
    if (auto* list = control<platform::RowListBox>(name))
        return list->viewport();
    return widget(name);
}

QPoint FormFixture::rowPoint(const char* list, int row) {
    return control<platform::RowListBox>(list)->rowRect(row).center();
}

// Mouse events enter through the window, as the system delivers them: the window finds the
// control under the pointer, a pressed control keeps the pointer, and two presses in a row
// make a double click.
QPoint FormFixture::windowPoint(const char* name, QPoint point) {
    return target(name)->mapTo(form_.get(), point);
}

void FormFixture::press(const char* name, QPoint point, Qt::MouseButton button) {
    QTest::mousePress(form_->windowHandle(), button, {}, windowPoint(name, point));
}

void FormFixture::release(const char* name, QPoint point, Qt::MouseButton button) {
    QTest::mouseRelease(form_->windowHandle(), button, {}, windowPoint(name, point));
}

void FormFixture::click(const char* name, QPoint point, Qt::MouseButton button) {
    QTest::mouseClick(form_->windowHandle(), button, {}, windowPoint(name, point));
}

void FormFixture::doubleClick(const char* name, QPoint point) {
    QTest::mouseDClick(form_->windowHandle(), Qt::LeftButton, {}, windowPoint(name, point));
}

void FormFixture::move(const char* name, QPoint point) {
    QTest::mouseMove(form_->windowHandle(), windowPoint(name, point));
}

void FormFixture::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_->windowHandle(), key, modifiers);
}

} // namespace zorvel::testing

namespace zorvel::testing {

std::vector<WindowTestClass>& windowTestClasses() {
    static std::vector<WindowTestClass> classes;
    return classes;
}

} // namespace zorvel::testing
