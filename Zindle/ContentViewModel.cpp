/*
 * Finds the installed effect component by its four-character codes and validates it through an
 * injected validation, by default in a child process. The outcome is reported as a status text and
 * a printed report. validate() moves itself to the main thread, looks up the component and hands
 * it to validateAU. There a Continuation settles the race between the validator's answer, a
 * refused start and a single-shot timer, so the completion runs once, on the main thread. The
 * lookup, the validation, the time limit and the output stream are all given to the constructor.
 */
#include "Zindle/ContentViewModel.h"

#include "platform/audiounit/ComponentRegistry.h"
#include "platform/audiounit/ValidationProcess.h"
#include "platform/foundation/MainQueue.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <any>
#include <atomic>

namespace zindleapp {

namespace {

constexpr std::string_view source = "Zindle/ContentViewModel";

const QString effectType = QStringLiteral("aufx");
const QString effectSubtype = QStringLiteral("voco");
const QString effectManufacturer = QStringLiteral("Vart");

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Counts user-perceived characters, so a letter followed by a combining mark counts as one.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// The report text of a validation's results: the "Output" lines joined by line feeds.
QString reportText(const std::optional<au::ValidationResults>& results)
{
    if (results) {
        const auto output = results->find(au::validationOutputKey);
        if (output != results->end()) {
            // A missing result set, a missing "Output" entry, or one that holds no vector of
            // strings, all fall through to the fallback text.
            if (const auto* lines = std::any_cast<std::vector<std::string>>(&output->second)) {
                QStringList joined;
                for (const std::string& line : *lines)
                    joined << QString::fromStdString(line);
                return joined.join(QLatin1Char('\n'));
            }
        }
    }
    return QStringLiteral("Validation probably crashed");
}

// The wait for one validation. It ends once, on the main thread, with the first of: the
// handler's answer, a refused start (which wins even over an answer that came during the
// refusing call), the time limit. Only the first answer is printed: a later one is dropped
// before it touches anything.
class Continuation {
public:
    explicit Continuation(std::function<void(ContentViewModel::Outcome)> completion)
        : completion_(std::move(completion))
    {
    }

    /// True for the first answer only: the handler's, or the time limit's. Any thread.
    bool claimAnswer() { return !answered_.exchange(true); }
    /// No answer counts any more (a refused start). Any thread.
    void closeAnswers() { answered_ = true; }

    /// Main thread: the first call hands the outcome on, later ones do nothing.
    void resume(ContentViewModel::Outcome outcome)
    {
        // Covers a refused start: it resumes at once, while an answer claimed during the refusing
        // call has already queued a resume of its own.
        if (resumed_)
            return;
        resumed_ = true;
        completion_(std::move(outcome));
    }

private:
    std::atomic<bool> answered_{false};
    bool resumed_ = false; // main thread
    std::function<void(ContentViewModel::Outcome)> completion_;
};

} // namespace

ContentViewModel::ComponentLookup ContentViewModel::installedComponents()
{
    return [](const au::ComponentDescription& description) {
        // Each lookup queries a fresh registry.
        return au::ComponentRegistry().componentsMatching(description);
    };
}

ContentViewModel::Validation ContentViewModel::validationInChildProcess(std::chrono::milliseconds timeout)
{
    return [timeout](const au::ComponentManifest& manifest, au::ValidationHandler handler) {
        au::ChildValidationOptions options;
        options.forceValidation = true;
        options.timeout = timeout;
        return au::validateInChildProcessWithResults(manifest, options, std::move(handler));
    };
}

ContentViewModel::ContentViewModel()
    : ContentViewModel(installedComponents(), validationInChildProcess(au::defaultChildValidationTimeout),
                       au::defaultChildValidationTimeout + answerMargin)
{
}

ContentViewModel::ContentViewModel(ComponentLookup lookup, Validation validation, std::chrono::milliseconds answerLimit,
                                   std::ostream& out)
    : lookup_(std::move(lookup)), validation_(std::move(validation)), answerLimit_(answerLimit), out_(out)
{
}

std::uint32_t ContentViewModel::fourCharCode(const QString& text)
{
    // "aufx" has 4 graphemes and 4 UTF-8 bytes, and packs, first byte highest, to 0x61756678. A
    // text of another length, or four graphemes that take more than four bytes, gives 0.
    if (graphemeCount(text) != 4)
        return 0;
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() != 4)
        return 0;
    std::uint32_t code = 0;
    for (const char byte : bytes)
        code = (code << 8) | std::uint8_t(byte);
    return code;
}

