/*
 * Tests how Settings polls a ZindleAudioUnit's DSP kernel. The tests cover routing render-side
 * parameter changes back into the model, turning meter decibels into levels, letting levels decay
 * under a manual clock, and what happens once the unit or the model is released. Each test gets
 * its unit, its settings and its clock from test::ConnectedModel. A test moves the kernel with
 * setParameter(..., true) and then calls pollKernel directly or lets the poll timer call it.
 * RecordingSettings captures each routed change, so tests can check both the order of changes and
 * which editor made them.
 */
#include "ModelTestSupport.h"
#include "TestHost.h"

#include "dsp/tests/TestSignals.h"
#include "platform/audiounit/ParameterTree.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace zindle {
namespace {

using A = ParameterAddress;
using namespace std::chrono_literals;
using mossbell::ParameterEditor;

// Settings that record every routed change.
class RecordingSettings : public Settings {
public:
    using Settings::Settings;
    // One setValue call. The defaulted equality lets a test compare a whole record at once.
    struct Routed {
        std::uint64_t address;
        float value;
        ParameterEditor source;
        friend bool operator==(const Routed&, const Routed&) = default;
    };
    std::vector<Routed> routed;

    // The change is recorded before the base call, so the record's order is the order Settings
    // routes in. The base call still applies the value, so the model's state stays as it would be
    // without recording.
    void setValue(float value, au::ParameterAddress address, ParameterEditor source) override
    {
        routed.push_back({address, value, source});
        Settings::setValue(value, address, source);
    }
};

TEST(KernelPoll, ChangedParametersAreRoutedInAddressOrderOnce)
{
    test::ConnectedModel<RecordingSettings> model;
    DSPKernel& kernel = model.unit->kernel();
    // As parameter render events leave them.
    kernel.setParameter(A::mainMode, 0.0f, true);
    // This is set after mainMode but is expected first below, so routing follows address order,
    // not the order of the changes.
    kernel.setParameter(A::highPassFilter, 1.0f, true);
    // Building the connected model may already route values, so only what the next poll routes is
    // kept.
    model.settings->routed.clear();

    model.settings->pollKernel();
    ASSERT_GE(model.settings->routed.size(), 3u);
    EXPECT_EQ(model.settings->routed[0], (RecordingSettings::Routed{A::highPassFilter, 1.0f, ParameterEditor::parameterObserver}));
    EXPECT_EQ(model.settings->routed[1], (RecordingSettings::Routed{A::mainMode, 0.0f, ParameterEditor::parameterObserver}));
    // A mainMode of 0 selects Retro. Routing it applies the Retro preset, whose changes come after
    // the observer changes and are tagged as user interface edits.
    EXPECT_EQ(model.settings->routed[2], (RecordingSettings::Routed{A::retroMode, 2.0f, ParameterEditor::ui}))
        << "then the Retro preset, as user changes";
    // A zero mask shows that pollKernel took the changed bits, and that writing the preset back
    // into the kernel set no new ones.
    EXPECT_EQ(kernel.takeChangedMask(), 0u) << "the mask is taken, and routing back does not raise it again";

    // The routed values reach the model only once the main queue runs, so the values are checked
    // after that.
    test::runMainQueue();
    EXPECT_EQ(model.value(A::highPassFilter), 1.0f);
    EXPECT_EQ(model.value(A::mainMode), 0.0f);
    // A quality of 30 is not among the changes set above, so it can only come from the preset.
    EXPECT_EQ(model.value(A::quality), 30.0f) << "routing mainMode applied its preset";

    model.settings->routed.clear();
    model.settings->pollKernel();
    EXPECT_TRUE(model.settings->routed.empty()) << "a change is mirrored once";
}

TEST(KernelPoll, DecibelsToLevels)
{
    // These pairs fit a linear map from the range -60..0 dB onto 0..100, clamped at both ends. For
    // example, -45 dB gives (−45 + 60) / 60 × 100 = 25. Minus infinity and NaN give 0, and plus
    // infinity gives 100.
    const std::pair<float, double> cases[] = {
        {-60.0f, 0.0},  {-80.0f, 0.0},  {0.0f, 100.0},
        {6.0f, 100.0},  {-30.0f, 50.0}, {-45.0f, 25.0},
        {-std::numeric_limits<float>::infinity(), 0.0},
        {std::numeric_limits<float>::infinity(), 100.0},
        {std::numeric_limits<float>::quiet_NaN(), 0.0},
    };
    for (const auto& [decibels, level] : cases)
        EXPECT_DOUBLE_EQ(Settings::levelFromDecibels(decibels), level) << decibels;
}

class Meters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Render resources must be allocated before host.render can return ok.
        model.unit->allocateRenderResources();
        host.setInput(0, {dsp::test::sine(4096, 220.0, 44100.0, 0.25)});
        host.setInput(1, {dsp::test::sawtooth(4096, 110.0, 44100.0, 0.5)});
    }
    // Renders one meter interval of frames: the kernel publishes one set of readings.
    void renderOneMeterInterval()
    {
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(host.render(DSPKernel::meterInterval / 4), au::status::ok);
    }
    std::tuple<double, double, double> levels() const
    {
        return {model.settings->synthInLevel(), model.settings->voiceInLevel(),
                model.settings->outLevel()};
    }

    // model is declared before host, so it is built first. host's initializer dereferences
    // model.unit.
    test::ConnectedModel<> model;
    test::TestHost host{*model.unit};
};

