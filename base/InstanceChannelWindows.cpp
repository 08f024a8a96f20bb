// The one-instance channel on Windows: a named pipe of the user's logon session that only the
// user may open, taken in turns under a mutex of the session.
#include "base/InstanceChannel.h"
#include "base/WindowsHandle.h"
#include "base/WindowsText.h"

#include <sddl.h>

#include <algorithm>
#include <vector>

namespace zorvel {
namespace {

// The pipe's buffer holds a whole message: a start never waits for the running program to read.
constexpr DWORD PipeBufferBytes = 8192;
// And the answer: the running program never waits for the start to read it.
constexpr DWORD AnswerBufferBytes = 64;
// How long a start waits for a running program that is busy with another start.
constexpr DWORD BusyWaitMilliseconds = 2000;

// The security identifier of the user a process runs as, as text ("S-1-5-21-…").
std::wstring userOfProcess(HANDLE process) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    const WindowsHandle tokenHandle(token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        return {};
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return {};
    std::wstring result = text;
    ::LocalFree(text);
    return result;
}

const std::wstring& currentUser() {
    static const std::wstring user = userOfProcess(::GetCurrentProcess());
    return user;
}

// Whether the program at the other end of a pipe runs as this user: a pipe of the user's name
// made first by a stranger gets no message.
bool serverIsUser(HANDLE pipe) {
    ULONG processId = 0;
    if (!::GetNamedPipeServerProcessId(pipe, &processId))
        return false;
    const WindowsHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    return process && !currentUser().empty() && userOfProcess(process.get()) == currentUser();
}

// An access list that lets only the user in: for the pipe and for the lock beside it.
class OnlyTheUser {
public:
    explicit OnlyTheUser(const std::wstring& user) {
        const std::wstring text = L"O:" + user + L"D:P(A;;GA;;;" + user + L")";
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                                    &descriptor_, nullptr))
            descriptor_ = nullptr;
    }
    OnlyTheUser(const OnlyTheUser&) = delete;
    OnlyTheUser& operator=(const OnlyTheUser&) = delete;
    ~OnlyTheUser() { ::LocalFree(descriptor_); }
    explicit operator bool() const { return descriptor_ != nullptr; }
    SECURITY_ATTRIBUTES* attributes() {
        attributes_ = SECURITY_ATTRIBUTES{sizeof attributes_, descriptor_, FALSE};
        return &attributes_;
    }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

// Simultaneous starts take turns under a mutex of the session named after the pipe: Windows
// refuses a second first instance of a pipe, but Wine does not. Without the mutex (a stranger's
// of that name) the starts go on without turns.
class Turn {
public:
    Turn(const std::wstring& pipe, OnlyTheUser& security) {
        const std::wstring name = L"Local\\" + pipe.substr(pipe.find_last_of(L'\\') + 1);
        mutex_ = WindowsHandle(::CreateMutexW(security.attributes(), FALSE, name.c_str()));
        if (mutex_) {
            const DWORD waited =
                ::WaitForSingleObject(mutex_.get(), InstanceChannel::TurnWaitMilliseconds);
            held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        }
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn() {
        if (held_)
            ::ReleaseMutex(mutex_.get());
    }

private:
    WindowsHandle mutex_;
    bool held_ = false;
};

// An overlapped operation on a handle, its completion signalled on an event of its own. An
// operation still running when it goes is cancelled and waited for: the system writes into it.
struct Overlapped {
    explicit Overlapped(bool signalled)
        : event(::CreateEventW(nullptr, TRUE, signalled ? TRUE : FALSE, nullptr)) {}
    Overlapped(const Overlapped&) = delete;
    Overlapped& operator=(const Overlapped&) = delete;

    // Ready for the next operation on `handle`.
    OVERLAPPED* begin(HANDLE handle) {
        ::ResetEvent(event.get());
        state = OVERLAPPED{};
        state.hEvent = event.get();
        running = handle;
        return &state;
    }
    // True when the operation finished (with `bytes`), false while it runs or when it failed;
    // then GetLastError() tells which (ERROR_IO_INCOMPLETE: still running).
    bool finished(DWORD& bytes) {
        if (::GetOverlappedResult(running, &state, &bytes, FALSE)) {
            running = nullptr;
            return true;
        }
        if (::GetLastError() != ERROR_IO_INCOMPLETE)
            running = nullptr;
        return false;
    }
    void cancel() {
        if (running == nullptr)
            return;
        DWORD bytes = 0;
        if (::CancelIoEx(running, &state) || ::GetLastError() != ERROR_NOT_FOUND)
            ::GetOverlappedResult(running, &state, &bytes, TRUE);
        running = nullptr;
    }

