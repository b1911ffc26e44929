#include "framework/scene_graph_backend.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace orvo::framework {
namespace {

bool gl_is_emulated() {
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  if (!context.create() || !context.makeCurrent(&surface)) return true;
  const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  const QString name = QString::fromLatin1(renderer ? renderer : "").toLower();
  context.doneCurrent();
  return name.isEmpty() || name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swrast") ||
         name.contains("software rasterizer");
}

// No display to ask counts as offering it: the GL probe decides then.
bool display_offers_direct_rendering() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  bool offered = xcb_connection_has_error(connection) != 0;
  for (const char* name : {"DRI3", "DRI2"}) {
    if (offered) break;
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    offered = reply != nullptr && reply->present != 0;
    std::free(reply);
  }
  xcb_disconnect(connection);
  return offered;
}

// Before the application object exists; whether GL was kept out.
bool keep_gl_out_where_only_emulated() {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) return false;
  if (display_offers_direct_rendering()) return false;
  // Read as the application object connects to the display; dropped again afterwards
  // (prefer_software_scene_graph_without_gpu) so that programs started from here are not kept from GL.
  qputenv("QT_XCB_GL_INTEGRATION", "none");
  return true;
}

// After the application object exists and before the first window.
void prefer_software_scene_graph_without_gpu(bool gl_kept_out) {
  if (gl_kept_out) qunsetenv("QT_XCB_GL_INTEGRATION");
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) return;
  if (gl_kept_out || gl_is_emulated()) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace

std::unique_ptr<QApplication> make_application(int& argc, char** argv) {
  const bool gl_kept_out = keep_gl_out_where_only_emulated();
  if (!gl_kept_out) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  auto application = std::make_unique<QApplication>(argc, argv);
  prefer_software_scene_graph_without_gpu(gl_kept_out);
  return application;
}

}  // namespace orvo::framework
