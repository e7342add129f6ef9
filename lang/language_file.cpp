// The language list, the optional language file "Language.dat" and the choice of the
// language at start.
//
// Language.dat (little-endian): a 33-byte header, n name records (the English names of
// the file's languages), then n blocks. A block holds n name records in its own language
// and the records of UIText, FileDialogTexts, a spare table, SymbolNames, StyleNames and
// ColumnNames, each group as long as its header count. A record is a signed 16-bit index,
// an unsigned 16-bit length and that many Windows-1252 bytes.
//
// The whole file is checked before anything is used: a file that ends inside a record or
// is too large to be a language file is refused as a whole, the program goes on with its
// built-in languages exactly as without the file, and the user is told once the texts are
// loaded. A file of another kind or version is ignored silently, as if it were not there.

#include "lang/messages.h"
#include "lang/language_file.h"
#include "lang/texts.h"
#include "platform/ansi.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>


namespace {

constexpr int kHeaderSize = 33;
constexpr int kMaxLanguages = 8;
constexpr std::int16_t kNewestVersion = 139;
// Far above any real language file (8 languages of a few thousand short texts); a larger
// file is not read into memory.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
constexpr int kInvalidFileMessage = 10;

// Header counts, in header order.
enum Count { kUIText, kFileDialog, kGrid, kSpare, kSymbol, kStyle, kColumn, kCountKinds };

struct Record {
  std::int16_t index = 0;
  QString text;
};

struct Block {
  std::vector<QString> names;
  std::vector<Record> uiText, fileDialog, symbols, styles, columns;
};

struct LanguageFile {
  QByteArray data;
  std::array<std::int16_t, kCountKinds> counts{};
  std::vector<QString> names;
  std::vector<qsizetype> blockStarts;
};

enum class FileState { Missing, Ignored, Damaged, Read };

// Bounds-checked little-endian reading; after the first failure every read fails.
class ByteReader {
 public:
  explicit ByteReader(const QByteArray& bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  qsizetype position() const { return pos_; }
  void seek(qsizetype pos) { pos_ = pos; }

  std::uint8_t u8() {
    const char* p = take(1);
    return p ? std::uint8_t(p[0]) : 0;
  }
  std::uint16_t u16() {
    const char* p = take(2);
    return p ? std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8) : 0;
  }
  std::int16_t i16() { return std::int16_t(u16()); }
  QByteArray bytes(qsizetype n) {
    const char* p = take(n);
    return p ? QByteArray(p, n) : QByteArray();
  }
  void skip(qsizetype n) { take(n); }

 private:
  const char* take(qsizetype n) {
    if (!ok_ || n < 0 || n > bytes_.size() - pos_) {
      ok_ = false;
      return nullptr;
    }
    const char* p = bytes_.constData() + pos_;
    pos_ += n;
    return p;
  }

  const QByteArray& bytes_;
  qsizetype pos_ = 0;
  bool ok_ = true;
};

Record readRecord(ByteReader& in) {
  Record r;
  r.index = in.i16();
  const std::uint16_t length = in.u16();
  r.text = ansi::toUnicode(in.bytes(length));
  return r;
}

void skipRecords(ByteReader& in, int count) {
  for (int i = 0; i < count && in.ok(); ++i) {
    in.skip(2);
    in.skip(in.u16());
  }
}

std::vector<Record> readGroup(ByteReader& in, std::int16_t count) {
  std::vector<Record> group;
  for (int i = 0; i < count && in.ok(); ++i)
    group.push_back(readRecord(in));
  return group;
}

int recordsPerBlock(const LanguageFile& file) {
  int total = int(file.names.size());
  for (int kind : {kUIText, kFileDialog, kSpare, kSymbol, kStyle, kColumn})
    total += std::max<int>(0, file.counts[std::size_t(kind)]);
  return total;
}

// Reads the header and the names, and walks every block so that a file that ends early
// is refused before any of it is used. Ignored: not a language file this program reads.
FileState readLanguageFile(const QString& path, LanguageFile& file) {
  QFile f(path);
  if (!f.exists())
    return FileState::Missing;
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileSize)
    return FileState::Damaged;
  file.data = f.readAll();
  if (file.data.size() != f.size() || file.data.size() < kHeaderSize)
    return FileState::Damaged;