TEST_F(Meters, FreshReadingsMoveTheLevelsAndKeepThemLive)
{
    for (int round = 0; round < 3; ++round) {
        renderOneMeterInterval();
        const auto db = model.unit->kernel().meterDb();
        // Between readings the clock runs on; readings keep coming, so there is no decay.
        model.clock.advance(1s);
        model.settings->pollKernel();
        const auto [synth, voice, out] = levels();
        // Each level is exactly the converted reading, so a fresh reading replaces the level
        // outright, with no blending or decay.
        EXPECT_DOUBLE_EQ(synth, Settings::levelFromDecibels(db[DSPKernel::synthInputMeter])) << round;
        EXPECT_DOUBLE_EQ(voice, Settings::levelFromDecibels(db[DSPKernel::voiceInputMeter])) << round;
        EXPECT_DOUBLE_EQ(out, Settings::levelFromDecibels(db[DSPKernel::outputMeter])) << round;
        // A level above 50 means a reading above -30 dB.
        EXPECT_GT(synth, 50.0);
        EXPECT_GT(voice, 50.0);
        EXPECT_GT(out, 0.0);
        EXPECT_EQ(model.settings->lastMeterDate(), model.clock.now);
    }
}

TEST_F(Meters, WithoutReadingsTheLevelsHalveEveryHoldPeriodThenDropToZero)
{
    // This sets the levels directly. No reading was rendered, so only decay can change them.
    model.settings->updateLevels(100.0, 40.0, 8.0);
    const std::tuple<double, double, double> steps[] = {
        {50.0, 20.0, 4.0}, {25.0, 10.0, 2.0}, {12.5, 5.0, 1.0}, {6.25, 2.5, 0.5}, {0.0, 0.0, 0.0}};

    // Exactly one hold period after the levels were set, they stay. Decay needs strictly more time
    // than meterHold.
    model.clock.advance(Settings::meterHold);
    model.settings->pollKernel();
    EXPECT_EQ(levels(), std::make_tuple(100.0, 40.0, 8.0)) << "not more than the hold period yet";

    // Each step halves all three levels, until the fifth step zeroes them. Halving there would
    // give 3.125, 1.25 and 0.25.
    for (const auto& step : steps) {
        model.clock.advance(1ms);
        model.settings->pollKernel();
        EXPECT_EQ(levels(), step);
        // The hold is counted from each step's time, so the next step waits a full period again.
        EXPECT_EQ(model.settings->lastDecayDate(), model.clock.now);
        const auto held = levels();
        model.clock.advance(Settings::meterHold - 1ms);
        model.settings->pollKernel();
        EXPECT_EQ(levels(), held) << "at most one step per hold period";
        // The two advances add up to exactly meterHold since the step. Only the next loop's extra
        // 1 ms passes it.
        model.clock.advance(1ms);
        model.settings->pollKernel();
        EXPECT_EQ(levels(), held) << "exactly one hold period after the last step is not more than it";
    }
}

