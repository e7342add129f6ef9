/*
 * Moves the program's settings between stored key entries and global variables, driven by the
 * table kKeyRows. On loading, readRow takes a row's text, converts it by the row's read rule,
 * stores it at the width of its target, falls back to the default when that fails and then applies
 * a range fix. Load_Settings works in numbered steps, since later ones use fonts, formats, library
 * limits or the window from earlier ones. Save_Settings walks kSaveOrder and writes the values
 * back as text. Both run inside a registry::Batch.
 */
#include "settings/store.h"

#include "core/dates.h"
#include "core/library.h"
#include "core/platform_routines.h"
#include "core/styles.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "lang/texts.h"
#include "lang/own_texts.h"
#include "platform/app/desktop.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/app/secrets.h"
#include "platform/vb.h"
#include "settings/keys.h"
#include "settings/store_link.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace settings {

const QString kApplication = QStringLiteral("Quillorant");

namespace {

const char* const kSerialSpeeds[] = {"1200", "2400", "4800", "9600", "19200",
                                     "28800", "38400", "57600", "115200"};

template <typename T>
bool fitsIn(double v) {
  // Tested before a cast, since converting a double that is out of range to an integer is
  // undefined.
  return std::isfinite(v) && v >= double(std::numeric_limits<T>::min()) &&
         v <= double(std::numeric_limits<T>::max());
}

// An entry of the current language's text table; the unit names the load needs come in
// English when no language has been loaded (tests, a broken language file).
QString Unit_Text(int number) {
  if (number > 0 && size_t(number) < UIText.size() && !UIText[size_t(number)].isEmpty()) return UIText[size_t(number)];
  switch (number) {
    case 60: return QStringLiteral("m");
    case 61: return QStringLiteral("km");
    case 62: return QStringLiteral("ft");
    case 63: return QStringLiteral("yd");
    case 64: return QStringLiteral("mi");
    case 65: return QStringLiteral("nmi");
    case 72: return QStringLiteral("hectares");
    default: return QString();
  }
}

// Grid 0 unless the coordinate format is "UTM".
void Load_Grid_System() {
  // Needs CoordinateFormat to be read already. The variable is set before the library call, so it
  // is 0 even when that call throws.
  if (CurrentGrid != 0 && CoordinateFormat != QLatin1String("UTM")) {
    CurrentGrid = 0;
    qlrlib::LoadSystemVars(10, 0);
  }
}

bool isTrueText(const QString& t) { return t.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }
bool isFalseText(const QString& t) { return t.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0; }

// Worked out when the row is read: rows with From::DefaultFont rely on row 1 having been read, and
// a unit name that Unit_Text cannot supply falls back to the row's own text.
QString defaultOf(const KeyRow& row) {
  switch (row.from) {
    case From::DefaultFont: return DefaultFontName;
    case From::UIText: {
      const QString t = Unit_Text(row.textNumber);
      return t.isEmpty() ? QString::fromUtf8(row.defaultText) : t;
    }
    case From::ProgramFolder: return Program_Folder();
    case From::SystemZone: return QString::number(System_Utc_Offset_Minutes());
    case From::Literal: break;
  }
  return QString::fromUtf8(row.defaultText);
}

// The value of a stored text for the row, or nothing when the text cannot be that value
// (a number too large for the variable, a Boolean text that is neither word nor number).
std::optional<double> numberOf(const KeyRow& row, const QString& text) {
  const double v = readNumber(text);
  switch (row.read) {
    // True is -1 in these variables. A stored "1" is true for Flag but false for FlagMinus1, which
    // takes -1 only.
    case Read::Flag: return v != 0 ? -1.0 : 0.0;
    case Read::FlagMinus1: return v == -1 ? -1.0 : 0.0;
    case Read::ByteFlag: return v != 0 ? 1.0 : 0.0;
    // readNumber gives 0 for a word, so the text itself is tested: "yes" gives nullopt and the row
    // takes its default, while "2" gives -1.
    case Read::BooleanText:
      if (isTrueText(text)) return -1.0;
      if (isFalseText(text)) return 0.0;
      // An empty text is the number 0; any other word is no value at all.
      if (!readsAsNumber(text) && !text.trimmed().isEmpty()) return std::nullopt;
      return v != 0 ? -1.0 : 0.0;
    case Read::Single: return double(float(v));
    case Read::Double: return v;
    // So a stored 2.5 becomes 2 and 3.5 becomes 4.
    default: return vb::RoundEven(v);  // whole numbers go half to even
  }
}

// Puts the number into the row's variable; false when it does not fit its width.
bool store(const KeyRow& row, double v) {
  // The range is tested first and the variable left untouched on failure: 70000 for a 16-bit
  // target returns false, and readRow then takes the default.
  if (std::holds_alternative<std::int16_t*>(row.target)) {
    if (!fitsIn<std::int16_t>(v)) return false;
    *std::get<std::int16_t*>(row.target) = std::int16_t(v);
  } else if (std::holds_alternative<std::int32_t*>(row.target)) {
    if (!fitsIn<std::int32_t>(v)) return false;
    *std::get<std::int32_t*>(row.target) = std::int32_t(v);
  } else if (std::holds_alternative<std::int64_t*>(row.target)) {
    // The largest int64 turned into a double rounds up to 2^63, which no longer fits; 9.2e18 stays
    // below it.
    if (!(std::isfinite(v) && std::fabs(v) < 9.2e18)) return false;
    *std::get<std::int64_t*>(row.target) = std::int64_t(v);
  } else if (std::holds_alternative<std::uint8_t*>(row.target)) {
    if (!fitsIn<std::uint8_t>(v)) return false;
    *std::get<std::uint8_t*>(row.target) = std::uint8_t(v);
  } else if (std::holds_alternative<float*>(row.target)) {
    if (!(std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max()))) return false;
    *std::get<float*>(row.target) = float(v);
  } else if (std::holds_alternative<double*>(row.target)) {
    if (!std::isfinite(v)) return false;
    *std::get<double*>(row.target) = v;
  } else {
    return false;
  }
  return true;
}