    WindowsHandle event;
    OVERLAPPED state{};
    HANDLE running = nullptr;
};

// Runs one read or write begun on `io` to its end within the deadline (GetTickCount64's time);
// cancelled at the deadline. The bytes it moved, or nothing.
template <typename Begin>
std::optional<DWORD> withinDeadline(Overlapped& io, ULONGLONG deadline, Begin begin) {
    if (!begin() && ::GetLastError() != ERROR_IO_PENDING) {
        io.running = nullptr;
        return std::nullopt;
    }
    const ULONGLONG now = ::GetTickCount64();
    const DWORD left = deadline > now ? static_cast<DWORD>(deadline - now) : 0;
    DWORD bytes = 0;
    if (::WaitForSingleObject(io.event.get(), left) != WAIT_OBJECT_0 || !io.finished(bytes)) {
        io.cancel();
        return std::nullopt;
    }
    return bytes;
}

// The message written to the running program, and its answer read back, before the deadline.
bool handOver(HANDLE pipe, std::string_view message, ULONGLONG deadline) {
    Overlapped io(false);
    while (!message.empty()) {
        const auto written = withinDeadline(io, deadline, [&] {
            return ::WriteFile(pipe, message.data(), static_cast<DWORD>(message.size()), nullptr,
                               io.begin(pipe));
        });
        if (!written || *written == 0)
            return false;
        message.remove_prefix(*written);
    }
    std::string answer;
    char buffer[16];
    while (answer.find('\n') == std::string::npos && answer.size() < sizeof buffer) {
        // A program that closes without an answer is on its way out.
        const auto read = withinDeadline(io, deadline, [&] {
            return ::ReadFile(pipe, buffer, sizeof buffer, nullptr, io.begin(pipe));
        });
        if (!read || *read == 0)
            return false;
        answer.append(buffer, *read);
    }
    return answer == InstanceChannel::Answer;
}

} // namespace

struct InstanceChannel::Listener {
    Listener(std::wstring pipeName, const std::wstring& user)
        : name(std::move(pipeName)), security(user), connecting(false) {}
    ~Listener() { connecting.cancel(); }

    const std::wstring name;
    // The user alone may open the pipe; kept as long as new instances are made with it.
    OnlyTheUser security;
    WindowsHandle pipe;
    Overlapped connecting;
    // A start connected before the wait began: no operation runs, the event was set by hand.
    bool connectedAtOnce = false;

    // Makes the next instance a start connects to and waits for that start. False when the
    // system refuses; the first instance is refused when another program has made it.
    bool listen(bool first) {
        pipe = WindowsHandle(::CreateNamedPipeW(
            name.c_str(),
            PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
            PIPE_UNLIMITED_INSTANCES, AnswerBufferBytes, PipeBufferBytes, 0,
            security.attributes()));
        connectedAtOnce = false;
        if (!pipe)
            return false;
        if (!::ConnectNamedPipe(pipe.get(), connecting.begin(pipe.get()))) {
            const DWORD error = ::GetLastError();
            // A start that connected between the two calls (and may have gone again, leaving
            // its message in the pipe): nothing more will signal it.
            if (error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA) {
                connecting.running = nullptr;
                connectedAtOnce = true;
                ::SetEvent(connecting.event.get());
            } else if (error != ERROR_IO_PENDING) {
                connecting.running = nullptr;
                pipe = WindowsHandle();
                return false;
            }
        }
        return true;
    }

    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
};

struct InstanceChannel::Incoming::Connection {
    explicit Connection(WindowsHandle connected) : pipe(std::move(connected)), reading(true) {}
    ~Connection() { reading.cancel(); }

