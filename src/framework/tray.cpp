/*
 * Builds a tray icon from RGBA pixels, with a context menu made from the options' entries, and
 * hands it to the application core to keep. A menu choice reports the chosen entry's id to
 * on_menu_event. Clicks and double clicks on the icon go to on_icon_event, and with
 * menu_on_left_click a left click also opens the menu at the pointer. The menu has no Qt parent,
 * so it is deleted once the icon is destroyed.
 */
#include "framework/tray.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "framework/app_core.h"

namespace orvo::framework {

Status build_tray_icon(const AppHandle& app, TrayIconOptions options) {
  if (!app.core()) return fail("the application has ended");
  // The image reads the caller's buffer at four bytes per pixel in rows width*4 long; copy() below
  // gives the pixmap pixels of its own.
  QImage image(options.icon.rgba.data(), options.icon.width, options.icon.height, options.icon.width * 4,
               QImage::Format_RGBA8888);
  // A zero width or height gives a null image.
  if (image.isNull()) return fail("the tray icon image is empty");

  auto* icon = new QSystemTrayIcon(QIcon(QPixmap::fromImage(image.copy())));
  auto* menu = new QMenu();
  for (const MenuEntry& entry : options.menu.entries) {
    if (entry.separator) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromStdString(entry.label));
    action->setEnabled(entry.enabled);
    // The entry's id travels in the action's data and comes back through triggered.
    action->setData(QString::fromStdString(entry.id));
    if (entry.accelerator) action->setShortcut(QKeySequence(QString::fromStdString(*entry.accelerator)));
  }
  QObject::connect(menu, &QMenu::triggered, icon, [handler = options.on_menu_event](QAction* action) {
    if (handler) handler(action->data().toString().toStdString());
  });
  QObject::connect(icon, &QObject::destroyed, menu, &QObject::deleteLater);
  icon->setContextMenu(menu);
  icon->setToolTip(QString::fromStdString(options.tooltip));

  // Qt opens the context menu on a right click only; a left click opens it here.
  QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                   [icon_handler = options.on_icon_event, left = options.menu_on_left_click,
                    menu](QSystemTrayIcon::ActivationReason reason) {
                     // The menu opens before the handler runs, and it opens even when there is no
                     // handler.
                     if (reason == QSystemTrayIcon::Trigger && left) menu->popup(QCursor::pos());
                     if (!icon_handler) return;
                     if (reason == QSystemTrayIcon::Trigger) icon_handler(TrayIconEventKind::click);
                     if (reason == QSystemTrayIcon::DoubleClick) icon_handler(TrayIconEventKind::double_click);
                   });
  app.core()->keep_tray_icon(icon);
  icon->show();
  return {};
}

}  // namespace orvo::framework