  ByteReader in(file.data);
  const std::int16_t version = in.i16();
  const QByteArray signature = in.bytes(8);
  const int n = in.u8();
  if (signature != QByteArrayLiteral("language") || version > kNewestVersion || n < 1 || n > kMaxLanguages)
    return FileState::Ignored;
  for (auto& count : file.counts)
    count = in.i16();
  in.skip(8);

  for (int k = 0; k < n && in.ok(); ++k)
    file.names.push_back(readRecord(in).text);
  for (int k = 0; k < n && in.ok(); ++k) {
    file.blockStarts.push_back(in.position());
    skipRecords(in, recordsPerBlock(file));
  }
  return in.ok() ? FileState::Read : FileState::Damaged;
}

// Block k (0-based) of a file that readLanguageFile accepted.
Block readBlock(const LanguageFile& file, std::size_t k) {
  ByteReader in(file.data);
  in.seek(file.blockStarts[k]);
  Block block;
  for (std::size_t j = 0; j < file.names.size(); ++j)
    block.names.push_back(readRecord(in).text);
  block.uiText = readGroup(in, file.counts[kUIText]);
  block.fileDialog = readGroup(in, file.counts[kFileDialog]);
  skipRecords(in, file.counts[kSpare]);
  block.symbols = readGroup(in, file.counts[kSymbol]);
  block.styles = readGroup(in, file.counts[kStyle]);
  block.columns = readGroup(in, file.counts[kColumn]);
  return block;
}

// The first candidate that exists decides; a damaged copy in the data folder is not
// passed over for another one.
FileState findLanguageFile(LanguageFile& file) {
  for (const QString& path : Language_File_Candidates()) {
    const FileState state = readLanguageFile(path, file);
    if (state != FileState::Missing)
      return state;
    file = LanguageFile();
  }
  return FileState::Missing;
}

void enlarge(TextTable& table, std::int16_t count) {
  if (count > 0 && std::size_t(count) + 1 > table.size())
    table.resize(std::size_t(count) + 1);
}

void apply(TextTable& table, const std::vector<Record>& records) {
  for (const Record& r : records)
    if (r.index >= 1 && std::size_t(r.index) < table.size())
      table[std::size_t(r.index)] = r.text;
}

// The highest-numbered language whose English name is the system's; 1 when none is.
std::uint8_t automaticChoice() {
  const QString system = Get_System_Language_Name().toLower();
  for (std::size_t k = LanguageCount; k >= 1; --k)
    if (k < LanguageNames.size() && LanguageNames[k].toLower() == system)
      return std::uint8_t(k);
  return 1;
}

void startLanguageList() {
  LanguageCount = 2;
  LanguageNames.assign(3, QString());
  LanguageMenuNames.assign(3, QString());
  LanguageNames[1] = QStringLiteral("English");
  LanguageNames[2] = QStringLiteral("Portuguese");
}

void loadBuiltIn() {
  if (CurrentLanguage == 2)
    Load_Portuguese_Texts();
  else
    Load_English_Texts();
}

// Without a usable file: the two built-in languages only.
void loadWithoutFile() {
  startLanguageList();
  if (CurrentLanguage > 2)
    CurrentLanguage = 0;
  if (CurrentLanguage == 0)
    CurrentLanguage = automaticChoice();
  loadBuiltIn();
}

// Locale language codes and territories with their Windows language identifiers; the
// first row of a language is the one taken for a territory it does not list.
struct LocaleId {
  const char* language;
  const char* territory;  // "" for the language's default
  const char* modifier;   // "" for none; "latin" and "cyrillic" pick a script
  std::uint16_t id;
};

