#pragma once

#include <QApplication>
#include <memory>

namespace orvo::framework {

// The application object, with the scene graph chosen for the display. Where OpenGL is only
// emulated on the CPU (llvmpipe and the like, or none at all), the web views' scene graph is
// drawn with Qt's software renderer: emulated GL costs the event-loop thread tens of
// milliseconds per frame of a screen-sized window, and keeps every core busy. Where the X
// display offers no direct rendering at all (no DRI, as on Xvfb), Qt is also kept from loading
// a GL driver, which for an emulating one brings a 30 MB compiler into the process.
// QT_QUICK_BACKEND, or QT_XCB_GL_INTEGRATION, set leaves those choices to them.
std::unique_ptr<QApplication> make_application(int& argc, char** argv);

}  // namespace orvo::framework
