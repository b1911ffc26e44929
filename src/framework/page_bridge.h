#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <string>

namespace orvo::framework {

class AppCore;

// The object each window's page reaches over QWebChannel: the page sends call messages,
// the native side sends replies and events back as one signal.
class PageBridge : public QObject {
  Q_OBJECT
 public:
  PageBridge(AppCore& core, std::string window_label, QObject* parent);

  const std::string& window_label() const { return window_label_; }
  // Set by the window: whether the page now shown is one of ours.
  void set_local_page(bool local) { local_page_ = local; }
  bool local_page() const { return local_page_; }

  void subscribe(int id, std::string event) { subscriptions_[id] = std::move(event); }
  void unsubscribe(int id) { subscriptions_.erase(id); }
  void clear_subscriptions() { subscriptions_.clear(); }
  const std::map<int, std::string>& subscriptions() const { return subscriptions_; }

  void deliver(const std::string& text) { emit message(QString::fromStdString(text)); }

 public slots:
  void send(const QString& text);

 signals:
  void message(const QString& text);

 private:
  AppCore& core_;
  std::string window_label_;
  bool local_page_ = false;
  std::map<int, std::string> subscriptions_;
};

}  // namespace orvo::framework