constexpr LocaleId kLocaleIds[] = {
    {"ar", "SA", "", 0x0401}, {"ar", "IQ", "", 0x0801}, {"ar", "EG", "", 0x0c01}, {"ar", "LY", "", 0x1001},
    {"ar", "DZ", "", 0x1401}, {"ar", "MA", "", 0x1801}, {"ar", "TN", "", 0x1c01}, {"ar", "OM", "", 0x2001},
    {"ar", "YE", "", 0x2401}, {"ar", "SY", "", 0x2801}, {"ar", "JO", "", 0x2c01}, {"ar", "LB", "", 0x3001},
    {"ar", "KW", "", 0x3401}, {"ar", "AE", "", 0x3801}, {"ar", "BH", "", 0x3c01}, {"ar", "QA", "", 0x4001},
    {"bg", "BG", "", 0x0402}, {"ca", "ES", "", 0x0403},
    {"zh", "CN", "", 0x0804}, {"zh", "TW", "", 0x0404}, {"zh", "HK", "", 0x0c04}, {"zh", "SG", "", 0x1004},
    {"zh", "MO", "", 0x1404},
    {"cs", "CZ", "", 0x0405}, {"da", "DK", "", 0x0406},
    {"de", "DE", "", 0x0407}, {"de", "CH", "", 0x0807}, {"de", "AT", "", 0x0c07}, {"de", "LU", "", 0x1007},
    {"de", "LI", "", 0x1407},
    {"el", "GR", "", 0x0408},
    {"en", "US", "", 0x0409}, {"en", "GB", "", 0x0809}, {"en", "AU", "", 0x0c09}, {"en", "CA", "", 0x1009},
    {"es", "ES", "", 0x0c0a}, {"es", "ES", "traditional", 0x040a}, {"es", "MX", "", 0x080a},
    {"es", "GT", "", 0x100a}, {"es", "CR", "", 0x140a}, {"es", "PA", "", 0x180a}, {"es", "DO", "", 0x1c0a},
    {"es", "VE", "", 0x200a}, {"es", "CO", "", 0x240a}, {"es", "PE", "", 0x280a}, {"es", "AR", "", 0x2c0a},
    {"es", "EC", "", 0x300a}, {"es", "CL", "", 0x340a}, {"es", "UY", "", 0x380a}, {"es", "PY", "", 0x3c0a},
    {"es", "BO", "", 0x400a}, {"es", "SV", "", 0x440a}, {"es", "HN", "", 0x480a}, {"es", "NI", "", 0x4c0a},
    {"es", "PR", "", 0x500a},
    {"fi", "FI", "", 0x040b},
    {"fr", "FR", "", 0x040c}, {"fr", "BE", "", 0x080c}, {"fr", "CA", "", 0x0c0c}, {"fr", "CH", "", 0x100c},
    {"fr", "LU", "", 0x140c}, {"fr", "MC", "", 0x180c},
    {"he", "IL", "", 0x040d}, {"iw", "IL", "", 0x040d}, {"hu", "HU", "", 0x040e}, {"is", "IS", "", 0x040f},
    {"it", "IT", "", 0x0410}, {"it", "CH", "", 0x0810}, {"ja", "JP", "", 0x0411}, {"ko", "KR", "", 0x0412},
    {"nl", "NL", "", 0x0413}, {"nl", "BE", "", 0x0813},
    {"nb", "NO", "", 0x0414}, {"no", "NO", "", 0x0414}, {"nn", "NO", "", 0x0814},
    {"pl", "PL", "", 0x0415}, {"pt", "BR", "", 0x0416}, {"pt", "PT", "", 0x0816},
    {"ro", "RO", "", 0x0418}, {"ru", "RU", "", 0x0419}, {"hr", "HR", "", 0x041a}, {"sk", "SK", "", 0x041b},
    {"sq", "AL", "", 0x041c}, {"sv", "SE", "", 0x041d}, {"sv", "FI", "", 0x081d}, {"th", "TH", "", 0x041e},
    {"tr", "TR", "", 0x041f}, {"ur", "PK", "", 0x0420}, {"ur", "IN", "", 0x0820}, {"id", "ID", "", 0x0421},
    {"uk", "UA", "", 0x0422}, {"be", "BY", "", 0x0423}, {"sl", "SI", "", 0x0424}, {"et", "EE", "", 0x0425},
    {"lv", "LV", "", 0x0426}, {"lt", "LT", "", 0x0427}, {"fa", "IR", "", 0x0429}, {"vi", "VN", "", 0x042a},
    {"hy", "AM", "", 0x042b}, {"az", "AZ", "", 0x042c}, {"az", "AZ", "cyrillic", 0x082c},
    {"eu", "ES", "", 0x042d}, {"mk", "MK", "", 0x042f}, {"st", "ZA", "", 0x0430}, {"ka", "GE", "", 0x0437},
    {"fo", "FO", "", 0x0438}, {"hi", "IN", "", 0x0439}, {"ms", "MY", "", 0x043e}, {"ms", "BN", "", 0x083e},
    {"ky", "KG", "", 0x0440}, {"sw", "KE", "", 0x0441}, {"uz", "UZ", "", 0x0443},
    {"uz", "UZ", "cyrillic", 0x0843}, {"tt", "RU", "", 0x0444}, {"pa", "IN", "", 0x0446},
    {"gu", "IN", "", 0x0447}, {"ta", "IN", "", 0x0449}, {"te", "IN", "", 0x044a}, {"kn", "IN", "", 0x044b},
    {"mr", "IN", "", 0x044e}, {"sa", "IN", "", 0x044f}, {"mn", "MN", "", 0x0450}, {"my", "MM", "", 0x0455},
    {"gl", "ES", "", 0x0456}, {"kok", "IN", "", 0x0457}, {"syr", "SY", "", 0x045a}, {"dv", "MV", "", 0x0465},
    {"div", "MV", "", 0x0465},
    // Serbian: glibc's sr_RS is written in Cyrillic, sr_RS@latin in Latin letters.
    {"sr", "RS", "", 0x0c1a}, {"sr", "RS", "latin", 0x081a}, {"sr", "ME", "", 0x081a},
    {"sr", "CS", "", 0x0c1a}, {"sr", "CS", "latin", 0x081a}, {"sr", "SP", "", 0x0c1a},
};