std::optional<au::ComponentManifest> ContentViewModel::findComponent(const QString& type, const QString& subtype,
                                                                     const QString& manufacturer) const
{
    const au::ComponentDescription description{fourCharCode(type), fourCharCode(subtype), fourCharCode(manufacturer)};
    std::vector<au::ComponentManifest> found = lookup_(description);
    if (found.empty())
        return std::nullopt;
    // When several components match, the first one the lookup returned is used.
    return std::move(found.front());
}

void ContentViewModel::validate(std::function<void()> done)
{
    if (!foundation::mainQueue::isMainThread()) {
        // shared_from_this requires the model to be owned by a shared_ptr. The captured pointer
        // keeps it alive until the posted call runs on the main thread.
        foundation::mainQueue::async([self = shared_from_this(), done = std::move(done)]() mutable {
            self->validate(std::move(done));
        });
        return;
    }
    const std::optional<au::ComponentManifest> component = findComponent(effectType, effectSubtype, effectManufacturer);
    if (!component) {
        // done still runs on this path, as it does after a validation.
        setStatusText(QStringLiteral("Failed to find component with type: ") + effectType
                      + QStringLiteral(", subtype: ") + effectSubtype + QStringLiteral(", manufacturer: ")
                      + effectManufacturer + QStringLiteral(")"));
        if (done)
            done();
        return;
    }
    validateAU(*component, [weak = weak_from_this(), done = std::move(done)](const Outcome& outcome) {
        // The completion holds the model weakly: a model destroyed during validation is not
        // updated, but done still runs.
        if (const auto self = weak.lock()) {
            self->setStatusText(outcome.first == au::ValidationResult::passed ? QStringLiteral("Validation Passed")
                                                                               : QStringLiteral("Validation Failed"));
            self->out_ << outcome.second.toStdString() << '\n';
            self->out_.flush();
        }
        if (done)
            done();
    });
}

void ContentViewModel::validateAU(const au::ComponentManifest& audioUnit, std::function<void(Outcome)> completion)
{
    foundation::mainQueue::requireMainThread("validateAU(audioUnit:) called off the main thread", source);
    auto continuation = std::make_shared<Continuation>(std::move(completion));

    // The validator's thread: prints the report and hands it to the main thread; it touches no
    // model state.
    std::ostream& out = out_;
    const au::Status status = validation_(
        audioUnit, [continuation, &out](au::ValidationResult result, std::optional<au::ValidationResults> results) {
            if (!continuation->claimAnswer())
                return;
            QString report = reportText(results);
            out << report.toStdString() << '\n';
            out.flush();
            foundation::mainQueue::async([continuation, outcome = Outcome{result, std::move(report)}]() mutable {
                continuation->resume(std::move(outcome));
            });
        });

    // A refused start closes answers first, so a handler answer arriving later cannot claim. It
    // then resumes at once, with the status code in the message.
    if (status != au::status::ok) {
        continuation->closeAnswers();
        continuation->resume(
            {au::ValidationResult::failed, QStringLiteral("The validation could not be started (status %1).").arg(status)});
        return;
    }
    // The timer is armed only after a successful start. If it claims first, the outcome is
    // timedOut; a 2500 ms limit reads "2.5 s".
    QTimer::singleShot(answerLimit_, [continuation, limit = answerLimit_] {
        if (continuation->claimAnswer())
            continuation->resume({au::ValidationResult::timedOut,
                                  QStringLiteral("The validation did not answer within %1 s.").arg(limit.count() / 1000.0)});
    });
}

} // namespace zindleapp
