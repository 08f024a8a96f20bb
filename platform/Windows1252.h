#pragma once

#include <QString>
#include <QValidator>

#include <string>
#include <string_view>

namespace zorvel::platform {

// The program's texts are Windows-1252 bytes; Qt's are Unicode. Conversion happens only here.
QString fromAnsi(std::string_view text);
std::string toAnsi(const QString& text);
// Whether every character of `text` has its byte in Windows-1252, so that toAnsi keeps it.
bool fitsAnsi(const QString& text);

// An editor's check that refuses, as they are typed or pasted, the characters that the
// program's 8-bit text cannot hold: what the editor shows is what the program keeps.
class AnsiValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace zorvel::platform
