#include "PlaybackTestSupport.h"
#include "PrivateJackServer.h"
#include "ProbeUnit.h"
#include "TempDirectory.h"

#include "tools/zindle-host/AudioDataReader.h"
#include "tools/zindle-host/JackOutput.h"
#include "tools/zindle-host/LoopPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include <signal.h>

namespace zindlehost {
namespace {

using test::ProbeUnit;
using test::ramp;
using test::waitUntil;

// A loop player on a client of the test's own JACK server.
class JackPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.available())
            GTEST_SKIP() << "no jackd here (Debian package jackd2)";
        // The server is ready once a client gets in.
        std::unique_ptr<JackOutput> output;
        ASSERT_TRUE(waitUntil([&] {
            output = JackOutput::open();
            return output || server.exited();
        }));
        ASSERT_TRUE(output) << "jackd ended:\n" << server.log();
        jack = output.get();
        unit.recordCalls = false;
        player = std::make_unique<LoopPlayer>(unit, LoopSource{voiceReader, voice.frames()},
                                              LoopSource{carrierReader, carrier.frames()}, std::move(output));
    }

    // Stops the player: nothing renders once that returns.
    void expectStopped()
    {
        player->stop();
        EXPECT_FALSE(unit.renderResourcesAllocated());
        const long calls = unit.renderCalls.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(unit.renderCalls.load(), calls) << "nothing renders once stop returns";
    }

    test::TempDirectory directory;
    test::PrivateJackServer server{directory / "jackd.log"};
    ProbeUnit unit;
    const AudioData voice{22050, {ramp(1000, 1.0f)}};
    const AudioData carrier{22050, {ramp(700, -1.0f)}};
    AudioDataReader voiceReader{voice};
    AudioDataReader carrierReader{carrier};
    const JackOutput* jack = nullptr;
    std::unique_ptr<LoopPlayer> player;
};

TEST_F(JackPlayback, ThePlayerRendersInTheServersProcessCallback)
{
    EXPECT_EQ(jack->kind(), AudioOutput::Kind::jack);
    EXPECT_EQ(jack->sampleRate(), 48000);
    EXPECT_EQ(jack->blockSize(), 256u);
    player->start();
    EXPECT_EQ(unit.inputBusses()[0].format().sampleRate(), 48000) << "the loops take the server's rate";
    EXPECT_EQ(unit.maximumFramesToRender(), 256u);
    EXPECT_EQ(jack->connectedPorts(), 2) << "to the dummy driver's playback ports";
    EXPECT_EQ(player->outputDescription(), "audio: JACK (system playback)");
    EXPECT_TRUE(waitUntil([&] { return player->blocksRendered() >= 20; })) << server.log();
    EXPECT_EQ(player->failedRenderCalls(), 0u);
    expectStopped();
}

// A server that goes away takes its process thread with it: the player goes on in real time
// without it (the effect's meters keep moving), from where it was, and plays to the server again
// once it is back.
TEST_F(JackPlayback, ThePlayerGoesOnWhileTheServerIsAwayAndReturnsToIt)
{
    player->start();
    ASSERT_TRUE(waitUntil([&] { return player->blocksRendered() >= 20; })) << server.log();
    server.stop(SIGKILL);
    const std::uint64_t blocks = player->blocksRendered();
    EXPECT_TRUE(waitUntil([&] { return player->blocksRendered() >= blocks + 100; }))
        << player->blocksRendered() - blocks << " blocks since the server went";

    server.start();
    EXPECT_TRUE(waitUntil([&] {
        const auto ports = server.ports();
        return ports && ports->find("zindle-host:left\n   system:playback_1\n") != std::string::npos;
    })) << server.ports().value_or("no server\n") << server.log();
    EXPECT_EQ(unit.allocations, 1) << "the effect went on as it was";
    EXPECT_EQ(player->failedRenderCalls(), 0u);
    expectStopped();
}

} // namespace
} // namespace zindlehost
