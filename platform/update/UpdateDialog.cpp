/*
 * Lays out the update window and switches it among four states, all set in one place by present:
 * which widgets show, what the default button says and whether it is enabled. Each show method
 * first sets what its state depends on (the download page, the notes, the cancel callback) and
 * then calls present. Release notes go into a browser that loads nothing and passes on only links
 * to web addresses.
 */
#include "platform/update/UpdateDialog.h"

#include "platform/ui/OpenURL.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace update {

namespace {

Q_LOGGING_CATEGORY(updateDialogLog, "zindle.update", QtWarningMsg)

// Release notes come from the network: they never load anything (no pictures, no local files,
// no remote requests), and their links open in the browser when they are web addresses.
class ReleaseNotesView final : public QTextBrowser {
public:
    explicit ReleaseNotesView(QWidget* parent) : QTextBrowser(parent)
    {
        // With setOpenLinks off the browser never navigates by itself; every click comes to this
        // handler, and only a web address reaches the system browser, anything else being dropped.
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
            if (isWebAddress(url))
                ui::openURL(url);
        });
    }

    // Returning an empty value for every resource keeps images, style sheets and other references
    // in the notes from being loaded.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

UpdateDialog::UpdateDialog(QWidget* parent)
    : QDialog(parent),
      icon_(new QLabel(this)),
      title_(new QLabel(this)),
      message_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      notes_(new ReleaseNotesView(this)),
      later_(new QPushButton(QStringLiteral("Later"), this)),
      primary_(new QPushButton(this))
{
    setModal(false);
    setMinimumWidth(440);

    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    title_->setFont(titleFont);
    title_->setWordWrap(true);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    title_->setTextFormat(Qt::PlainText);
    progress_->setRange(0, 0); // indeterminate: a fetch says nothing of how far it got
    progress_->setTextVisible(false);
    notes_->setMinimumHeight(160);
    icon_->setAlignment(Qt::AlignTop);
    const QIcon appIcon = QApplication::windowIcon();
    if (!appIcon.isNull())
        icon_->setPixmap(appIcon.pixmap(64, 64));
    else
        icon_->hide();

    auto* text = new QVBoxLayout;
    text->addWidget(title_);
    text->addWidget(message_);
    text->addWidget(progress_);
    text->addWidget(notes_, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(icon_, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(later_);
    buttons->addWidget(primary_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(primary_, &QPushButton::clicked, this, [this] { primaryClicked(); });
    connect(later_, &QPushButton::clicked, this, [this] { hide(); });
}

UpdateDialog::~UpdateDialog() = default;

QString UpdateDialog::title() const { return title_->text(); }
QString UpdateDialog::message() const { return message_->text(); }

void UpdateDialog::present(State state, const HostDescription& host, const QString& title, const QString& message)
{
    if (state_ == State::checking && state != State::checking)
        cancel_ = nullptr; // the check is over: closing the window no longer cancels it
    state_ = state;
    setWindowTitle(QStringLiteral("%1 Update").arg(host.name));
    title_->setText(title);
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
    progress_->setVisible(state == State::checking);
    // showUpdateFound fills or clears the notes before calling present, and showChecking clears
    // them, so an empty document means this item has nothing to show.
    notes_->setVisible(state == State::updateFound && !notes_->document()->isEmpty());
    later_->setVisible(state == State::updateFound);
    switch (state) {
    case State::checking:
        primary_->setText(QStringLiteral("Cancel"));
        break;
    case State::updateFound:
        primary_->setText(QStringLiteral("Open Download Page"));
        break;
    case State::upToDate:
    case State::failed:
        primary_->setText(QStringLiteral("OK"));
        break;
    }
    // Only the update-found state can disable the button, when the release names no download page;
    // Cancel and OK always work.
    primary_->setEnabled(state != State::updateFound || !downloadPage_.isEmpty());
    primary_->setDefault(true);
    adjustSize();
    qCInfo(updateDialogLog, "shows \"%s\": %s", qUtf8Printable(title), qUtf8Printable(message));
}

void UpdateDialog::showChecking(const HostDescription& host, std::function<void()> cancel)
{
    // Clearing the page and the notes first keeps nothing of a previous result in the window.
    downloadPage_.clear();
    notes_->clear();
    present(State::checking, host, QStringLiteral("Checking for updates\u2026"),
            QStringLiteral("Looking for a newer version of %1.").arg(host.name));
    // A repeated showChecking replaces the earlier callback without running it.
    cancel_ = std::move(cancel);
}

void UpdateDialog::showUpToDate(const HostDescription& host)
{
    present(State::upToDate, host, QStringLiteral("%1 is up to date").arg(host.name),
            QStringLiteral("Version %1 is the newest version available.").arg(host.version));
}

void UpdateDialog::showUpdateFound(const HostDescription& host, const AppcastItem& item, const ReleaseNotes& notes)
{
    downloadPage_ = item.downloadPage();
    // Notes that are ready win over a link; an item with neither leaves the browser empty, and
    // present then hides it.
    if (!notes.text().isEmpty()) {
        if (notes.format() == ReleaseNotes::Format::html)
            notes_->setHtml(notes.text());
        else
            notes_->setPlainText(notes.text());
        qCInfo(updateDialogLog, "release notes: %lld characters of %s%s", qint64(notes.text().size()),
               notes.format() == ReleaseNotes::Format::html ? "HTML" : "plain text",
               notes.shortened() ? ", shortened" : "");
    } else if (isWebAddress(item.releaseNotesLink)) {
        // The link is fully encoded and then HTML-escaped before it goes into the markup, so that
        // a quote or an angle bracket in it cannot end the href attribute or open a tag.
        const QString link = item.releaseNotesLink.toString(QUrl::FullyEncoded).toHtmlEscaped();
        notes_->setHtml(QStringLiteral("<p>The release notes are on <a href=\"%1\">%1</a>.</p>").arg(link));
    } else {
        notes_->clear();
    }
    QString message = QStringLiteral("%1 %2 is available; you have %3.")
                          .arg(host.name, item.displayVersionString(), host.version);
    // For example, host "App" at 2.0 with item 2.1 and a download page gives "App 2.1 is
    // available; you have 2.0. Get it from its download page."
    message += downloadPage_.isEmpty() ? QStringLiteral(" The release names no download page.")
                                       : QStringLiteral(" Get it from its download page.");
    present(State::updateFound, host, QStringLiteral("A new version of %1 is available").arg(host.name), message);
}

void UpdateDialog::showError(const HostDescription& host, const QString& message)
{
    present(State::failed, host, QStringLiteral("The update check failed"), message);
}

void UpdateDialog::primaryClicked()
{
    // The download page opens only after an update was found, a running check is cancelled, and
    // the window hides in every state.
    if (state_ == State::updateFound && !downloadPage_.isEmpty())
        ui::openURL(downloadPage_);
    if (state_ == State::checking)
        cancelCheck();
    hide();
}

void UpdateDialog::cancelCheck()
{
    // exchange empties cancel_ before the call, so the callback runs at most once, even if it
    // comes back into the dialog.
    if (auto cancel = std::exchange(cancel_, nullptr))
        cancel();
}

void UpdateDialog::reject()
{
    // QDialog calls reject for the Escape key and for the window's close button, so both cancel a
    // running check as the Cancel button does.
    if (state_ == State::checking)
        cancelCheck();
    QDialog::reject();
}

} // namespace update
