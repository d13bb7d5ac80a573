/*
 * Prepares the application for OpenGL drawing and hands out a device shared by everyone who asks
 * while any holder keeps it. prepareApplication() must run before the QApplication is made;
 * systemDefault() checks that it did and returns null where no GUI application or no on-screen
 * platform exists.
 */
#include "platform/shaderview/Device.h"

#include "platform/foundation/FatalError.h"
#include "platform/shaderview/GLDevice.h"
#include "platform/shaderview/MainThread.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace shaderview {

void prepareApplication()
{
    if (QCoreApplication::instance())
        foundation::fatalError("prepareApplication() must run before the QApplication is made");
    // Qt reads this attribute when the GUI application is constructed, which is why the check
    // above insists on running first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QSurfaceFormat::setDefaultFormat(format);
}

std::shared_ptr<Device> Device::systemDefault()
{
    requireMainThread();
    // A weak pointer: the device lives only while callers hold it; once all let go, the next call
    // makes a new one.
    static std::weak_ptr<Device> shared;
    if (auto device = shared.lock())
        return device;
    // No application, or one without a GUI, gives no device.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    // These platforms draw into memory only: a GL widget shown there takes the process down.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return nullptr;
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        foundation::fatalError("shaderview::prepareApplication() was not called before the QApplication was made");
    auto device = makeGLDevice();
    shared = device;
    return device;
}

} // namespace shaderview
