#include "FormFixture.h"
#include "WindowTests.h"

#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QApplication>
#include <QTest>

namespace zorvel::testing {

FormFixture::FormFixture() = default;

FormFixture::~FormFixture() { destroy(); }

void FormFixture::writeSettings(const std::string& content) {
    QFile file(path("QUILLOX.INI"));
    file.open(QIODevice::WriteOnly);
    file.write(content.data(), static_cast<qint64>(content.size()));
}

void FormFixture::writeStatistics() {
    QFile::copy(QStringLiteral(ZORVEL_EXAMPLES "/CardStat.Dat"), path("CardStat.Dat"));
}

std::string FormFixture::settings() const {
    QFile file(path("QUILLOX.INI"));
    if (!file.open(QIODevice::ReadOnly))
        return "(no file)";
    return file.readAll().toStdString();
}

TMasterForm& FormFixture::create() {
    form_ = std::make_unique<TMasterForm>(
        FormServices{services, services, services, services, services, services},
        QFile::encodeName(path("zorvel")).toStdString(), "/opt/zorvel/Zorvel.hlp");
    form_->show();
    return *form_;
}

void FormFixture::destroy() { form_.reset(); }

QString FormFixture::picture(const char* surface) {
    return control<platform::PictureSurface>(surface)->pictureName();
}

QString FormFixture::cardDescript() {
    return control<QPlainTextEdit>("CardDescript")->toPlainText();
}

QWidget* FormFixture::target(const char* name) {
    if (auto* list = control<platform::RowListBox>(name))
        return list->viewport();
    return widget(name);
}

QPoint FormFixture::rowPoint(const char* list, int row) {
    return control<platform::RowListBox>(list)->rowRect(row).center();
}

void FormFixture::press(const char* name, QPoint point, Qt::MouseButton button) {
    QTest::mousePress(target(name), button, {}, point);
}

void FormFixture::release(const char* name, QPoint point, Qt::MouseButton button) {
    QTest::mouseRelease(target(name), button, {}, point);
}

void FormFixture::click(const char* name, QPoint point, Qt::MouseButton button) {
    QTest::mouseClick(target(name), button, {}, point);
}

void FormFixture::doubleClick(const char* name, QPoint point) {
    QTest::mouseDClick(target(name), Qt::LeftButton, {}, point);
}

void FormFixture::move(const char* name, QPoint point, Qt::MouseButtons held) {
    QWidget* receiver = target(name);
    QMouseEvent event(QEvent::MouseMove, point, receiver->mapToGlobal(point), Qt::NoButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
}

} // namespace zorvel::testing

namespace zorvel::testing {

std::vector<WindowTestClass>& windowTestClasses() {
    static std::vector<WindowTestClass> classes;
    return classes;
}

} // namespace zorvel::testing