TEST_F(Meters, AReadingResetsTheHold)
{
    // Advancing 1 s first puts the last decay well in the past, so only the reading can explain
    // why the levels are held.
    model.clock.advance(1s);
    renderOneMeterInterval();
    model.settings->pollKernel();
    const auto live = levels();

    model.clock.advance(Settings::meterHold);
    model.settings->pollKernel();
    EXPECT_EQ(levels(), live) << "held since the last reading, although the last decay is long ago";
    model.clock.advance(1ms);
    model.settings->pollKernel();
    // One millisecond past the hold, the level decays by one step, which halves it.
    EXPECT_DOUBLE_EQ(std::get<0>(levels()), std::get<0>(live) / 2);
}

TEST(KernelPoll, NothingHappensOnceTheUnitIsGone)
{
    test::ConnectedModel<RecordingSettings> model;
    model.unit->kernel().setParameter(A::crush, 1.0f, true);
    model.settings->updateLevels(80.0, 80.0, 80.0);
    // After the test's reference is dropped, pollKernel neither routes the pending crush change
    // nor decays the levels, even 10 s later.
    model.unit.reset();
    model.clock.advance(10s);
    model.settings->routed.clear();
    model.settings->pollKernel();
    EXPECT_TRUE(model.settings->routed.empty());
    EXPECT_EQ(model.settings->synthInLevel(), 80.0) << "no decay without a unit";
}

TEST(ValueProvider, TheHostReadsTheKernelThenTheStoredValueOnceTheUnitIsGone)
{
    test::ConnectedModel model;
    const auto tree = model.unit->parameterTree();
    const auto level = tree->parameter(A::whiteNoiseLevel);

    // A render event moved the kernel; the tree parameter itself still stores the old value.
    model.unit->kernel().setParameter(A::whiteNoiseLevel, -7.0f, true);
    // value() comes from the kernel through the tree's value provider, while storedValue keeps the
    // default of -20.
    EXPECT_EQ(level->value(), -7.0f);
    EXPECT_EQ(level->storedValue(), -20.0f);
    for (const auto& parameter : tree->allParameters())
        EXPECT_EQ(parameter->value(), model.unit->kernel().parameterValue(parameter->address()));

    model.unit.reset();
    // With the unit gone, reads fall back to the stored value, and mainMode shows its default of
    // 1.
    EXPECT_EQ(level->value(), -20.0f) << "the stored value, without asking the provider again";
    EXPECT_EQ(tree->parameter(A::mainMode)->value(), 1.0f);
}

// An Audio Unit the framework can drive that is not the effect's own.
class OtherUnit : public mossbell::MossAudioUnit {
public:
    OtherUnit()
        : MossAudioUnit({au::fourCharCode("aufx"), au::fourCharCode("othr"), au::fourCharCode("Test")}),
          inputs_(*this, au::BusType::input, {}),
          outputs_(*this, au::BusType::output, {})
    {
    }
    au::AudioBusArray& inputBusses() override { return inputs_; }
    au::AudioBusArray& outputBusses() override { return outputs_; }
    au::InternalRenderBlock internalRenderBlock() override { return {}; }
    // Records each pushed value, so the test can count how configureAudioUnit initialises a unit
    // that is not a ZindleAudioUnit.
    void setParameter(std::uint64_t address, float value) override { pushed.push_back({address, value}); }

    std::vector<std::pair<std::uint64_t, float>> pushed;

private:
    au::AudioBusArray inputs_;
    au::AudioBusArray outputs_;
};

TEST(KernelPoll, AnotherKindOfUnitGetsTheBaseConfigurationOnly)
{
    test::ManualClock clock;
    const auto settings = std::make_shared<Settings>(clock.function());
    settings->setUpdateFeedUrl(test::refusedFeedUrl());
    const auto unit = std::make_shared<OtherUnit>();
    // The other unit still gets a tree of 15 parameters with every value pushed, mainMode first.
    // It gets no poll timer and no value provider, and zindleAU stays null.
    settings->configureAudioUnit(unit);

    ASSERT_TRUE(unit->parameterTree());
    EXPECT_EQ(unit->parameterTree()->allParameters().size(), 15u);
    ASSERT_EQ(unit->pushed.size(), 15u) << "every value pushed";
    EXPECT_EQ(unit->pushed.front(), (std::pair<std::uint64_t, float>{A::mainMode, 1.0f}));
    EXPECT_EQ(settings->audioUnit(), unit);
    EXPECT_EQ(settings->zindleAU(), nullptr);
    EXPECT_FALSE(settings->isPolling()) << "no timer";
    EXPECT_FALSE(unit->parameterTree()->hasImplementorValueProvider()) << "no provider";
    // A count of one means nothing, such as a pending update check, kept a copy of the settings.
    EXPECT_EQ(settings.use_count(), 1) << "no update check holds the model";
}