struct IdName {
  std::uint16_t id;
  const char* name;
};

// The languages the program can recognise by identifier; every other one is "English".
constexpr IdName kIdNames[] = {
    {0x0401, "Arabic"}, {0x0801, "Arabic"}, {0x0c01, "Arabic"}, {0x1001, "Arabic"}, {0x1401, "Arabic"},
    {0x1801, "Arabic"}, {0x1c01, "Arabic"}, {0x2001, "Arabic"}, {0x2401, "Arabic"}, {0x2801, "Arabic"},
    {0x2c01, "Arabic"}, {0x3001, "Arabic"}, {0x3401, "Arabic"}, {0x3801, "Arabic"}, {0x3c01, "Arabic"},
    {0x4001, "Arabic"},
    {0x0402, "Bulgarian"}, {0x0403, "Catalan"},
    {0x0404, "Chinese"}, {0x0804, "Chinese"}, {0x0c04, "Chinese"}, {0x1004, "Chinese"}, {0x1404, "Chinese"},
    {0x0405, "Czech"}, {0x0406, "Danish"},
    {0x0407, "German"}, {0x0807, "German"}, {0x0c07, "German"}, {0x1007, "German"}, {0x1407, "German"},
    {0x0408, "Greek"},
    {0x040a, "Spanish"}, {0x080a, "Spanish"}, {0x0c0a, "Spanish"}, {0x100a, "Spanish"}, {0x140a, "Spanish"},
    {0x180a, "Spanish"}, {0x1c0a, "Spanish"}, {0x200a, "Spanish"}, {0x240a, "Spanish"}, {0x280a, "Spanish"},
    {0x2c0a, "Spanish"}, {0x300a, "Spanish"}, {0x340a, "Spanish"}, {0x380a, "Spanish"}, {0x3c0a, "Spanish"},
    {0x400a, "Spanish"}, {0x440a, "Spanish"}, {0x480a, "Spanish"}, {0x4c0a, "Spanish"}, {0x500a, "Spanish"},
    {0x040b, "Finnish"},
    {0x040c, "French"}, {0x080c, "French"}, {0x0c0c, "French"}, {0x100c, "French"}, {0x140c, "French"},
    {0x180c, "French"},
    {0x040d, "Hebrew"}, {0x040e, "Hungarian"}, {0x040f, "Icelandic"},
    {0x0410, "Italian"}, {0x0810, "Italian"}, {0x0411, "Japanese"}, {0x0412, "Korean"}, {0x0812, "Korean"},
    {0x0413, "Dutch"}, {0x0813, "Dutch"}, {0x0414, "Norwegian"}, {0x0814, "Norwegian"}, {0x0415, "Polish"},
    {0x0416, "Portuguese"}, {0x0816, "Portuguese"}, {0x0418, "Romanian"}, {0x0419, "Russian"},
    {0x041a, "Croatian"}, {0x041b, "Slovak"}, {0x041c, "Albanian"}, {0x041d, "Swedish"}, {0x081d, "Swedish"},
    {0x041e, "Thai"}, {0x041f, "Turkish"}, {0x0420, "Urdu"}, {0x0820, "Urdu"}, {0x0421, "Indonesian"},
    {0x0422, "Ukrainian"}, {0x0423, "Belarusian"}, {0x0424, "Slovenian"}, {0x0425, "Estonian"},
    {0x0426, "Latvian"}, {0x0427, "Lithuanian"}, {0x0827, "Lithuanian"}, {0x0429, "Farsi"},
    {0x042b, "Armenian"}, {0x042c, "Azeri"}, {0x082c, "Azeri"}, {0x042d, "Basque"},
    {0x042f, "FYRO Macedonian"}, {0x0430, "Sutu"}, {0x0437, "Georgian"}, {0x0438, "Faeroese"},
    {0x0439, "Hindi"}, {0x043e, "Malay"}, {0x083e, "Malay"}, {0x0440, "Kyrgyz"}, {0x0441, "Swahili"},
    {0x0443, "Uzbek"}, {0x0843, "Uzbek"}, {0x0444, "Tatar"}, {0x0446, "Punjabi"}, {0x0447, "Gujarati"},
    {0x0449, "Tamil"}, {0x044a, "Telugu"}, {0x044b, "Kannada"}, {0x044e, "Marathi"}, {0x044f, "Sanskrit"},
    {0x0450, "Mongolian"}, {0x0455, "Burmese"}, {0x0456, "Galician"}, {0x0457, "Konkani"},
    {0x045a, "Syriac"}, {0x0465, "Divehi"}, {0x081a, "Serbian"}, {0x0c1a, "Serbian"},
};

}  // namespace