double valueOf(const KeyRow& row) {
  return std::visit(
      [](auto p) -> double {
        using P = decltype(p);
        // Text rows have no number and count as 0. 64-bit values can lose digits above 2^53 here,
        // so writtenText does not use this function for them.
        if constexpr (std::is_same_v<P, std::nullptr_t> || std::is_same_v<P, QString*>) {
          return 0.0;
        } else {
          return double(*p);
        }
      },
      row.target);
}

bool isTextRow(const KeyRow& row) { return row.read == Read::Text || row.read == Read::Text6; }

// "9600" gets two blanks at its end, the width a Text6 row holds; isSerialSpeed trims, so the
// padded form still matches.
QString sixCharacters(const QString& t) { return t.left(6).leftJustified(6, QLatin1Char(' ')); }

void checkSpeed(QString& speed) {
  if (!isSerialSpeed(speed)) speed = sixCharacters(QStringLiteral("9600"));
}

// The range corrections that follow the reading of a row at once.
void applyFix(const KeyRow& r) {
  const double v = valueOf(r);
  switch (r.fix) {
    case Fix::TrackStyle: if (v < 0 || v > 32) store(r, 1); break;
    case Fix::NotNegative: if (v < 0) store(r, 0); break;
    case Fix::LockAbove1: if (v > 1) store(r, 1); break;
    // 5 becomes 3, not the limit 4, and 4 itself stays.
    case Fix::DisplayAbove4: if (v > 4) store(r, 3); break;
    case Fix::LabelSize: if (v < 2 || v > 100) store(r, 12); break;
    case Fix::GridScale: if (!(v > 0)) store(r, 1); break;
    // std::get throws unless the target is a QString, so this fix belongs on text rows only.
    case Fix::BaudRate: checkSpeed(*std::get<QString*>(r.target)); break;
    default: break;
  }
}

