#pragma once

namespace tessera {

// Lets the exit handlers of a window's fields run one at a time. A field stores its text when it
// is left; a refusal's message box then takes the focus from that very field, which is no second
// leaving of it, and committing every field before a save must not run a handler again from
// inside one.
//
//   const ExitGuard guard(exiting_);
//   if (!guard.Entered()) return;
class ExitGuard {
 public:
  explicit ExitGuard(bool& running) : running_(running), entered_(!running) { running_ = true; }
  ~ExitGuard() {
    if (entered_) running_ = false;
  }
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;

  // False when a handler was running already: this one must not run.
  bool Entered() const { return entered_; }

 private:
  bool& running_;
  bool entered_;
};

}  // namespace tessera