// "pt_BR.UTF-8", "sr_RS@latin", "de": language, optional territory, code set and modifier.
std::uint16_t Language_Id_From_Locale(const QString& locale) {
  QString rest = locale.trimmed();
  QString modifier;
  if (const qsizetype at = rest.indexOf('@'); at >= 0) {
    modifier = rest.mid(at + 1).toLower();
    rest.truncate(at);
  }
  if (const qsizetype dot = rest.indexOf('.'); dot >= 0)
    rest.truncate(dot);
  rest.replace('-', '_');
  const qsizetype bar = rest.indexOf('_');
  const QString language = (bar >= 0 ? rest.left(bar) : rest).toLower();
  const QString territory = bar >= 0 ? rest.mid(bar + 1).toUpper() : QString();
  if (language.isEmpty() || language == QLatin1String("c") || language == QLatin1String("posix"))
    return 0;

  const LocaleId* first = nullptr;
  const LocaleId* sameTerritory = nullptr;
  for (const LocaleId& row : kLocaleIds) {
    if (language != QLatin1String(row.language))
      continue;
    if (!first)
      first = &row;
    if (territory == QLatin1String(row.territory)) {
      if (modifier == QLatin1String(row.modifier))
        return row.id;
      if (!sameTerritory && !*row.modifier)
        sameTerritory = &row;
    }
  }
  if (sameTerritory)
    return sameTerritory->id;
  if (first) {
    // A script chosen without a known territory still picks the script's identifier.
    if (!modifier.isEmpty())
      for (const LocaleId& row : kLocaleIds)
        if (language == QLatin1String(row.language) && modifier == QLatin1String(row.modifier))
          return row.id;
    return first->id;
  }
  return 0;
}

