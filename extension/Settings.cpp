/*
 * Holds the effect's parameter model, the three meter levels and the update notice, and links them
 * to the effect's Audio Unit. The constructor builds every parameter from a constexpr table
 * indexed by address and hands them to the base class in tree order. configureAudioUnit links the
 * unit weakly, starts a repeating timer whose pollKernel routes render-side parameter changes and
 * meter readings into the model, and starts one update-feed check. The check parses the feed on a
 * worker and sets updateDetails back on the main thread when the feed names a heavier version.
 */
#include "extension/Settings.h"

#include "extension/ModePresets.h"
#include "extension/SimpleSparklerChecker.h"
#include "extension/ZindleAudioUnit.h"

#include "platform/audiounit/ParameterTree.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/RepeatingTimer.h"
#include "platform/update/FeedAddress.h"
#include "platform/update/FeedFetch.h"
#include "platform/update/OnceWarning.h"
#include "platform/update/VersionWeight.h"

#include <QByteArray>

#include <optional>
#include <span>
#include <string_view>

namespace zindle {

namespace {

using Unit = au::ParameterUnit;
using A = ParameterAddress;

// One row of the parameter table.
struct ParameterSpec {
    std::uint64_t address;
    std::string_view identifier;
    std::string_view name;
    Unit unit;
    float minimum;
    float maximum;
    float defaultValue;
    // These spans point at the constexpr arrays below; makeParameter copies them into owned
    // vectors.
    std::span<const std::string_view> valueStrings;    // empty: none
    std::span<const std::uint64_t> dependentAddresses; // empty: none
};

// Index order gives each entry its value: with minimum 0, "Voiced" is 0 and "Auto Voice" is 3,
// matching the voiceMode row's range 0 to 3.
constexpr std::string_view voiceModeStrings[] = {"Voiced", "Unvoiced", "Auto Noise", "Auto Voice"};
constexpr std::string_view mainModeStrings[] = {"Retro", "Modern"};
constexpr std::string_view retroModeStrings[] = {"Nuvo", "Tazmania", "Talkbox"};
// In the order the presets load them.
constexpr std::uint64_t mainModeDependents[] = {A::retroMode, A::voiceMode, A::whiteNoiseLevel,
                                                A::whiteNoiseThreshold, A::quality, A::formantShift,
                                                A::crush, A::compress, A::lowPassFilter, A::highPassFilter};
// Same as mainModeDependents without retroMode itself, which would otherwise list itself as its
// own dependent.
constexpr std::uint64_t retroModeDependents[] = {A::voiceMode, A::whiteNoiseLevel, A::whiteNoiseThreshold,
                                                 A::quality, A::formantShift, A::crush,
                                                 A::compress, A::lowPassFilter, A::highPassFilter};

// The effect's parameters, in address order.
constexpr std::array<ParameterSpec, A::count> parameterTable{{
    {A::quality, "quality", "Quality", Unit::indexed, 1, 48, 48, {}, {}},
    {A::whiteNoiseLevel, "whiteNoiseLevel", "UV Level", Unit::decibels, -60, 6, -20, {}, {}},
    {A::whiteNoiseThreshold, "whiteNoiseThreshold", "Threshold", Unit::linearGain, 0, 1, 0.3f, {}, {}},
    {A::highPassFilter, "highPassFilter", "High Pass", Unit::boolean, 0, 1, 0, {}, {}},
    {A::outputGain, "outputGain", "Output", Unit::decibels, -60, 6, 0, {}, {}},
    {A::voiceInputGain, "voiceInputGain", "Voice In", Unit::decibels, -60, 6, 0, {}, {}},
    {A::synthInputGain, "synthInputGain", "Synth In", Unit::decibels, -60, 6, 0, {}, {}},
    {A::voiceMode, "voiceMode", "Voice Mode", Unit::indexed, 0, 3, 0, voiceModeStrings, {}},
    {A::formantShift, "formantShift", "Shift", Unit::absoluteCents, -1200, 1200, 0, {}, {}},
    {A::lowPassFilter, "lowPassFilter", "Low Pass", Unit::boolean, 0, 1, 0, {}, {}},
    {A::crush, "crush", "Crush", Unit::boolean, 0, 1, 0, {}, {}},
    {A::compress, "compress", "Compress", Unit::boolean, 0, 1, 0, {}, {}},
    {A::mainMode, "mainMode", "Main Mode", Unit::indexed, 0, 1, 1, mainModeStrings, mainModeDependents},
    {A::retroMode, "retroMode", "Retro Mode", Unit::indexed, 0, 2, 2, retroModeStrings, retroModeDependents},
    {A::freeze, "freeze", "Freeze", Unit::boolean, 0, 1, 0, {}, {}},
}};

// Each row's index must equal its address, so byAddress_[spec.address] and parameter(address) find
// the right row without a search.
static_assert([] {
    for (std::size_t i = 0; i < parameterTable.size(); ++i)
        if (parameterTable[i].address != i)
            return false;
    return true;
}(), "the parameter table is in address order");

std::shared_ptr<mossbell::AudioParameter> makeParameter(const ParameterSpec& spec)
{
    // An empty span maps to nullopt rather than to an empty vector, so a parameter without value
    // strings or dependents carries none.
    std::optional<std::vector<std::string>> valueStrings;
    if (!spec.valueStrings.empty())
        valueStrings.emplace(spec.valueStrings.begin(), spec.valueStrings.end());
    std::optional<std::vector<au::ParameterAddress>> dependents;
    if (!spec.dependentAddresses.empty())
        dependents.emplace(spec.dependentAddresses.begin(), spec.dependentAddresses.end());
    return mossbell::AudioParameter::create(spec.address, std::string(spec.identifier), std::string(spec.name),
                                            spec.unit, {spec.minimum, spec.maximum}, spec.defaultValue,
                                            mossbell::AudioParameter::ValueIncrement::linear(),
                                            std::move(valueStrings), std::move(dependents));
}

} // namespace

// The member initialisers rely on declaration order: clock_ is declared before both dates, so
// clock_() is ready when lastMeterDate_ is set. Both dates start at construction time, so the
// meters do not begin decaying within the first meterHold.
Settings::Settings(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      lastMeterDate_(clock_()),
      lastDecayDate_(lastMeterDate_),
      updateFeedUrl_(update::feedAddress().url)
{
    // Fills byAddress_ in address order; the static_assert guarantees that every slot is filled
    // exactly once.
    for (const ParameterSpec& spec : parameterTable)
        byAddress_[spec.address] = makeParameter(spec);

    // The tree order differs from address order, for example mainMode comes first here but has
    // address 12, so the shared pointers are reordered rather than rebuilt.
    std::vector<std::shared_ptr<mossbell::AudioParameter>> inTreeOrder;
    inTreeOrder.reserve(treeOrder.size());
    for (const std::uint64_t address : treeOrder)
        inTreeOrder.push_back(byAddress_[address]);
    setupParameters(std::move(inTreeOrder));
}

Settings::~Settings()
{
    // No timer exists when configureAudioUnit never saw a ZindleAudioUnit.
    if (!pollTimer_)
        return;
    if (foundation::mainQueue::isMainThread())
        pollTimer_->invalidate();
    else // a Qt timer stops only on its own thread; its action finds no model meanwhile
        foundation::mainQueue::async([timer = std::move(pollTimer_)] { timer->invalidate(); });
}

std::shared_ptr<Settings> Settings::sharedSettings()
{
    // Requires the object to be owned by a shared_ptr; the cast is sound because this is a
    // Settings.
    return std::static_pointer_cast<Settings>(shared_from_this());
}

void Settings::updateLevels(double synthIn, double voiceIn, double out)
{
    synthInLevel_.set(synthIn);
    voiceInLevel_.set(voiceIn);
    outLevel_.set(out);
}

foundation::ObservationToken Settings::observeSynthInLevel(std::function<void(double)> callback)
{
    return synthInLevel_.observe(std::move(callback));
}

foundation::ObservationToken Settings::observeVoiceInLevel(std::function<void(double)> callback)
{
    return voiceInLevel_.observe(std::move(callback));
}

foundation::ObservationToken Settings::observeOutLevel(std::function<void(double)> callback)
{
    return outLevel_.observe(std::move(callback));
}

// Example: -30 dB gives (-30 + 60) / 60 * 100 = 50; -60 and below give 0, and 0 dB and above give
// 100.
double Settings::levelFromDecibels(float decibels)
{
    // Written so that NaN reads as silence.
    if (!(decibels > -60.0f))
        return 0.0;
    if (decibels >= 0.0f)
        return 100.0;
    return (double(decibels) + 60.0) / 60.0 * 100.0;
}

void Settings::configureAudioUnit(const std::shared_ptr<mossbell::MossAudioUnit>& audioUnit)
{
    // The base runs first even for other units; everything below applies only to this effect's own
    // unit.
    ParameterSettings::configureAudioUnit(audioUnit);

    const auto unit = std::dynamic_pointer_cast<ZindleAudioUnit>(audioUnit);
    if (!unit)
        return;
    zindleAU_ = unit;

    // Stops a timer left from an earlier configure, so only one poll runs at a time.
    if (pollTimer_)
        pollTimer_->invalidate();
    // The timer never keeps the model alive.
    pollTimer_ = std::make_shared<foundation::RepeatingTimer>(pollInterval, [weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock())
            static_cast<Settings&>(*self).pollKernel();
    });

    if (const auto& tree = unit->parameterTree()) {
        // Host's threads: the value the kernel holds, render events included. Once the unit is
        // gone, the parameter's own stored value (asking value() would come back here).
        tree->setImplementorValueProvider(
            [weakUnit = std::weak_ptr<ZindleAudioUnit>(unit)](const au::Parameter& parameter) -> au::AUValue {
                if (const auto alive = weakUnit.lock())
                    return alive->kernel().parameterValue(parameter.address());
                return parameter.storedValue();
            });
    }

    // Each configuration of this unit starts one feed check.
    checkForUpdates();
}

bool Settings::isPolling() const { return pollTimer_ && pollTimer_->isValid(); }

void Settings::pollKernel()
{
    const auto unit = zindleAU_.lock();
    if (!unit)
        return;
    // Without a live unit, the poll changes nothing, and the meters neither update nor decay.
    DSPKernel& kernel = unit->kernel();

    // Routing hands the value back to the unit, which stores it without raising the bit again.
    const std::uint32_t changed = kernel.takeChangedMask();
    // Bit n of the mask stands for address n. Example: a mask with bits 0 and 12 set routes
    // quality and then mainMode, in ascending order.
    for (std::uint64_t address = 0; address < A::count; ++address) {
        if (changed & (std::uint32_t(1) << address))
            setValue(kernel.parameterValue(address), address, mossbell::ParameterEditor::parameterObserver);
    }

    // Fresh readings replace the levels and skip the decay entirely for this tick.
    const bool fresh = kernel.takeMetersReady();
    const TimePoint now = clock_();
    if (fresh) {
        lastMeterDate_ = now;
        const auto db = kernel.meterDb();
        updateLevels(levelFromDecibels(db[DSPKernel::synthInputMeter]), levelFromDecibels(db[DSPKernel::voiceInputMeter]),
                     levelFromDecibels(db[DSPKernel::outputMeter]));
        return;
    }

    // No audio lately: let the meters fall, one halving per hold period, to 0 once all are small.
    if (now - lastMeterDate_ <= meterHold)
        return;
    // Spaces the decay steps: at most one halving per meterHold.
    if (clock_() - lastDecayDate_ <= meterHold)
        return;
    lastDecayDate_ = clock_();
    const double synthIn = synthInLevel_.get() * 0.5;
    const double voiceIn = voiceInLevel_.get() * 0.5;
    const double out = outLevel_.get() * 0.5;
    // Example: levels of 40, 20 and 10 become 20, 10 and 5; on the next step all three fall below
    // 5 together and are set to 0. The levels are zeroed only when every halved level is under 5.
    if (synthIn >= 5.0 || voiceIn >= 5.0 || out >= 5.0)
        updateLevels(synthIn, voiceIn, out);
    else
        updateLevels(0.0, 0.0, 0.0);
}

const std::optional<mossbell::UpdateAvailableDetails>& Settings::updateDetails() const
{
    // Records the read, so an observer tracking this access is told when setUpdateDetails runs.
    updateDetailsRegistrar_.access();
    return updateDetails_;
}

void Settings::setUpdateDetails(std::optional<mossbell::UpdateAvailableDetails> details)
{
    updateDetails_ = std::move(details);
    updateDetailsRegistrar_.didChange();
}

foundation::ObservationToken Settings::observeUpdateDetails(std::function<void()> callback)
{
    return updateDetailsRegistrar_.addObserver(std::move(callback));
}

void Settings::checkForUpdates(std::function<void()> finished)
{
    // An empty feed address ends the check at once, and finished is still called.
    if (updateFeedUrl_.isEmpty()) {
        if (finished)
            finished();
        return;
    }
    // The plug-in's own weight is computed once, before the fetch, and captured for the later
    // comparison.
    const std::int64_t ownWeight = update::convertVersionToWeight(pluginVersion());
    // Capturing sharedSettings() keeps the model alive until the check ends.
    auto check = [self = sharedSettings(), ownWeight, finished = std::move(finished)](
                           foundation::FetchResult result) mutable {
        // Whatever body arrived is read, whatever the status; no response ends the check. A
        // redirect off the feed's rule is the feed's fault, not the network's: it is said, once.
        if (!result.succeeded()) {
            if (result.refusedRedirect) {
                // Function-static, so it is shared by every Settings instance in the process.
                static update::OnceWarning warning;
                warning.warn(QStringLiteral("zindle: %1; the effect's update check ends there")
                                 .arg(update::redirectRefusal(*result.refusedRedirect)));
            }
            if (finished)
                finished();
            return;
        }
        // The fetch hands the body over on the main thread; a feed is the network's, so it is
        // read on a worker, and the one store into the notice comes back to the main thread,
        // where the header reads it. A check that outlives the application ends unheard.
        foundation::globalQueue::async<std::optional<QString>>(
            [body = std::move(result.body)] {
                SimpleSparklerChecker checker;
                checker.parse(body);
                return checker.latestVersion();
            },
            [self = std::move(self), ownWeight, finished = std::move(finished)](std::optional<QString> latest) {
                // Only a strictly heavier version sets the notice. An equal or older version, or a
                // feed without versions, leaves any earlier notice in place.
                if (latest && ownWeight < update::convertVersionToWeight(latest->toStdString()))
                    self->setUpdateDetails(mossbell::UpdateAvailableDetails{latest->toStdString()});
                if (finished)
                    finished();
            });
    };
    // The URL is read at call time, so setUpdateFeedUrl affects only later checks.
    update::fetchFeed(updateFeedUrl_, std::move(check));
}

void Settings::updateDependentValues(std::uint64_t address, float value)
{
    // The mainMode value is passed as a callable, so it is read only if the presets need it. Each
    // preset value is routed with source ui, in the order the presets list them.
    const auto presets = modePresetValues(address, value, [this] { return mainMode()->value(); });
    for (const PresetValue& preset : presets)
        setValue(preset.value, preset.address, mossbell::ParameterEditor::ui);
}

} // namespace zindle
