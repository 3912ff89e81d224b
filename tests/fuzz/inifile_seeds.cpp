// Writes a settings file, a language file and an opcode table into the directory given as the
// first argument.
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::pair<const char*, const char*> seeds[] = {
      {"settings.ini",
       "[Tessera]\r\nLanguage1=Espa\xF1ol\r\nLanguageUsed=0x101\r\nHexEditorWidth=$258\r\n"
       "LastOpenedDirectory=\" /x \"\r\n\r\n[Other]\r\nUntouched=1\r\n"},
      {"language.ini", "[Espa\xF1ol]\r\nTranslation8=\"Ya existe : \"\r\nTranslation9=\r\n"},
      {"asm.ini",
       "; opcodes\r\n[0010]\r\nname=print\r\ntype=secondary\r\npop=1\r\nmnem=print(#)\r\n"
       "[0013]\r\nTYPE=jump\r\nparlen=2\r\noplen= 0x2\r\n[0341]\r\nname=x\r\n[00a0]\r\n"},
  };
  for (const auto& [name, text] : seeds) std::ofstream(dir / name, std::ios::binary) << text;
  return 0;
}
