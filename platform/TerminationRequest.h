#pragma once

#include <QObject>

#include <memory>

namespace zorvel::platform {

// The system or the session ending the program, turned into an ordinary event, so the program
// ends the way its Close button ends it. POSIX: SIGTERM and SIGHUP, as a session's end or a
// package manager sends them, waited for on a socket. Windows: the end of the session (log off,
// shut down), which asks the program to save before it is ended; `taskkill` closes the window
// itself.
class TerminationRequest : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequest(QObject* parent = nullptr);
    ~TerminationRequest() override;

signals:
    void requested();

private:
    std::unique_ptr<QObject> watch_;
};

} // namespace zorvel::platform
