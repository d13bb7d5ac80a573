/*
 * Turns a control's action into a stream of events. controlEventPublisher finds, by object name,
 * or creates one ControlPublisher child per control. The publisher makes itself the control's
 * target under the controlActionWithSender selector, so each action signal reaches it through the
 * control's action router and goes into subject_. The typed publishers map that stream to a combo
 * box's index or a button's check state. The subject completes when the publisher is destroyed
 * along with its control.
 */
#include "Tarnkit/Foundation/ControlPublisher.h"

#include "Tarnkit/Foundation/ControlAction.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QCheckBox>

namespace tarnkit {

namespace {

constexpr std::string_view source = "Tarnkit/NSControl+Combine";
const QString publisherKey = QStringLiteral("PublisherHelperKey");

} // namespace

ControlPublisher::ControlPublisher(QWidget* control) : QObject(control), control_(control)
{
    setObjectName(publisherKey);
    // This replaces whatever target and action the control had before.
    setTarget(control, this, Selector{"controlActionWithSender"});
}

ControlPublisher::~ControlPublisher()
{
    subject_.sendCompletion();
}

void ControlPublisher::controlActionWithSender(QObject* sender)
{
    auto* control = qobject_cast<QWidget*>(sender);
    if (!control)
        foundation::fatalError("the action's sender is not a control", source);
    subject_.send(control);
}

ControlPublisher& controlEventPublisher(QWidget* control)
{
    if (!foundation::mainQueue::isMainThread())
        foundation::fatalError("a control's publisher is used off the main thread", source);
    if (auto* existing = control->findChild<ControlPublisher*>(publisherKey, Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ControlPublisher(control);
}

Publisher<int> selectedItemPublisher(QComboBox* popUp)
{
    return controlEventPublisher(popUp).events<QComboBox>().map([](QComboBox* p) { return p->currentIndex(); });
}

Publisher<Qt::CheckState> controlStatePublisher(QAbstractButton* button)
{
    return controlEventPublisher(button).events<QAbstractButton>().map([](QAbstractButton* b) {
        if (auto* checkBox = qobject_cast<QCheckBox*>(b))
            return checkBox->checkState();
        // Only a QCheckBox can report PartiallyChecked; other buttons map to Checked or Unchecked.
        return b->isChecked() ? Qt::Checked : Qt::Unchecked;
    });
}

} // namespace tarnkit