// Counts the timer events that reach QTimer objects of the main thread.
class TimerEventCounter : public QObject {
public:
    // The filter sits on the application, so it sees events sent to every object, not only to one
    // timer.
    TimerEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~TimerEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only timer events sent to QTimer objects are counted. Returning false lets every event
        // through unchanged.
        if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched))
            ++count;
        return false;
    }
};

TEST(PollTimer, PollsAt60HzUntilTheModelIsReleased)
{
    auto model = std::make_unique<test::ConnectedModel<>>();
    EXPECT_TRUE(model->settings->isPolling());

    // The running timer mirrors a render-side change by itself.
    model->unit->kernel().setParameter(A::freeze, 1.0f, true);
    EXPECT_TRUE(test::spinUntil([&] { return model->value(A::freeze) == 1.0f; }));

    TimerEventCounter counter;
    EXPECT_TRUE(test::spinUntil([&] { return counter.count >= 6; })) << "it keeps firing";

    // Released by its owner: nothing else keeps it (the refused update check ends quickly).
    std::weak_ptr<Settings> watch = model->settings;
    // The test keeps the unit, so its kernel outlives the model. That lets it check below that the
    // changed mask is left untouched.
    const auto unit = model->unit;
    model.reset();
    EXPECT_TRUE(test::spinUntil([&] { return watch.expired(); }));
    counter.count = 0;
    // The predicate never holds, so this just runs the loop for the given timeout.
    test::spinUntil([] { return false; }, 200);
    EXPECT_EQ(counter.count, 0) << "the poll timer stopped with its model";

    unit->kernel().setParameter(A::crush, 1.0f, true);
    test::spinUntil([] { return false; }, 100);
    // Only crush's bit is set, so no poll took the mask after the model was released.
    EXPECT_EQ(unit->kernel().takeChangedMask(), 1u << A::crush) << "nobody polls any more";
}

TEST(PollTimer, ReleasedOnAnotherThreadTheTimerStopsOnTheMainThread)
{
    test::ConnectedModel model;
    // This waits until the update check has let go, so the reset on the other thread drops the
    // last reference.
    ASSERT_TRUE(test::spinUntil([&] { return model.settings.use_count() == 1; })) << "the update check ended";
    std::weak_ptr<Settings> watch = model.settings;
    // The settings are moved into the lambda, so their destructor runs on the other thread. The
    // weak pointer has expired by the time join returns.
    std::thread([settings = std::move(model.settings)]() mutable { settings.reset(); }).join();
    EXPECT_TRUE(watch.expired());

    // Once the main queue has run, no QTimer receives any timer event during the spin.
    test::runMainQueue();
    TimerEventCounter counter;
    test::spinUntil([] { return false; }, 200);
    EXPECT_EQ(counter.count, 0);
}

TEST(PollTimer, ASecondConfigurationReplacesTheTimer)
{
    test::ConnectedModel model;
    const auto second = std::make_shared<ZindleAudioUnit>();
    // Configuring a second unit makes it the one that is polled. Its compress change reaches the
    // model, while the first unit's crush bit stays in that unit's mask.
    model.settings->configureAudioUnit(second);
    EXPECT_EQ(model.settings->zindleAU(), second);
    EXPECT_TRUE(model.settings->isPolling());

    second->kernel().setParameter(A::compress, 1.0f, true);
    model.unit->kernel().setParameter(A::crush, 1.0f, true);
    EXPECT_TRUE(test::spinUntil([&] { return model.value(A::compress) == 1.0f; }));
    EXPECT_EQ(model.unit->kernel().takeChangedMask(), 1u << A::crush) << "the first unit is not polled";
}

} // namespace
} // namespace zindle
