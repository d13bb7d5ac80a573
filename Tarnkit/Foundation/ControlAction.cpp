/*
 * Gives any widget a target and an action selector, kept in a ControlActionRouter child that the
 * first setTarget creates and connects to the widget's action signal. When that signal fires, or
 * when sendAction is called, the router passes its action, target and control to the
 * selector-based sendAction overload. The getters return null or nullopt for widgets that never
 * had a router. Every public function stops the process off the main thread.
 */
#include "Tarnkit/Foundation/ControlAction.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QMetaMethod>
#include <QPointer>
#include <QWidget>

#include <source_location>
#include <string>

namespace tarnkit {

namespace {

constexpr std::string_view source = "Tarnkit/NSControl+Closures";

void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("a control's action is used off the main thread", source, where);
}

// The action signal of the Qt controls, by class; a control's own `action()` signal wins.
struct ActionSignal {
    const char* className;
    const char* signature;
};
// Searched in order: the first class that the control inherits decides the signal.
constexpr ActionSignal actionSignals[] = {
    {"QAbstractButton", "clicked(bool)"},
    {"QComboBox", "activated(int)"},
    {"QAbstractSlider", "valueChanged(int)"},
    {"QSpinBox", "valueChanged(int)"},
    {"QDoubleSpinBox", "valueChanged(double)"},
    {"QLineEdit", "editingFinished()"},
};

QMetaMethod actionSignalOf(const QWidget* control)
{
    const QMetaObject* meta = control->metaObject();
    if (const int own = meta->indexOfSignal("action()"); own >= 0)
        return meta->method(own);
    for (const ActionSignal& entry : actionSignals) {
        if (control->inherits(entry.className))
            return meta->method(meta->indexOfSignal(entry.signature));
    }
    // A control with neither its own action() signal nor a matching row stops the process, so
    // setTarget cannot be used on it.
    foundation::fatalError(std::string(meta->className()) + " has no action signal", source);
}

} // namespace

/// Attached to a control (a child object) once it has a target or an action: holds them and
/// is connected to the control's action signal.
class ControlActionRouter : public QObject {
    Q_OBJECT
public:
    // The router is parented to the control, so it is deleted with it. The signal connection is
    // made only here, once per router.
    explicit ControlActionRouter(QWidget* control) : QObject(control), control_(control)
    {
        const QMetaMethod signal = actionSignalOf(control);
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("controlDidAct()"));
        connect(control, signal, this, slot);
    }

    static ControlActionRouter* of(const QWidget* control)
    {
        return control->findChild<ControlActionRouter*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Reusing an existing router keeps one router, and so one connection, per control, so repeated
    // setTarget calls do not make the action fire twice.
    static ControlActionRouter& make(QWidget* control)
    {
        if (auto* router = of(control))
            return *router;
        return *new ControlActionRouter(control);
    }

    QPointer<QObject> target;
    std::optional<Selector> action;

    // Returns false when there is no action or the control is gone. A destroyed target arrives as
    // null because QPointer clears itself.
    bool send()
    {
        if (!action || !control_)
            return false;
        return tarnkit::sendAction(*action, target.data(), control_.data());
    }

private slots:
    void controlDidAct() { send(); }

private:
    QPointer<QWidget> control_;
};

void setTarget(QWidget* control, QObject* newTarget, std::optional<Selector> newAction)
{
    requireMainThread();
    ControlActionRouter& router = ControlActionRouter::make(control);
    // Passing nullopt keeps the router and its connection, but later signals then send nothing.
    router.target = newTarget;
    router.action = std::move(newAction);
}

QObject* target(const QWidget* control)
{
    requireMainThread();
    const auto* router = ControlActionRouter::of(control);
    return router ? router->target.data() : nullptr;
}

std::optional<Selector> action(const QWidget* control)
{
    requireMainThread();
    const auto* router = ControlActionRouter::of(control);
    return router ? router->action : std::nullopt;
}

bool sendAction(QWidget* control)
{
    requireMainThread();
    auto* router = ControlActionRouter::of(control);
    return router && router->send();
}

} // namespace tarnkit

#include "ControlAction.moc"