// Reads the row's key into its variable, with its default when the key is missing or
// its text cannot be the variable's value.
void readRow(const KeyRow& row) {
  const QString fallback = defaultOf(row);
  // A missing key returns the fallback text, so a default passes through the same conversion and
  // range fix as a stored value.
  const QString text = GetSetting(kApplication, QString::fromUtf8(row.section), QString::fromUtf8(row.key), fallback);
  if (isTextRow(row)) {
    if (auto* p = std::get_if<QString*>(&row.target)) **p = row.read == Read::Text6 ? sixCharacters(text) : text;
  } else {
    const auto v = numberOf(row, text);
    if (!v || !store(row, *v)) {
      // The stored text was no value or did not fit. The default is converted in its turn, and 0
      // is the last resort.
      const auto d = numberOf(row, fallback);
      store(row, d ? *d : 0.0);
    }
  }
  applyFix(row);
}

// Row numbers count from 1: row(1) is kKeyRows[0]. Load_Settings addresses rows by number, so a
// row inserted in the table shifts the ranges after it.
const KeyRow& row(int n) { return kKeyRows[size_t(n - 1)]; }

void readRows(int first, int last) {
  for (int n = first; n <= last; ++n) readRow(row(n));
}

// Step 1: the default font, searched on the screen when none is stored.
void readDefaultFont() {
  readRow(row(1));
  if (!DefaultFontName.isEmpty()) return;
  const QStringList fonts = Current_Desktop().Screen_Fonts();
  // The search starts at entry 1. Without Arial, entry 1 is taken, and entry 0 only when it is the
  // sole font.
  for (int i = 1; i < fonts.size(); ++i)
    if (fonts[i] == QLatin1String("Arial")) {
      DefaultFontName = fonts[i];
      return;
    }
  if (fonts.size() >= 2) DefaultFontName = fonts[1];
  else if (fonts.size() == 1) DefaultFontName = fonts[0];
  else DefaultFontName = QStringLiteral("Sans Serif");
}

// The stored web map key moves from the settings file into the secret store.
void readSecret(const KeyRow& r) {
  QString* p = std::get<QString*>(r.target);
  const QString section = QString::fromUtf8(r.section), key = QString::fromUtf8(r.key);
  *p = secrets::Read(key);
  const QString clear = GetSetting(kApplication, section, key);
  if (clear.isEmpty()) return;
  // A key in the secret store wins over one in the settings file.
  if (p->isEmpty()) *p = clear;
  // The clear text is deleted only once the secret store holds the key or has accepted it;
  // otherwise it stays and the next start tries again.
  if (secrets::Read(key) == *p || secrets::Store(key, *p)) DeleteSetting(kApplication, section, key);
}

void readMapTilt() {
  const KeyRow& r = row(152);
  const QString list = GetSetting(kApplication, QString::fromUtf8(r.section), QString::fromUtf8(r.key), QStringLiteral("0"));
  // Only a list with "|" is taken over. The "0" written below has none, so the next start returns
  // here.
  if (!list.contains(QLatin1Char('|'))) return;
  // Taken over once, whatever it registers: folders without a catalog stay unregistered
  // rather than being searched at every start.
  Store_Link().Migrate_Map_Folders(list);
  SaveSetting(kApplication, QString::fromUtf8(r.section), QString::fromUtf8(r.key), QStringLiteral("0"));
}

}  // namespace

// --- Reading rules and writing forms -------------------------------------------------

double readNumber(const QString& text) { return vb::Val(text); }

// Looks at the start of the text only: "-.5" and "12 m" read as numbers, "abc" and "." do not.
// Blanks are dropped first because Val skips them too.
bool readsAsNumber(const QString& text) {
  QString s;
  for (QChar c : text)
    if (c != u' ' && c != u'\t' && c != u'\n') s.append(c);
  if (s.isEmpty()) return false;
  int i = 0;
  if (s[0] == u'&') return s.size() >= 3 && (s[1].toLower() == u'h' || s[1].toLower() == u'o');
  if (s[i] == u'+' || s[i] == u'-') ++i;
  if (i < s.size() && s[i] == u'.') ++i;
  return i < s.size() && s[i].isDigit() && s[i].unicode() < 128;
}

