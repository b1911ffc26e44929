#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "framework/app_handle.h"
#include "framework/json.h"
#include "framework/page_value.h"
#include "platform/result.h"

namespace orvo::framework {

// One page call of a command. Copies share one answer: the first answer is sent, later
// ones are dropped, and a call whose last copy goes away unanswered is rejected, so no
// page promise is ever left pending.
class CommandCall {
 public:
  using Sender = std::function<void(bool ok, PageValue value)>;

  CommandCall(std::string name, Json args, std::string window_label, AppHandle app, Sender sender);

  const std::string& name() const { return name_; }
  const Json& args() const { return args_; }
  const std::string& window_label() const { return window_label_; }
  const AppHandle& app() const { return app_; }

  void reply(Json value) const { answer(true, std::move(value)); }
  // A large string answer, shared rather than copied.
  void reply_text(SharedText text) const { answer(true, std::move(text)); }
  void reject(std::string message) const { answer(false, Json(std::move(message))); }
  void answer(Result<Json> result) const {
    if (result) reply(std::move(*result));
    else reject(std::move(result.error()));
  }

 private:
  struct Responder {
    Sender sender;
    std::atomic<bool> answered{false};
    ~Responder();
  };
  void answer(bool ok, PageValue value) const;

  std::string name_;
  Json args_;
  std::string window_label_;
  AppHandle app_;
  std::shared_ptr<Responder> responder_;
};

}  // namespace orvo::framework
