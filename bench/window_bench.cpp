// A 60-card deck loaded, then 60 cards drawn and returned one by one through the window's
// handlers, with the statistics file present and the auto-draw on. Target: under 20 ms.
#include "BenchFiles.h"
#include "BenchRecord.h"

#include "app/TMasterForm.h"
#include "platform/Accessibility.h"
#include "record/RecordFolder.h"
#include "services/DummyServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTableWidget>
#include <QWidget>

#include <cstdlib>
#include <fstream>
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

// Target: the record window opens on 10,000 games of 50 decks and paints within 200 ms.
void openTheRecordWindow(benchmark::State& state) {
    const auto data = benchFolder() / "data";
    ::setenv("XDG_DATA_HOME", data.string().c_str(), 1);
    filledRecord((data / "zorvel" / "games.sqlite3").string());
    const auto folder = benchFolder() / "program";
    std::filesystem::create_directories(folder);
    services::DummyServices services;
    TMasterForm form(
        {services, services, services, services, services, services, services, services, services},
        (folder / "zorvel").string(), "/nowhere/Zorvel.hlp");
    showWhole(form);
    for (auto _ : state) {
        form.findChild<QAction*>("PopUpGames")->trigger();
        auto* window = form.findChild<QWidget*>("RecordWindow");
        window->repaint();
        state.PauseTiming();
        if (!services.errors.empty())
            state.SkipWithError("the record could not be read");
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(openTheRecordWindow)->Unit(benchmark::kMillisecond);

// The record window over three other computers' copies of 10,000 games each in the record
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
        const auto shared = benchFolder() / "shared";
        std::filesystem::create_directories(shared);
        std::filesystem::permissions(shared, std::filesystem::perms::owner_all);
        for (int computer = 0; computer < 3; ++computer) {
            const std::string other =
                (benchFolder() / ("computer-" + std::to_string(computer)) / "games.sqlite3")
                    .string();
            otherComputersRecord(other);
            record::RecordFolder(shared.string(),
                                 {record::newComputerId(), "Computer " + std::to_string(computer)})
                .publish(other);
        }
        const auto program = benchFolder() / "shared-program";
        std::filesystem::create_directories(program);
        std::ofstream(program / "QUILLOX.INI")
            << "[ZORVEL]\nRecordFolder=" << shared.string()
            << "\nComputerId=" << record::newComputerId() << "\n";
        form_ = std::make_unique<TMasterForm>(FormServices{services_, services_, services_,
                                                           services_, services_, services_,
                                                           services_, services_, services_},
                                              (program / "zorvel").string(), "/nowhere/Zorvel.hlp");
        showWhole(*form_);
    }

    // Opened, painted and closed again; false where it could not be.
    bool openAndPaint(benchmark::State& state) {
        form_->findChild<QAction*>("PopUpGames")->trigger();
        auto* window = form_->findChild<QWidget*>("RecordWindow");
        window->repaint();
        state.PauseTiming();
        const bool fine = services_.errors.empty() &&
                          window->findChild<QTableWidget*>("RecordDecks")->rowCount() == Decks;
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

void openTheRecordWindowOverThreeComputersFirstTime(benchmark::State& state) {
    ThreeComputers& computers = ThreeComputers::once();
    for (auto _ : state)
        if (!computers.openAndPaint(state))
            state.SkipWithError("the other computers' games were not shown");
}
BENCHMARK(openTheRecordWindowOverThreeComputersFirstTime)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void openTheRecordWindowOverThreeComputers(benchmark::State& state) {
    ThreeComputers& computers = ThreeComputers::once();
    for (auto _ : state)
        if (!computers.openAndPaint(state))
            state.SkipWithError("the other computers' games were not shown");
}
BENCHMARK(openTheRecordWindowOverThreeComputers)->Unit(benchmark::kMillisecond);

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
    return 0;
}