bool isSerialSpeed(const QString& text) {
  const QString t = text.trimmed();
  for (const char* s : kSerialSpeeds)
    if (t == QLatin1String(s)) return true;
  return false;
}

namespace {

// Basic's Str without its sign blank: the point whatever the locale, no zero before it.
QString numberText(double value, bool singlePrecision) {
  // NaN and infinity would not read back as numbers, so 0 is written for them.
  if (!std::isfinite(value)) value = 0;
  QString t = vb::Str(value, singlePrecision ? 7 : 15);
  if (t.startsWith(u' ')) t.remove(0, 1);
  return t;
}

}  // namespace

QString signedText(double value, bool singlePrecision) {
  const QString t = numberText(value, singlePrecision);
  // 5 gives " 5" and -5 gives "-5"; reading skips the blank.
  return t.startsWith(QLatin1Char('-')) ? t : QLatin1Char(' ') + t;
}

QString plainText(double value, bool singlePrecision) { return numberText(value, singlePrecision); }

const KeyRow* findRow(const QString& key) {
  for (const KeyRow& r : kKeyRows)
    if (key.compare(QLatin1String(r.key), Qt::CaseInsensitive) == 0) return &r;
  return nullptr;
}

QString writtenText(const KeyRow& r) {
  // A float widened to double shows stray digits, 0.1 as 0.100000001; 7 digits instead of 15 write
  // it as .1.
  const bool single = std::holds_alternative<float*>(r.target);
  if (std::holds_alternative<std::int64_t*>(r.target)) {
    // Too large for a double to carry exactly.
    const std::int64_t v = *std::get<std::int64_t*>(r.target);
    const QString t = QString::number(v);
    return r.form == Form::Plain || v < 0 ? t : QLatin1Char(' ') + t;
  }
  switch (r.form) {
    case Form::Signed: return signedText(valueOf(r), single);
    case Form::SignedAbs: return signedText(std::fabs(valueOf(r)), single);
    case Form::Plain: return plainText(valueOf(r), single);
    case Form::TrueFalse: return valueOf(r) != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Form::Text:
      if (auto* p = std::get_if<QString*>(&r.target)) return **p;
      return QString();
    case Form::Secret:
    case Form::Never: break;
  }
  return QString();
}

// --- The library hand-over --------------------------------------------------------------

namespace {

// Every value the library takes from the settings goes through here, so that a missing
// library leaves the settings loaded with what they read.
template <typename F>
void toLibrary(F&& call) {
  // An exception also skips the rest of the passed block, so later steps must cope with values the
  // library never filled in.
  try {
    call();
  } catch (const qlrlib::LibraryError&) {
    // The start routine reports the missing library; the settings keep their values.
  }
}

}  // namespace

}  // namespace settings

using namespace settings;

