/*
 * Passes each text a page sends to AppCore as a std::string, together with the bridge that names
 * its window.
 */
#include "framework/page_bridge.h"

#include "framework/app_core.h"

namespace orvo::framework {

PageBridge::PageBridge(AppCore& core, std::string window_label, QObject* parent)
    : QObject(parent), core_(core), window_label_(std::move(window_label)) {}

void PageBridge::send(const QString& text) { core_.handle_page_message(*this, text.toStdString()); }

}  // namespace orvo::framework
