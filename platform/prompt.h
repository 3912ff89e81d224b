#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessera {

// Everything that asks the user something goes through this interface, so that the core and the
// windows can be driven by scripted answers in tests. Texts are Windows-1252 bytes.

enum class MsgIcon { Error, Warning, Confirmation, Information };
enum class MsgButtons { Ok, YesNo, YesNoCancel, YesNoNoToAllYesToAll };
enum class MsgResult { Ok, Yes, No, Cancel, NoToAll, YesToAll };

// A file dialog that keeps its settings between uses: a caller sets what it needs and whatever it
// leaves alone keeps the previous value. After an accepted dialog `FileName` (and `Files` when
// several may be chosen) holds the choice and `FilterIndex` the chosen filter (1-based).
struct FileDialogState {
  std::string Title;
  std::string Filter;  // "description|pattern|description|pattern..."
  int FilterIndex = 1;
  std::string DefaultExt;
  std::string InitialDir;
  std::string FileName;
  std::vector<std::string> Files;
  bool MultiSelect = false;
};

class Prompt {
 public:
  virtual ~Prompt() = default;
  virtual MsgResult Message(MsgIcon icon, MsgButtons buttons, const std::string& text) = 0;
  // Return true when the user accepted the dialog; the state then holds the choice.
  virtual bool RunOpenDialog(FileDialogState& dialog) = 0;
  virtual bool RunSaveDialog(FileDialogState& dialog) = 0;
  // An input box: a caption, a prompt and an edit line that starts with `value`. True when the
  // user accepted it; `value` then holds the text typed.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                          std::string& value) = 0;
};

// Shows an error box with one OK button.
inline void ShowError(Prompt& prompt, const std::string& text) {
  prompt.Message(MsgIcon::Error, MsgButtons::Ok, text);
}

// Runs a command of a window; an error it raises ends the command and is shown in an error box
// with its text ("Error" when it gives none). False when that happened.
bool RunShowingErrors(Prompt& prompt, const std::function<void()>& command);

// A prompt that records every message and answers from queues: for tests and for code that must
// run without a user. An empty answer queue answers Ok/Yes for messages and cancels dialogs.
class ScriptedPrompt : public Prompt {
 public:
  struct Shown {
    MsgIcon Icon;
    MsgButtons Buttons;
    std::string Text;
  };
  struct DialogAnswer {
    bool Accept = false;
    std::string FileName;
    int FilterIndex = 0;  // 0 keeps the dialog's own index
    std::vector<std::string> Files;
  };

  struct Input {
    std::string Caption;
    std::string Prompt;
    std::string Initial;
  };

  MsgResult Message(MsgIcon icon, MsgButtons buttons, const std::string& text) override;
  bool RunOpenDialog(FileDialogState& dialog) override;
  bool RunSaveDialog(FileDialogState& dialog) override;
  // Answers from InputAnswers: a text accepts the box with it, nothing (or an empty queue)
  // cancels it.
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  std::string& value) override;

  std::deque<MsgResult> Answers;
  std::deque<std::optional<std::string>> InputAnswers;
  std::vector<Input> InputsShown;
  std::deque<DialogAnswer> OpenAnswers;
  std::deque<DialogAnswer> SaveAnswers;
  std::vector<Shown> Messages;
  // Called as each message is shown, to look at the program's state at that moment.
  std::function<void(const Shown&)> OnMessage;
  std::vector<FileDialogState> OpenDialogsShown;
  std::vector<FileDialogState> SaveDialogsShown;

 private:
  static bool Answer(std::deque<DialogAnswer>& answers, FileDialogState& dialog);
};

}  // namespace tessera
