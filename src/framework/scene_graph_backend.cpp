#include "framework/scene_graph_backend.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>
#include <QtGlobal>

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

}  // namespace

void prefer_software_scene_graph_without_gpu() {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) return;
  if (gl_is_emulated()) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace orvo::framework