void Load_Settings() {
  registry::Batch batch;

  readDefaultFont();                                             // 1
  readRows(2, 25);                                               // 2
  readRows(26, 34);                                              // 3
  readRows(35, 36);                                              // 4
  toLibrary([&] { qlrlib::LoadSystemVars(9, PrinterLineWidth); });
  readRows(37, 47);

  readRow(row(48));                                              // 5
  // A stored label font that the screen lacks gives way to DefaultFontName, which step 1 has
  // settled.
  LabelFontName = Screen_Font(LabelFontName);
  readRows(49, 52);
  toLibrary([] { Store_Link().Set_Map_Label_Font(); });
  MapBackColor = 16777215;
  GridColor = 0;
  GridFontName = DefaultFontName;
  GridFontSize = 8;
  DarkBackground = 0;
  toLibrary([&] { qlrlib::LoadSystemVars(7, 0); });

  readRows(53, 72);                                              // 6
  checkSpeed(ModemBaudRate);                                     // 7

  readRow(row(73));                                              // 8
  // Row 74 stays unread here, and with this format Load_Grid_System puts the grid to 0 in step 12.
  if (GeographicAtStart != 0) CoordinateFormat = QStringLiteral("dd.ddddd");
  else readRow(row(74));

  readRows(75, 82);                                              // 9
  ImperialUnits = 0;
  // Texts 62 to 65 are feet, yards, miles and nautical miles; m and km leave the flag at 0.
  for (int t = 62; t <= 65; ++t)
    if (LengthUnitName == Unit_Text(t)) ImperialUnits = -1;

  toLibrary([&] {                                                // 10
    MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
    MaxEllipsoidIndex = qlrlib::GetNumMaxParameters(1);
    MaxGridIndex = qlrlib::GetNumMaxParameters(2);
  });

  readRow(row(83));                                              // 11
  if (CurrentDatum < 0) CurrentDatum = 217;
  // A maximum of 0 switches the limit off. A negative datum has become 217 above, and is cut here
  // too if the maximum is lower.
  if (MaxDatumIndex > 0 && CurrentDatum > MaxDatumIndex) CurrentDatum = MaxDatumIndex;
  toLibrary([&] {
    qlrlib::LoadSystemVars(0, CurrentDatum);
    CurrentEllipsoid = qlrlib::GetEllipsoidParameters(255, &SemiMajorAxis, &InverseFlattening);
  });

  readRow(row(84));                                              // 12
  // Unlike the datum, a grid out of range goes to 0, not to the maximum.
  if (CurrentGrid < 0 || (MaxGridIndex > 0 && CurrentGrid > MaxGridIndex)) CurrentGrid = 0;
  toLibrary([&] {
    // Has to come before the hand-over, as it may set CurrentGrid to 0 for a format other than
    // UTM.
    Load_Grid_System();
    qlrlib::LoadSystemVars(10, CurrentGrid);
    ZoneExtrapolation = float(qlrlib::ExtrapolationK());
  });

  readRows(85, 89);                                              // 13
  toLibrary([&] {
    qlrlib::LoadUserDatumVars(3, UserDatumSemiMajorAxis);
    qlrlib::LoadUserDatumVars(4, UserDatumInverseFlattening);
    qlrlib::LoadUserDatumVars(0, double(UserDatumDx));
    qlrlib::LoadUserDatumVars(1, double(UserDatumDy));
    qlrlib::LoadUserDatumVars(2, double(UserDatumDz));
  });

  readRows(90, 100);                                             // 14
  readSecret(row(101));
  readRows(102, 105);

  Set_Browser_Emulation();                                       // 15

  readRows(106, 120);                                            // 16

  readRows(121, 124);                                            // 17
  toLibrary([&] {
    qlrlib::LoadUserGridVars(0, UserGridOrigin);
    qlrlib::LoadUserGridVars(2, UserGridFalseEasting);
    qlrlib::LoadUserGridVars(3, UserGridFalseNorthing);
    qlrlib::LoadUserGridVars(4, UserGridScale);
    UserGridOriginY = qlrlib::GetOriginY();
  });

  readRows(125, 148);                                            // 18

  readRows(149, 151);                                            // 19
  readMapTilt();

  readRows(153, 159);                                            // 20
  // With the lock off the variables keep the values they had; Save_Settings has a like test for
  // rows marked Fix::OnlyWhenLocked.
  if (MapLockParameters != 0) readRows(160, 161);
  readRows(162, 165);

  readRows(166, 168);                                            // 21

  Store_Link().Create_Main_Window();                             // 22
  for (int entry = 1; entry <= 3; ++entry) {
    // Entries 1 to 3 are rows 169 to 171; Save_Settings goes back with row - 168.
    const KeyRow& r = row(168 + entry);
    Store_Link().Set_Recent_File(entry, GetSetting(kApplication, QString::fromUtf8(r.section), QString::fromUtf8(r.key)));
  }

  readRow(row(172));                                             // 23
  readRows(173, 174);                                            // the tracker protocol's own

  // Needs both the window from step 22 and the colour from step 5.
  Main_Window().Set_Back_Colour(MapBackColor);                   // 24
  Create_Default_Styles();
}

