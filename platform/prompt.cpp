/*
 * Turns a command's exception into an error box, and answers prompts from queues filled
 * beforehand. A scripted request is recorded before its queue is looked at, so cancelled and
 * unanswered ones are logged too, as the caller passed them. An answer comes off the front of its
 * queue and serves once, in the order of the requests.
 */
#include "platform/prompt.h"

#include <exception>

namespace tessera {

bool RunShowingErrors(Prompt& prompt, const std::function<void()>& command) {
  std::string what;
  try {
    command();
    return true;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "Error";
  }
  // The text was copied inside the handler, since the exception may be gone here.
  ShowError(prompt, what);
  return false;
}

MsgResult ScriptedPrompt::Message(MsgIcon icon, MsgButtons buttons, const std::string& text) {
  Messages.push_back({icon, buttons, text});
  // Runs before the queue is looked at, so the callback can still add the answer to this very
  // message.
  if (OnMessage) OnMessage(Messages.back());
  if (Answers.empty()) return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Yes;
  MsgResult r = Answers.front();
  Answers.pop_front();
  return r;
}

bool ScriptedPrompt::Answer(std::deque<DialogAnswer>& answers, FileDialogState& dialog) {
  if (answers.empty()) return false;
  DialogAnswer a = answers.front();
  answers.pop_front();
  if (!a.Accept) return false;
  dialog.FileName = a.FileName;
  // A single choice fills Files as well, with FileName as its one entry.
  dialog.Files = a.Files.empty() ? std::vector<std::string>{a.FileName} : a.Files;
  if (a.FilterIndex > 0) dialog.FilterIndex = a.FilterIndex;
  return true;
}

bool ScriptedPrompt::RunOpenDialog(FileDialogState& dialog) {
  OpenDialogsShown.push_back(dialog);
  return Answer(OpenAnswers, dialog);
}

bool ScriptedPrompt::RunSaveDialog(FileDialogState& dialog) {
  SaveDialogsShown.push_back(dialog);
  return Answer(SaveAnswers, dialog);
}

bool ScriptedPrompt::InputQuery(const std::string& caption, const std::string& prompt,
                                std::string& value) {
  InputsShown.push_back({caption, prompt, value});
  if (InputAnswers.empty()) return false;
  std::optional<std::string> answer = std::move(InputAnswers.front());
  InputAnswers.pop_front();
  if (!answer) return false;
  value = std::move(*answer);
  return true;
}

}  // namespace tessera