// The user's language as POSIX locales give it: LC_ALL, then LC_MESSAGES, then LANG.
std::uint16_t Get_System_Language_Id() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty())
      return Language_Id_From_Locale(value);
  }
  return 0;
}

QString Language_Name_From_Id(std::uint16_t id) {
  for (const IdName& row : kIdNames)
    if (row.id == id)
      return QString::fromLatin1(row.name);
  return QStringLiteral("English");
}

QString Get_System_Language_Name() { return Language_Name_From_Id(Get_System_Language_Id()); }

// The program's data folder first, then a read-only copy beside the program.
QStringList Language_File_Candidates() {
  QString folder = qEnvironmentVariable("QLR_HOME");
  if (folder.isEmpty())
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quillorant";
  QStringList paths{QDir(folder).filePath("Language.dat")};
  if (QCoreApplication::instance()) {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("Language.dat");
    if (QFileInfo(beside).absoluteFilePath() != QFileInfo(paths.front()).absoluteFilePath())
      paths << beside;
  }
  return paths;
}

namespace {

// The locale of a language by its English name ("Portuguese", "Spanish"); English when Qt
// knows no language of that name.
QLocale localeOfLanguage(const QString& name) {
  if (name.compare(QLatin1String("Portuguese"), Qt::CaseInsensitive) == 0)
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
  for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l)
    if (QLocale::languageToString(QLocale::Language(l)).compare(name, Qt::CaseInsensitive) == 0)
      return QLocale(QLocale::Language(l));
  return QLocale(QLocale::English);
}

// Qt's own texts (file dialogs, standard buttons) in the chosen language, from the
// translations installed with Qt; they stay English when there are none.
void installQtTranslations() {
  static std::unique_ptr<QTranslator> installed;
  if (!QCoreApplication::instance()) return;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  const QString name = CurrentLanguage < LanguageNames.size() ? LanguageNames[CurrentLanguage] : QString();
  const QLocale locale = localeOfLanguage(name);
  if (locale.language() == QLocale::English) return;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
}

void loadLanguage();

}  // namespace

void Load_Language() {
  loadLanguage();
  installQtTranslations();
}

namespace {

void loadLanguage() {
  startLanguageList();

  LanguageFile file;
  const FileState state = findLanguageFile(file);
  if (state != FileState::Read) {
    loadWithoutFile();
    if (state == FileState::Damaged)
      Show_Message(kInvalidFileMessage, QString());
    return;
  }

  const int n = int(file.names.size());
  if (CurrentLanguage > n + 2) {
    // A choice the file does not offer: English for this run, the file stays untouched.
    CurrentLanguage = 1;
    loadWithoutFile();
    return;
  }

  LanguageNames.resize(std::size_t(n) + 3);
  LanguageMenuNames.resize(std::size_t(n) + 3);
  for (const QString& name : file.names)
    LanguageNames[++LanguageCount] = name;

  if (CurrentLanguage == 0)
    CurrentLanguage = automaticChoice();

  if (CurrentLanguage <= 2) {
    LanguageMenuNames = LanguageNames;
    loadBuiltIn();
    return;
  }

  Load_English_Texts();
  enlarge(StyleNames, file.counts[kStyle]);
  enlarge(FileDialogTexts, file.counts[kFileDialog]);
  enlarge(GridNames, file.counts[kGrid]);
  enlarge(SymbolNames, file.counts[kSymbol]);
  enlarge(ColumnNames, file.counts[kColumn]);
  enlarge(UIText, file.counts[kUIText]);

  const Block block = readBlock(file, std::size_t(CurrentLanguage) - 3);
  for (std::size_t j = 0; j < block.names.size(); ++j)
    LanguageMenuNames[3 + j] = block.names[j];
  apply(UIText, block.uiText);
  apply(FileDialogTexts, block.fileDialog);
  apply(SymbolNames, block.symbols);
  apply(StyleNames, block.styles);
  apply(ColumnNames, block.columns);

  LanguageMenuNames[1] = UIText.size() > 2 ? UIText[2] : QString();
  LanguageMenuNames[2] = UIText.size() > 3 ? UIText[3] : QString();
}

}  // namespace
