/*
 * Switches Qt's own texts to the language of the interface by loading a catalogue and installing
 * it as the application's translator. ToolkitLocaleOf turns a language name into a locale, and Use
 * swaps the catalogue, holding at most one installed at a time.
 */
#include "shell/windows/toolkittranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "shell/windows/qttext.h"

namespace tessera {

namespace {

// Qt writes its texts in English.
constexpr const char* kToolkitLanguage = "en";
constexpr const char* kBuiltinLocale = "es";

// Each catalogue with the names its language goes by, in Windows-1252 and separated by "|".
struct LanguageLocale {
  const char* Locale;
  const char* Names;
};
// The French name is split in two because a hexadecimal escape takes in every hex digit that
// follows, and the "a" of "ais" is one.
const LanguageLocale kLocales[] = {
    {"en", "English|Ingl\xE9s|Ingles"},
    {"es", "Espa\xF1ol|Espanol|Spanish|Castellano"},
    {"de", "Deutsch|German|Alem\xE1n|Aleman"},
    {"fr",
     "Fran\xE7"
     "ais|Francais|French|Franc\xE9s|Frances"},
    {"it", "Italiano|Italian"},
    {"ca", "Catal\xE0|Catala|Catalan|Catal\xE1n"},
};

}  // namespace

ToolkitTranslation::ToolkitTranslation(QString directory) : directory_(std::move(directory)) {}

ToolkitTranslation::~ToolkitTranslation() {
  if (installed_ != nullptr) QCoreApplication::removeTranslator(installed_.get());
}

QString ToolkitTranslation::DefaultDirectory() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool ToolkitTranslation::Use(const std::string& locale) {
  if (locale == locale_) return true;
  std::unique_ptr<QTranslator> next;
  if (locale != kToolkitLanguage) {
    next = std::make_unique<QTranslator>();
    // The exact file: no search for a shorter name, which could be another catalogue.
    const QString file = QStringLiteral("qtbase_") + QString::fromStdString(locale);
    // Loads before anything is removed, so a failure leaves the old catalogue and locale_ in
    // place.
    if (!next->load(file, directory_, QString(), QStringLiteral(".qm"))) return false;
  }
  if (installed_ != nullptr) QCoreApplication::removeTranslator(installed_.get());
  // For "en" next is null, so the old translator is freed and none takes its place.
  installed_ = std::move(next);
  if (installed_ != nullptr) QCoreApplication::installTranslator(installed_.get());
  locale_ = locale;
  return true;
}

std::string ToolkitTranslation::ToolkitLocaleOf(std::string_view languageName) {
  const QString name = ToQt(std::string(languageName)).trimmed();
  for (const LanguageLocale& l : kLocales) {
    // Compares whole names as Unicode, so that accented letters fold too: "ESPA\xD1OL" matches
    // "Espa\xF1ol".
    if (ToQt(l.Names).split(QLatin1Char('|')).contains(name, Qt::CaseInsensitive)) return l.Locale;
  }
  return kBuiltinLocale;
}

}  // namespace tessera
