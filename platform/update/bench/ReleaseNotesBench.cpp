// What release notes cost when a check finds them: on the updater's worker, reading the feed
// that carries them and reducing the notes; on the main thread, showing them in the update
// dialog (the notes set, the dialog laid out and shown) and, apart, its first paint. One row
// per case of testing/HostileNotes.h and for simple notes: the main thread's rows are how long
// each of its two turns is held.

#include "platform/update/Appcast.h"
#include "platform/update/ReleaseNotes.h"
#include "platform/update/UpdateDialog.h"

#include "testing/HostileNotes.h"

#include <QTextBrowser>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace update;

const HostDescription host{QStringLiteral("Zindle"), QStringLiteral("1.0")};

// Reading the feed (worker).
void readFeed(benchmark::State& state, const QByteArray& feed)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Appcast::parse(feed));
    state.counters["feed_KiB"] = double(feed.size()) / 1024;
}

// Reducing the notes (worker).
void reduceNotes(benchmark::State& state, const QString& notes)
{
    qsizetype length = 0;
    for (auto _ : state)
        length = ReleaseNotes::fromDescription(notes).text().size();
    state.counters["shown_characters"] = double(length);
}

// Showing the release in a fresh dialog (main thread); then, apart, its first paint.
struct Release {
    explicit Release(const QByteArray& feed)
        : item(Appcast::parse(feed).items().front()), notes(ReleaseNotes::fromDescription(item.itemDescription))
    {
    }
    AppcastItem item;
    ReleaseNotes notes;
};

void showNotes(benchmark::State& state, const QByteArray& feed)
{
    const Release release(feed);
    for (auto _ : state) {
        auto dialog = std::make_unique<UpdateDialog>();
        dialog->showUpdateFound(host, release.item, release.notes);
        dialog->show();
        benchmark::DoNotOptimize(dialog->releaseNotes()->document());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}

void paintNotes(benchmark::State& state, const QByteArray& feed)
{
    const Release release(feed);
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<UpdateDialog>();
        dialog->showUpdateFound(host, release.item, release.notes);
        dialog->show();
        state.ResumeTiming();
        benchmark::DoNotOptimize(dialog->grab());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}

// The cases, registered as the program starts (the notes at the limit are made once, here).
bool registerCases()
{
    std::vector<testing_support::HostileNotes> cases = testing_support::hostileReleaseNotes();
    cases.push_back({"simple notes", [] {
        return QStringLiteral("<h3>What is new</h3><ul><li>Freeze holds <b>longer</b>.</li><li>Crush sounds "
                              "<i>warmer</i>.</li></ul><p>See <a href=\"https://vartlow.com/\">our site</a>.</p>");
    }});
    for (const auto& made : cases) {
        const std::string name = made.name;
        const QString notes = made.make();
        const QByteArray feed = testing_support::feedWithNotes(notes);
        benchmark::RegisterBenchmark(("read feed/" + name).c_str(), readFeed, feed)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("reduce notes/" + name).c_str(), reduceNotes, notes)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("show/" + name).c_str(), showNotes, feed)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("first paint/" + name).c_str(), paintNotes, feed)->Unit(benchmark::kMillisecond);
    }
    return true;
}

const bool registered = registerCases();

} // namespace
