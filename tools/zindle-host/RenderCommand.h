#pragma once

#include "tools/zindle-host/ParameterArguments.h"

#include "platform/audiounit/RenderBlock.h"

#include <filesystem>
#include <ostream>
#include <vector>

namespace zindlehost {

struct Console;

/// What `zindle-host render` was asked to do.
struct RenderOptions {
    std::filesystem::path voice;
    std::filesystem::path carrier;
    std::filesystem::path output;
    std::vector<ParameterAssignment> settings; // applied in this order
    std::vector<AutomationLane> automation;
    au::FrameCount blockSize = 512;
};

/// Levels and shape of one signal of a render.
struct SignalReport {
    std::filesystem::path path;
    double sampleRate = 0.0;
    std::size_t channels = 0;
    std::size_t frames = 0;
    double peakDb = 0.0; // over the finite samples
    double rmsDb = 0.0;
    std::size_t notANumber = 0; // samples left out of the levels
    std::size_t infinite = 0;
};

/// What a render did, for the summary.
struct RenderSummary {
    SignalReport voice;
    SignalReport carrier;
    bool carrierResampled = false;
    bool carrierLooped = false;
    SignalReport output;
    std::size_t latencyFrames = 0; // the effect's latency, rendered past the voice and dropped from the start
    double renderSeconds = 0.0;  // reading the inputs as they are rendered, the render calls, writing
    double totalSeconds = 0.0;   // opening the inputs, loading the effect, rendering
};

/// Renders options.voice against options.carrier through the installed effect, with the
/// settings and automation, into options.output (which appears whole or not at all), block by
/// block as the inputs are read: its memory does not grow with the voice's length. The
/// effect's latency with the settings is compensated (OfflineRenderer::render). The carrier
/// is read through once first. A progress bar goes to console.err when console.progress.
/// Throws HostError; usage, before anything is read, when the output is one of the inputs (the
/// same file by any name, of any kind) or the voice and the carrier are the same pipe;
/// inputFile, before anything is read, for a rate the effect does not run at. Main thread.
RenderSummary renderFiles(const RenderOptions& options, const Console& console);

/// The summary as `zindle-host render` prints it.
void printSummary(std::ostream& out, const RenderSummary& summary);

} // namespace zindlehost
