/*
 * Tests that a ResourceTable makes a row only when it is read, makes each row once, and hands
 * every reader the same object, including eight threads racing to the first read. Each test uses
 * its own counter array, so counts from one table never mix with the other's.
 */
#include "platform/assets/ResourceTable.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace {

enum class Shade { light, medium, dark };
inline constexpr std::array allShades = {Shade::light, Shade::medium, Shade::dark};

// Counts how often a table made each row. Not copyable: a table hands out the one it made.
struct Swatch {
    // The constructor bumps its row's counter, so a count tells how many times the table called
    // make for that row.
    Swatch(Shade row, std::array<std::atomic<int>, 3>& made) : shade(row) { ++made[std::size_t(row)]; }
    // With copying deleted, make's result must be built in place in the table's static, so of can
    // only hand out that one object.
    Swatch(const Swatch&) = delete;
    Shade shade;
};

std::array<std::atomic<int>, 3> madeByFirstTable{};
Swatch makeSwatch(Shade shade)
{
    return Swatch(shade, madeByFirstTable);
}

TEST(ResourceTable, MakesARowOnItsFirstReadOnlyAndHandsOutThatOneEveryTime)
{
    using Swatches = assets::ResourceTable<allShades, makeSwatch>;
    // This runs before any of call, so any non-zero count would mean rows were made eagerly.
    for (const auto& count : madeByFirstTable)
        EXPECT_EQ(count, 0) << "nothing is made before it is read";

    const Swatch& light = Swatches::of(Shade::light);
    const Swatch& dark = Swatches::of(Shade::dark);
    EXPECT_EQ(light.shade, Shade::light);
    EXPECT_EQ(dark.shade, Shade::dark);
    EXPECT_EQ(&Swatches::of(Shade::light), &light);
    EXPECT_EQ(&Swatches::of(Shade::dark), &dark);
    EXPECT_EQ(madeByFirstTable[std::size_t(Shade::light)], 1);
    EXPECT_EQ(madeByFirstTable[std::size_t(Shade::medium)], 0) << "a row never read is never made";
    EXPECT_EQ(madeByFirstTable[std::size_t(Shade::dark)], 1);
}

std::array<std::atomic<int>, 3> madeBySecondTable{};

TEST(ResourceTable, ReadersRacingToTheFirstReadGetTheOneResourceMadeOnce)
{
    using Swatches = assets::ResourceTable<allShades, [](Shade shade) { return Swatch(shade, madeBySecondTable); }>;
    constexpr int readers = 8;
    // The latch releases all eight threads together so they reach of for the same row at once.
    std::latch start(readers);
    std::vector<const Swatch*> seen(readers);
    std::vector<std::thread> threads;
    for (int i = 0; i < readers; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[std::size_t(i)] = &Swatches::of(Shade::medium);
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const Swatch* swatch : seen)
        EXPECT_EQ(swatch, seen.front());
    EXPECT_EQ(seen.front()->shade, Shade::medium);
    // One construction despite eight racing readers shows the per-row guard let only one of them
    // make it.
    EXPECT_EQ(madeBySecondTable[std::size_t(Shade::medium)], 1);
}

} // namespace