void Report_Settings_Not_Saved() {
  const QString why = registry::lastWriteFailure();
  if (why.isEmpty()) return;
  // Cleared before the message, so one failure is reported once.
  registry::clearWriteFailure();
  Msg_Box(Own_Text(OwnText::SettingsNotSaved) + QStringLiteral("\n\n") + why, MsgStyle::OkOnly + MsgStyle::Exclamation,
          QStringLiteral("GPS Quillorant"));
}

void Save_Settings() {
  // Locals are destroyed in reverse order, so tell must stay declared above batch; below it, the
  // report would run before the file is written.
  struct Told {
    ~Told() { Report_Settings_Not_Saved(); }
  } tell;  // after the batch below has written the file
  registry::Batch batch;
  for (const char* key : kSaveOrder) {
    const QString k = QString::fromUtf8(key);
    if (k == QLatin1String("Current_Language")) {
      // Written with its sign blank, " 3" for 3; Stored_Language_Choice reads it back through Val.
      SaveSetting(kApplication, QStringLiteral("Startup"), k, signedText(CurrentLanguage, false));
      continue;
    }
    const KeyRow* r = findRow(k);
    if (!r || r->form == Form::Never) continue;
    const QString section = QString::fromUtf8(r->section);
    // The entries already stored stay as they are while the lock is off.
    if (r->fix == Fix::OnlyWhenLocked && MapLockParameters == 0) continue;
    if (r->fix == Fix::RecentFile) {
      SaveSetting(kApplication, section, k, Store_Link().Recent_File_Caption(r->row - 168));
      continue;
    }
    if (r->form == Form::Secret) {
      secrets::Store(k, *std::get<QString*>(r->target));
      DeleteSetting(kApplication, section, k);
      continue;
    }
    SaveSetting(kApplication, section, k, writtenText(*r));
  }
}

void Set_Browser_Emulation() {
  // The embedded browser of this platform always runs in its newest mode: nothing to set.
}

void Save_Mouse_Wheel_Setting() {
  SaveSetting(kApplication, QStringLiteral("Startup"), QStringLiteral("MouseWheel"),
              WheelZoom != 0 ? QStringLiteral("-1") : QStringLiteral("0"));
}

QString Settings_Section_Key(const QString& section) { return kApplication + QLatin1Char('\\') + section; }

bool Delete_Registry_Key(std::int32_t root, const QString& subKey) {
  // Only the current user's root is served. The last two parts name application and section:
  // "Quillorant\Default" deletes the section Default, and a path of one part returns false.
  if (root != HKEY_CURRENT_USER) return false;
  const QStringList parts = subKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  if (parts.size() < 2) return false;
  return DeleteSetting(parts[parts.size() - 2], parts.last());
}

void Reset_Settings_At_Exit() {
  // A Save_Settings after this would write entries again, so the call belongs after the last save.
  if (ResetSettingsOnExit == 0) return;
  Delete_Registry_Key(HKEY_CURRENT_USER, Settings_Section_Key(QStringLiteral("Default")));
  Delete_Registry_Key(HKEY_CURRENT_USER, Settings_Section_Key(QStringLiteral("Startup")));
}

namespace settings {

QString Screen_Font(const QString& face) {
  if (face.isEmpty() || face == DefaultFontName) return DefaultFontName;
  // The match ignores case, but the face comes back as the caller wrote it.
  for (const QString& family : Current_Desktop().Screen_Fonts())
    if (family.compare(face, Qt::CaseInsensitive) == 0) return face;
  return DefaultFontName;
}

}  // namespace settings
