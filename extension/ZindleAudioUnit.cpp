/*
 * Presents the vocoder kernel to a host as an effect Audio Unit. It has two input buses, stereo
 * voice and mono side chain, and one stereo output bus. Allocation reads the formats the host
 * settled on, sizes the two buffered input buses, initialises the kernel with the fixed mix and
 * compressor settings, and configures the process helper that builds the render block. Parameters,
 * bypass and frame limits all go straight to the kernel.
 */
#include "extension/ZindleAudioUnit.h"

#include <array>

namespace zindle {

namespace {

// Any number of channels in, any number out.
constexpr std::array<au::ChannelCapability, 2> channelCapabilityPairs{{{-1, -2}, {-1, -2}}};

std::shared_ptr<au::AudioBus> makeBus(std::uint32_t channels)
{
    return std::make_shared<au::AudioBus>(au::AudioFormat::standard(ZindleAudioUnit::defaultSampleRate, channels));
}

} // namespace

const au::ComponentDescription ZindleAudioUnit::description{
    au::componentType::effect, au::fourCharCode("voco"), au::fourCharCode("Vart")};

// processHelper_ takes the kernel and both buffered buses, which are declared before it and so are
// already constructed. outputBus_ is built before outputs_ for the same reason, since outputs_
// takes it.
ZindleAudioUnit::ZindleAudioUnit(const au::ComponentDescription& componentDescription)
    : MossAudioUnit(componentDescription),
      processHelper_(kernel_, voiceBufferedBus_, sideBufferedBus_),
      outputBus_(makeBus(2)),
      inputs_(*this, au::BusType::input, {makeBus(2), makeBus(1)}),
      outputs_(*this, au::BusType::output, {outputBus_})
{
}

ZindleAudioUnit::~ZindleAudioUnit() = default;

// The rate comes from output bus 0, so the latency follows a rate change the host makes on that
// bus.
double ZindleAudioUnit::latency() const
{
    // The vocoder's real delay for the settings, so that a host that compensates by it lines
    // the output up with its inputs.
    return kernel_.latency(outputs_[0].format().sampleRate());
}

std::span<const au::ChannelCapability> ZindleAudioUnit::channelCapabilities() const
{
    return channelCapabilityPairs;
}

std::optional<au::SampleRateRange> ZindleAudioUnit::supportedSampleRates() const
{
    return au::SampleRateRange{minimumSampleRate, maximumSampleRate};
}

void ZindleAudioUnit::setParameter(std::uint64_t address, float value)
{
    kernel_.setParameter(address, value, false);
}

void ZindleAudioUnit::doAllocateRenderResources()
{
    // Reads the formats at allocation time, after the host has had its chance to change them from
    // the 44100 Hz defaults.
    const au::AudioFormat voiceFormat = inputs_[0].format();
    const au::AudioFormat sideFormat = inputs_[1].format();
    const au::AudioFormat outputFormat = outputs_[0].format();
    const au::FrameCount maxFrames = maximumFramesToRender();

    // Both buffered buses are initialised and sized before the helper is configured, since the
    // render block reads from them.
    voiceBufferedBus_.init(voiceFormat, "Main");
    sideBufferedBus_.init(sideFormat, "Side Chain");
    voiceBufferedBus_.allocateRenderResources(maxFrames);
    sideBufferedBus_.allocateRenderResources(maxFrames);

    kernel_.initialize(voiceOnlyOutput, outputFormat.sampleRate(), maxFrames, wetMix, dryMix, compressorRatio,
                       compressorThreshold, compressorAttackMs, compressorReleaseMs);

    processHelper_.configure(voiceFormat.channelCount(), sideFormat.channelCount(), outputFormat.channelCount(),
                             maxFrames);
}

// Only the kernel's vocoder is released here; the buffered buses keep their buffers until the next
// allocation reinitialises them.
void ZindleAudioUnit::doDeallocateRenderResources() { kernel_.releaseVocoder(); }

} // namespace zindle
