/*
 * Carries the program's settings between AppState and an ini file in the INIs folder.
 * StartConfiguration sets AppDir, from which loading and saving both rebuild IniDir, so it has to
 * run before them. LoadConfiguration fills the state from the file and then reads the language,
 * variable-type and opcode tables; SaveConfiguration writes the state back. Both use the same key
 * names and section, so a key renamed in one must be renamed in the other.
 */
#include "shell/configuration.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "shell/language.h"

namespace tessera {

namespace {

constexpr const char* kMissingIniDirMessage =
    "INIs directory not found!\r\n"
    "Create a directory called INIs and move all the ini files to that directory.";

std::string SettingsPath(const AppState& state) { return state.IniDir + "Tessera.ini"; }

// The stored numbers of these settings are bytes: only the low 8 bits count.
int LowByte(int32_t v) { return static_cast<int>(static_cast<uint32_t>(v) & 0xFF); }

}  // namespace

// readlink neither ends its result with a zero nor tells when it was cut. A result that fills the
// buffer therefore counts as cut and is read again into one twice the size.
std::string ProgramDirectory() {
  std::vector<char> buf(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return "";
    if (static_cast<size_t>(n) < buf.size()) {
      const std::string path(buf.data(), static_cast<size_t>(n));
      const size_t slash = path.rfind('/');
      // The slash is kept: "/opt/t/tessera" gives "/opt/t/".
      return slash == std::string::npos ? "" : path.substr(0, slash + 1);
    }
    // Starting at 4096 bytes, the buffer reaches this limit of 1 MiB after eight doublings; a path
    // that fills even that gives up.
    if (buf.size() >= (1u << 20)) return "";
    buf.resize(buf.size() * 2);
  }
}

// Only joins the two, so appDir must already end in "/". An empty appDir gives the relative path
// "INIs/".
std::string IniDirOf(const std::string& appDir) { return appDir + "INIs/"; }

void StartConfiguration(AppState& state, std::string appDir) {
  state.FirmwareModified = false;
  // Supplies the slash that IniDirOf relies on. An empty directory stays empty, as a slash would
  // turn it into the root of the file system.
  if (!appDir.empty() && appDir.back() != '/') appDir += '/';
  state.AppDir = std::move(appDir);
  std::error_code ec;
  // With the error code the check does not throw; a folder that cannot be examined counts as
  // missing.
  if (!std::filesystem::is_directory(IniDirOf(state.AppDir), ec)) {
    ShowError(*state.UserPrompt, kMissingIniDirMessage);
  }
  LoadConfiguration(state);
}

void LoadConfiguration(AppState& state) {
  // Comes from the option in the state, not from the settings file, and SaveConfiguration does not
  // store it.
  state.RelativePositions = state.Elementosconposicionesrelativasapaneldefondo1;
  state.IniDir = IniDirOf(state.AppDir);
  {
    const TIniFile ini(SettingsPath(state));
    const char* s = kSettingsSection;

    // Keys count from 1, slots from 0: "Language2" fills Languages[1]. A slot whose name fails the
    // test below keeps the caption and Enabled value it had.
    for (int k = 1; k <= kLanguageSlotCount; ++k) {
      const std::string name = ini.ReadString(s, "Language" + std::to_string(k), "");
      // Only a plain name inside the INIs folder, never a path to elsewhere.
      if (IsPlainFileStem(name) && FileSizeOf(LanguageFilePath(state, name)) >= 0) {
        LanguageSlot& slot = state.Languages[static_cast<size_t>(k - 1)];
        slot.Caption = "&" + std::to_string(k) + " - " + name;
        slot.Enabled = true;
      }
    }

    // Only the low byte counts, so a stored 257 selects language 1. A number outside the slots
    // leaves the check marks alone but still goes to LoadLanguage.
    const int used = LowByte(ini.ReadInteger(s, "LanguageUsed", 1));
    if (used >= 1 && used <= kLanguageSlotCount) {
      for (int k = 1; k <= kLanguageSlotCount; ++k) {
        state.Languages[static_cast<size_t>(k - 1)].Checked = k == used;
      }
    }
    LoadLanguage(state, static_cast<uint8_t>(used));

    state.LastFirmwareTypeOpened = LowByte(ini.ReadInteger(s, "LastFirmwareTypeOpened", 1));
    state.LastOpenedDirectory = ini.ReadString(s, "LastOpenedDirectory", state.AppDir);
    state.LastSavedDirectory = ini.ReadString(s, "LastSavedDirectory", state.AppDir);
    state.LastInsertDirectory = ini.ReadString(s, "LastInsertDirectory", state.AppDir);
    state.LastExportDirectory = ini.ReadString(s, "LastExportDirectory", state.AppDir);
    state.BytesPerLine = LowByte(ini.ReadInteger(s, "BytesPerLine", 16));
    state.ColumnWidth = LowByte(ini.ReadInteger(s, "ColumnWidth", 4));
    // Not cut to a byte like its neighbours: the default 600 would become 88.
    state.HexEditorWidth = ini.ReadInteger(s, "HexEditorWidth", 600);
    state.Limitarpanelescon183elementos1 = ini.ReadBool(s, "LimitPanelsWith183Widgets", false);
    state.Cambiaraminusculascuandoseimportanarchivos1 = ini.ReadBool(s, "LowercaseFiles", false);
    state.Abrirresultadosdebusqueda1 = ini.ReadBool(s, "OpenSearchResults", false);
    state.Comprimirinsertandoarchivosdesdetslozub1 = ini.ReadBool(s, "CompressWhenInsert", false);
  }
  LoadVariableTypes(state.IniDir + "Var.ini", state.VariableTypes);
  // UserPrompt is dereferenced here, so it must be set before the configuration is loaded.
  LoadAsmInstr(state.IniDir + "asm_inst.ini", state.AsmInstr, *state.UserPrompt);
}

bool SaveConfiguration(AppState& state) {
  state.IniDir = IniDirOf(state.AppDir);
  const std::string path = SettingsPath(state);
  // The program never creates the settings file: without one, nothing is kept.
  std::error_code ec;
  // This false comes without an error box, unlike the one for a failed write below.
  if (!std::filesystem::exists(path, ec)) return false;

  TIniFile ini(path);
  const char* s = kSettingsSection;
  // A directory that cannot stand on one line keeps the value the file holds. The pickers store
  // their directories into the state when they close, so one that was not shown this run keeps
  // the directory remembered from before.
  ini.WriteInteger(s, "LanguageUsed", ActiveLanguage(state));
  ini.WriteInteger(s, "LastFirmwareTypeOpened", state.OpenDialog.FilterIndex);
  ini.WriteString(s, "LastOpenedDirectory", state.LastOpenedDirectory);
  ini.WriteString(s, "LastSavedDirectory", state.LastSavedDirectory);
  ini.WriteString(s, "LastInsertDirectory", state.LastInsertDirectory);
  ini.WriteString(s, "LastExportDirectory", state.LastExportDirectory);
  ini.WriteInteger(s, "BytesPerLine", state.BytesPerLine);
  ini.WriteInteger(s, "ColumnWidth", state.ColumnWidth);
  ini.WriteInteger(s, "HexEditorWidth", state.HexEditorWidth);
  ini.WriteBool(s, "LimitPanelsWith183Widgets", state.Limitarpanelescon183elementos1);
  ini.WriteBool(s, "LowercaseFiles", state.Cambiaraminusculascuandoseimportanarchivos1);
  ini.WriteBool(s, "OpenSearchResults", state.Abrirresultadosdebusqueda1);
  ini.WriteBool(s, "CompressWhenInsert", state.Comprimirinsertandoarchivosdesdetslozub1);
  // The result rests on this call alone; the Write calls above are not checked.
  if (!ini.UpdateFile()) {
    ShowError(*state.UserPrompt, "Unable to write to " + Utf8ToCp1252Lossy(path));
    return false;
  }
  return true;
}

}  // namespace tessera
