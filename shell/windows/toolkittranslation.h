#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>

class QTranslator;

namespace tessera {

// Qt's own texts (the buttons of the message boxes, the file dialogs and their questions) in the
// language of the interface, from the catalogues that Qt ships. Qt's texts are English without a
// catalogue; the program's built-in texts are Spanish, so Spanish is what it starts with.
class ToolkitTranslation {
 public:
  // directory: where the catalogues lie; Qt's own translations folder unless a test says else.
  explicit ToolkitTranslation(QString directory = DefaultDirectory());
  ~ToolkitTranslation();
  ToolkitTranslation(const ToolkitTranslation&) = delete;
  ToolkitTranslation& operator=(const ToolkitTranslation&) = delete;

  // Puts the catalogue of a Qt locale ("es", "de") in place of the one before; "en" needs none.
  // When the catalogue cannot be read, Qt's texts stay as they were and the result is false.
  bool Use(const std::string& locale);
  // The same for one of our languages, by its name (empty for the built-in texts).
  bool Follow(std::string_view languageName) { return Use(ToolkitLocaleOf(languageName)); }
  // The locale whose texts Qt shows: "en" while no catalogue is in place.
  const std::string& Locale() const { return locale_; }

  // The locale of a language name (Windows-1252 text, as the settings file holds it): the plain
  // names, in the language itself, in English or in Spanish, of the languages Qt translates.
  // Any other name, or none, keeps the Spanish of the built-in texts.
  static std::string ToolkitLocaleOf(std::string_view languageName);
  static QString DefaultDirectory();

 private:
  QString directory_;
  std::unique_ptr<QTranslator> installed_;
  std::string locale_ = "en";
};

}  // namespace tessera
