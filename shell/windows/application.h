#pragma once

#include <QApplication>

namespace tessera {

class Prompt;

// The application object. An error that no command caught ends the event that raised it and is
// shown in a message box; the program goes on.
class TesseraApplication : public QApplication {
 public:
  TesseraApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  void SetPrompt(Prompt* prompt) { prompt_ = prompt; }
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  Prompt* prompt_ = nullptr;
};

}  // namespace tessera
