// A 60-card deck loaded, then 60 cards drawn and returned one by one through the window's
// handlers, with the statistics file present and the auto-draw on. Target: under 20 ms.
#include "BenchFiles.h"
#include "BenchRecord.h"

#include "app/GamesWindow.h"
#include "app/TMasterForm.h"
#include "platform/Accessibility.h"
#include "record/RecordFolder.h"
#include "services/DummyServices.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

namespace zorvel::bench {
namespace {

// Shown as at a start, the lists and the options made as the first key pressed on it makes them.
void showWhole(TMasterForm& form) {
    form.show();
    QKeyEvent firstKey(QEvent::ShortcutOverride, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &firstKey);
}

// A record folder "<prefix>shared" of the user's alone, holding the copies of `copies` other
// computers of 10,000 games each, chosen by the settings of the program folder `program`.
void shareRecordFolder(const std::string& prefix, int copies,
                       const std::filesystem::path& program) {
    const auto shared = benchFolder() / (prefix + "shared");
    std::filesystem::create_directories(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::owner_all);
    for (int computer = 0; computer < copies; ++computer) {
        const std::string other =
            (benchFolder() / (prefix + "computer-" + std::to_string(computer)) / "games.sqlite3")
                .string();
        otherComputersRecord(other);
        record::RecordFolder(shared.string(),
                             {record::newComputerId(), "Computer " + std::to_string(computer)})
            .publish(other);
    }
    std::filesystem::create_directories(program);
    std::ofstream(program / "QUILLOX.INI") << "[ZORVEL]\nRecordFolder=" << shared.string()
                                           << "\nComputerId=" << record::newComputerId() << "\n";
}

// The window of a program in `program`, shown whole.
std::unique_ptr<TMasterForm> shownForm(services::DummyServices& services,
                                       const std::filesystem::path& program) {
    std::filesystem::create_directories(program);
    auto form =
        std::make_unique<TMasterForm>(FormServices{services, services, services, services, services,
                                                   services, services, services, services},
                                      (program / "zorvel").string(), "/nowhere/Zorvel.hlp");
    showWhole(*form);
    return form;
}

std::string sixtyCardDeck() {
    std::string content;
    for (int card = 0; card < 20; ++card)
        content += "3 " + cardName(card) + "\r\n";
    return writeBenchFile("sixty.txt", content);
}

void loadDrawAndReturnSixty(benchmark::State& state) {
    const std::string deck = sixtyCardDeck();
    const auto folder = benchFolder() / "program";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(ZORVEL_EXAMPLES "/CardStat.Dat", folder / "CardStat.Dat",
                               std::filesystem::copy_options::overwrite_existing);
    services::DummyServices services;
    TMasterForm form(
        {services, services, services, services, services, services, services, services, services},
        (folder / "zorvel").string(), "/nowhere/Zorvel.hlp");
    showWhole(form);
    auto* deckList = form.findChild<platform::RowListBox*>("DeckList");
    auto* auditList = form.findChild<platform::RowListBox*>("AuditList");
    for (auto _ : state) {
        services.dialogAnswers.push_back(deck);
        form.OpenButtonClick();
        for (int card = 0; card < 60; ++card) {
            form.DeckListMouseUp(deckList, 5, 5);
            form.DeckListDblClick();
        }
        for (int card = 0; card < 60; ++card) {
            form.DeckListMouseUp(auditList, 5, 5);
            form.AuditListDblClick();
        }
        if (form.game().deck().CardsLeft != 60 || !services.messages.empty())
            state.SkipWithError("the round did not come back to the loaded deck");
    }
}
BENCHMARK(loadDrawAndReturnSixty)->Unit(benchmark::kMillisecond);

// The filled record as the user's own, where the program finds it.
void useTheFilledRecord() {
    const auto data = benchFolder() / "data";
    ::setenv("XDG_DATA_HOME", data.string().c_str(), 1);
    filledRecord((data / "zorvel" / "games.sqlite3").string());
}

// Target: the Games window opens on 10,000 games of 50 decks and paints within 200 ms.
void openTheGamesWindow(benchmark::State& state) {
    useTheFilledRecord();
    const auto folder = benchFolder() / "program";
    std::filesystem::create_directories(folder);
    services::DummyServices services;
    TMasterForm form(
        {services, services, services, services, services, services, services, services, services},
        (folder / "zorvel").string(), "/nowhere/Zorvel.hlp");
    showWhole(form);
    for (auto _ : state) {
        form.findChild<QAction*>("PopUpGames")->trigger();
        auto* window = form.findChild<QWidget*>("GamesWindow");
        window->repaint();
        state.PauseTiming();
        if (!services.errors.empty())
            state.SkipWithError("the record could not be read");
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(openTheGamesWindow)->Unit(benchmark::kMillisecond);

// The Matchups tab at 10,000 games of 50 decks and 50 opponent kinds: from a reading asked for
// (as a change of the period or the deck asks for one) until the tab shows its figures,
// painted. Target: within 100 ms.
void paintTheMatchupsTab(benchmark::State& state) {
    useTheFilledRecord();
    services::DummyServices services;
    const auto form = shownForm(services, benchFolder() / "program");
    form->findChild<QAction*>("PopUpGames")->trigger();
    auto* window = form->findChild<GamesWindow*>("GamesWindow");
    auto* tabs = window->findChild<QTabWidget*>("RecordTabs");
    auto* page = window->findChild<QWidget*>("RecordMatchupsPage");
    const auto shown = [window] {
        while (window->reading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    };
    shown();
    for (auto _ : state) {
        state.PauseTiming();
        tabs->setCurrentIndex(0);
        window->repaint();
        state.ResumeTiming();
        window->refresh();
        shown();
        tabs->setCurrentWidget(page);
        window->repaint();
    }
    const auto* matchups = window->findChild<QTableWidget*>("RecordMatchups");
    if (!services.errors.empty() || matchups->rowCount() != OpponentKinds)
        state.SkipWithError("the matchups were not shown");
}
BENCHMARK(paintTheMatchupsTab)->Unit(benchmark::kMillisecond);

// The Games window over three other computers' copies of 10,000 games each in the record
// folder, beside this computer's own 10,000: at the first opening every copy is new; after it,
// only the folder is looked at. Target: within 300 ms to the first paint once the copies were
// seen.
class ThreeComputers {
public:
    ThreeComputers() {
        const auto data = benchFolder() / "shared-data";
        ::setenv("XDG_DATA_HOME", data.string().c_str(), 1);
        const auto own = data / "zorvel" / "games.sqlite3";
        copyAsARecordOfItsOwn(own.string());
        const auto program = benchFolder() / "shared-program";
        shareRecordFolder("", 3, program);
        form_ = shownForm(services_, program);
    }

    // Opened and painted, timed to its first paint; then, untimed, its tables followed until
    // every computer's decks show, and closed again; false where they did not within a minute.
    bool openAndPaint(benchmark::State& state) {
        form_->findChild<QAction*>("PopUpGames")->trigger();
        auto* window = form_->findChild<QWidget*>("GamesWindow");
        window->repaint();
        state.PauseTiming();
        auto* decks = window->findChild<QTableWidget*>("RecordDecks");
        QElapsedTimer waited;
        waited.start();
        while (services_.errors.empty() && decks->rowCount() != Decks && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const bool fine = services_.errors.empty() && decks->rowCount() == Decks;
        delete window;
        state.ResumeTiming();
        return fine;
    }

    // Made for the first benchmark that needs it, and gone before the application object: a
    // window that outlived it would crash the exit.
    static ThreeComputers& once() {
        if (!made_)
            made_ = std::make_unique<ThreeComputers>();
        return *made_;
    }
    static void release() { made_.reset(); }

private:
    static inline std::unique_ptr<ThreeComputers> made_;
    services::DummyServices services_;
    std::unique_ptr<TMasterForm> form_;
};

void openTheGamesWindowOverThreeComputersFirstTime(benchmark::State& state) {
    ThreeComputers& computers = ThreeComputers::once();
    for (auto _ : state)
        if (!computers.openAndPaint(state))
            state.SkipWithError("the other computers' games were not shown");
}
BENCHMARK(openTheGamesWindowOverThreeComputersFirstTime)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void openTheGamesWindowOverThreeComputers(benchmark::State& state) {
    ThreeComputers& computers = ThreeComputers::once();
    for (auto _ : state)
        if (!computers.openAndPaint(state))
            state.SkipWithError("the other computers' games were not shown");
}
BENCHMARK(openTheGamesWindowOverThreeComputers)->Unit(benchmark::kMillisecond);

// The record's long work in the background, as the window's thread lives it: the longest gap
// between two turns of its event loop (a 1 ms timer keeps it turning), and a result given on
// the tracker meanwhile. Targets: no gap over 50 ms, the result within 20 ms, and the Games
// window's first paint within 300 ms with 30,000 games of other computers still to read.
class RecordWorkBench {
public:
    // A program of its own beside a record of 10,000 games, with a 60-card deck to give results
    // with; `sharedCopies` other computers of 10,000 games each in a record folder.
    RecordWorkBench(const std::string& name, int sharedCopies) {
        const auto data = benchFolder() / (name + "-data");
        ::setenv("XDG_DATA_HOME", data.string().c_str(), 1);
        record_ = data / "zorvel" / "games.sqlite3";
        // A record of its own: one that shared another bench's mark and identity would be taken
        // for that computer's copy written elsewhere.
        copyAsARecordOfItsOwn(record_.string());
        const auto program = benchFolder() / (name + "-program");
        if (sharedCopies > 0)
            shareRecordFolder(name + "-", sharedCopies, program);
        form_ = shownForm(services_, program);
        services_.dialogAnswers.push_back(sixtyCardDeck());
        form_->OpenButtonClick();
    }

    const std::filesystem::path& recordFile() const { return record_; }
    services::DummyServices& services() { return services_; }

    // The Games window opened and painted: milliseconds to its first paint, and then to the
    // end of the first turn of the events after it, where its tables are laid out (columns
    // sized to their contents), work of the window's own that any opening has.
    std::pair<double, double> openWindow() {
        const auto begun = std::chrono::steady_clock::now();
        form_->findChild<QAction*>("PopUpGames")->trigger();
        window_ = form_->findChild<QWidget*>("GamesWindow");
        window_->repaint();
        const double painted = since(begun);
        const auto laying = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        return {painted, since(laying)};
    }
    QWidget& window() { return *window_; }
    QString status() const { return window_->findChild<QLabel*>("RecordStatus")->text(); }

    // Turns the event loop until `finished` and the Games window shows the record as it then
    // stands, giving a result on the tracker at its first turn, and reports the longest gap, the
    // result's time and the whole work's time.
    void follow(benchmark::State& state, const std::function<bool()>& finished) {
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        qint64 longest = 0;
        const auto turn = [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        };
        QObject::connect(&ticks, &QTimer::timeout, turn);
        ticks.start(1);
        const auto begun = std::chrono::steady_clock::now();
        double result = -1;
        const auto* games = qobject_cast<const GamesWindow*>(window_);
        while (!finished() || games->reading()) {
            if (result < 0) {
                const auto given = std::chrono::steady_clock::now();
                form_->findChild<QAction*>("PopUpGameWon")->trigger();
                result = since(given);
                turn();
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            turn();
            if (since(begun) > 300000) {
                state.SkipWithError("the work did not end");
                return;
            }
        }
        state.counters["work_ms"] = since(begun);
        state.counters["longest_gap_ms"] = static_cast<double>(longest) / 1e6;
        state.counters["result_ms"] = result;
        if (!services_.errors.empty())
            state.SkipWithError(services_.errors.front().c_str());
    }

private:
    static double since(std::chrono::steady_clock::time_point begun) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun)
            .count();
    }

    services::DummyServices services_;
    std::filesystem::path record_;
    std::unique_ptr<TMasterForm> form_;
    QWidget* window_ = nullptr;
};

void takeInThreeComputersInTheBackground(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RecordWorkBench bench("take-in", 3);
        state.ResumeTiming();
        const auto [painted, laidOut] = bench.openWindow();
        state.counters["first_paint_ms"] = painted;
        state.counters["first_layout_ms"] = laidOut;
        bench.follow(state, [&bench] { return bench.status().isEmpty(); });
        const auto* decks = bench.window().findChild<QTableWidget*>("RecordDecks");
        int games = 0;
        for (int row = 0; row < decks->rowCount(); ++row)
            games += decks->item(row, DeckGames)->text().toInt();
        // This computer's 10,000, the result given meanwhile, and the other three's.
        if (games != 4 * Games + 1)
            state.SkipWithError("the other computers' games were not taken in");
    }
}
BENCHMARK(takeInThreeComputersInTheBackground)->Unit(benchmark::kMillisecond)->Iterations(1);

void importTenThousandGamesInTheBackground(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RecordWorkBench bench("import", 0);
        const std::string other = (benchFolder() / "import-other" / "games.sqlite3").string();
        otherComputersRecord(other);
        bench.openWindow();
        bench.services().importAnswers.push_back(other);
        state.ResumeTiming();
        bench.window().findChild<QPushButton*>("RecordImport")->click();
        bench.follow(state, [&bench] { return bench.status().contains("already in the record"); });
        if (!bench.status().startsWith("10000 games added"))
            state.SkipWithError("the games were not imported");
    }
}
BENCHMARK(importTenThousandGamesInTheBackground)->Unit(benchmark::kMillisecond)->Iterations(1);

void restoreABackupInTheBackground(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RecordWorkBench bench("restore", 0);
        const auto backups = bench.recordFile().parent_path() / "backups";
        std::filesystem::create_directories(backups);
        std::filesystem::permissions(backups, std::filesystem::perms::owner_all);
        std::filesystem::copy_file(filledRecord(), backups / "games-2026-01-01.sqlite3",
                                   std::filesystem::copy_options::overwrite_existing);
        bench.openWindow();
        bench.window().findChild<QPushButton*>("RecordRestore")->click();
        auto* dialog = bench.window().findChild<QDialog*>("RestoreBackupDialog");
        // The restore asks first: yes.
        bench.services().yesNoAnswers.push_back(true);
        state.ResumeTiming();
        dialog->findChild<QPushButton*>("RestoreChosen")->click();
        bench.follow(state, [&bench] { return bench.status().startsWith("Restored from "); });
    }
}
BENCHMARK(restoreABackupInTheBackground)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace zorvel::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    zorvel::platform::installAccessibility();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    zorvel::bench::ThreeComputers::release();
    benchmark::Shutdown();
    // Its records and copies come to hundreds of megabytes.
    std::filesystem::remove_all(zorvel::bench::benchFolder());
    return 0;
}
