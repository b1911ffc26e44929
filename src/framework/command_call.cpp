/*
 * Makes sure each page call is answered exactly once, whoever answers it and from whichever
 * thread.
 */
#include "framework/command_call.h"

namespace orvo::framework {

CommandCall::CommandCall(std::string name, Json args, std::string window_label, AppHandle app, Sender sender)
    : name_(std::move(name)),
      args_(std::move(args)),
      window_label_(std::move(window_label)),
      app_(std::move(app)),
      responder_(std::make_shared<Responder>()) {
  responder_->sender = std::move(sender);
}

CommandCall::Responder::~Responder() {
  // The last copy going away unanswered rejects the call, so the page's promise settles.
  if (!answered.exchange(true) && sender) sender(false, Json("the call was dropped before it was answered"));
}

void CommandCall::answer(bool ok, PageValue value) const {
  // The atomic exchange lets only the first answer through, even when several threads answer at
  // once.
  if (responder_->answered.exchange(true)) return;
  responder_->sender(ok, std::move(value));
}

}  // namespace orvo::framework