    WindowsHandle pipe;
    // Signalled at first, so that the first look starts the first read.
    Overlapped reading;
    bool pending = false;
    char buffer[1024];
};

std::string InstanceChannel::privateFolder() {
    const std::wstring& user = currentUser();
    DWORD session = 0;
    if (user.empty() || !::ProcessIdToSessionId(::GetCurrentProcessId(), &session))
        return {};
    return "\\\\.\\pipe\\Zorvel-" + narrow(user) + "-" + std::to_string(session);
}

InstanceChannel::Role InstanceChannel::start(const std::string& folder, std::string_view message) {
    const std::wstring& user = currentUser();
    if (folder.empty() || user.empty())
        return Role::Alone;
    auto listener = std::make_unique<Listener>(wide(folder), user);
    if (!listener->security)
        return Role::Alone;
    const Turn turn(listener->name, listener->security);
    // Tried a few times within the answer's wait: the running program may be between two
    // instances, or (without turns) another start may be making the pipe.
    const ULONGLONG deadline = ::GetTickCount64() + AnswerWaitMilliseconds;
    for (int attempt = 0; attempt < 10 && ::GetTickCount64() < deadline; ++attempt) {
        const WindowsHandle running(::CreateFileW(
            listener->name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
            FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
        if (running) {
            if (!serverIsUser(running.get()))
                return Role::Alone;
            if (handOver(running.get(), message, ::GetTickCount64() + AnswerWaitMilliseconds))
                return Role::HandedOver;
            // Frozen, or on its way out: this start takes the channel over, beside a pipe the
            // frozen program may still hold.
            if (listener->listen(true) || listener->listen(false)) {
                listener_ = std::move(listener);
                return Role::Listening;
            }
            return Role::Alone;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_PIPE_BUSY) {
            const ULONGLONG now = ::GetTickCount64();
            ::WaitNamedPipeW(listener->name.c_str(),
                             now < deadline ? static_cast<DWORD>(std::min<ULONGLONG>(
                                                  deadline - now, BusyWaitMilliseconds))
                                            : 1);
            continue;
        }
        // A pipe of this name that the user may not open is a stranger's.
        if (error != ERROR_FILE_NOT_FOUND)
            return Role::Alone;
        if (listener->listen(true)) {
            listener_ = std::move(listener);
            return Role::Listening;
        }
        // Another start made the first instance a moment ago: hand the message to it.
        if (::GetLastError() != ERROR_ACCESS_DENIED)
            return Role::Alone;
    }
    return Role::Alone;
}

InstanceChannel::InstanceChannel() = default;

InstanceChannel::~InstanceChannel() = default;

void InstanceChannel::close() {
    // The pipe's name goes with its last instance.
    listener_.reset();
}

InstanceChannel::WaitHandle InstanceChannel::waitHandle() const {
    return listener_ ? reinterpret_cast<WaitHandle>(listener_->connecting.event.get())
                     : NoWaitHandle;
}

std::unique_ptr<InstanceChannel::Incoming> InstanceChannel::acceptFromUser() {
    outOfRoom_ = false;
    if (!listener_)
        return nullptr;
    // The next instance a start connects to, made again where the system had no room for it:
    // until then the event stays unsignalled, so that nothing waits on it in vain.
    const auto listenAgain = [this] {
        if (listener_->listen(false))
            return true;
        ::ResetEvent(listener_->connecting.event.get());
        outOfRoom_ = true;
        return false;
    };
    if (!listener_->pipe && !listenAgain())
        return nullptr;
    if (::WaitForSingleObject(listener_->connecting.event.get(), 0) != WAIT_OBJECT_0)
        return nullptr;
    DWORD bytes = 0;
    if (!listener_->connectedAtOnce && !listener_->connecting.finished(bytes)) {
        // The start went before it was taken.
        listener_->connecting.cancel();
        listenAgain();
        return nullptr;
    }
    WindowsHandle connected = std::move(listener_->pipe);
    // Only this user can open the pipe: whoever connected is the user.
    listenAgain();
    return std::make_unique<Incoming>(std::make_unique<Incoming::Connection>(std::move(connected)));
}

InstanceChannel::Incoming::Incoming(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

InstanceChannel::Incoming::~Incoming() = default;

InstanceChannel::WaitHandle InstanceChannel::Incoming::waitHandle() const {
    return reinterpret_cast<WaitHandle>(connection_->reading.event.get());
}

void InstanceChannel::Incoming::answer() {
    // A few bytes into the pipe's empty buffer: they never wait for long.
    Overlapped writing(false);
    withinDeadline(writing, ::GetTickCount64() + 100, [&] {
        return ::WriteFile(connection_->pipe.get(), Answer.data(),
                           static_cast<DWORD>(Answer.size()), nullptr,
                           writing.begin(connection_->pipe.get()));
    });
}

std::optional<std::optional<std::string>> InstanceChannel::Incoming::readMore() {
    Connection& connection = *connection_;
    for (;;) {
        if (connection.pending) {
            DWORD got = 0;
            // Still running: nothing yet. Failed: the connection broke. (A plain
            // std::optional(…) here would be the inner type, and a read still running would
            // read as a broken connection.)
            using Read = std::optional<std::optional<std::string>>;
            if (!connection.reading.finished(got))
                return ::GetLastError() == ERROR_IO_INCOMPLETE ? Read()
                                                               : Read(std::optional<std::string>());
            connection.pending = false;
            if (auto line = line_.add(std::string_view(connection.buffer, got)))
                return line;
        }
        DWORD got = 0;
        if (!::ReadFile(connection.pipe.get(), connection.buffer, sizeof connection.buffer, &got,
                        connection.reading.begin(connection.pipe.get())) &&
            ::GetLastError() != ERROR_IO_PENDING)
            return std::optional<std::string>();
        connection.pending = true;
    }
}

} // namespace zorvel
