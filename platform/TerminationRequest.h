#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace zorvel::platform {

// SIGTERM and SIGHUP, as a session's end or a package manager sends them, turned into an
// ordinary event, so the program ends the way its Close button ends it. Waits on a socket:
// nothing runs until a signal comes.
class TerminationRequest : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequest(QObject* parent = nullptr);
    ~TerminationRequest() override;

signals:
    void requested();

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace zorvel::platform
