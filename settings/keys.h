#pragma once
// The key table of the settings store: for every key, where it lives, which variable
// holds it, how its text is read, its default, the correction made at load and the form
// in which it is written back.

#include <QString>

#include <array>
#include <cstdint>
#include <variant>

namespace settings {

// How a stored text becomes a value.
enum class Read {
  Int16, Int32, Byte,  // the leading number, rounded half to even
  Single, Double,      // the leading number in that precision
  Flag,                // -1 when the number is not 0, else 0
  FlagMinus1,          // -1 only when the number is exactly -1, else 0
  ByteFlag,            // 1 when the number is not 0, else 0
  BooleanText,         // "True"/"False" in any case, or a number (not 0 = -1)
  Text,                // unchanged
  Text6,               // cut or padded with blanks to six characters
};

// How a value becomes the stored text.
enum class Form {
  Signed,     // " 180", "-60"; flags as "-1" and " 0"
  SignedAbs,  // the absolute value in the signed form: a true flag is " 1"
  Plain,      // "1000", without the leading blank
  TrueFalse,  // "True" or "False"
  Text,       // unchanged
  Secret,     // kept in the secret store, never in the settings file
  Never,      // not written by Save_Settings
};

// Where the default comes from when the key is missing.
enum class From {
  Literal,        // the row's default text
  DefaultFont,    // DefaultFontName
  UIText,         // the entry of the current language's text table
  ProgramFolder,  // the program's data folder
  SystemZone,     // the offset of the system's current time zone
};

// What the load does after reading (the corrections and the special steps).
enum class Fix {
  None,
  FontSearch,      // empty: the screen's "Arial", else its second font
  ScreenFont,      // not an installed screen font: DefaultFontName
  TrackStyle,      // below 0 or above 32: 1
  NotNegative,     // below 0: 0
  LockAbove1,      // above 1: 1
  DisplayAbove4,   // above 4: 3
  LabelSize,       // below 2 or above 100: 12
  BaudRate,        // not one of the nine speeds: "9600", at once
  BaudRateLater,   // the same check, after the tracker server rows
  GeographicStart, // true: the format is "dd.ddddd" and "deg" is not read
  DatumMax,        // above the library's highest datum: that datum
  GridNeedsUtm,    // not 0 while the format is not "UTM": 0
  GridScale,       // not above 0: 1
  MapTilt,         // an old map-folder list: migrated, then "0"
  OnlyWhenLocked,  // read and written only while MapLockParameters is set
  RecentFile,      // the caption of a recent-file entry of the File menu
  Secret,          // read from the secret store
};

using Target = std::variant<std::nullptr_t, std::int16_t*, std::int32_t*, std::int64_t*,
                            std::uint8_t*, float*, double*, QString*>;

struct KeyRow {
  int row;                  // load position
  const char* section;      // "Startup", "Default" or "Maps"
  const char* key;          // canonical spelling
  const char* variable;     // name of the variable, for messages and tests
  Read read;
  const char* defaultText;  // the default as stored text (the English text for From::UIText)
  From from;
  int textNumber;           // entry of the text table, for From::UIText
  Fix fix;
  Form form;
  Target target;            // nullptr for the recent files and "000MapTilt"
};

inline constexpr int kKeyRowCount = 174;
inline constexpr int kSavedKeyCount = 173;

extern const std::array<KeyRow, kKeyRowCount> kKeyRows;
extern const std::array<const char*, kSavedKeyCount> kSaveOrder;

// The row of a key (matched without regard to case), or nullptr.
const KeyRow* findRow(const QString& key);

// The nine serial speeds.
bool isSerialSpeed(const QString& text);

// The reading rules and writing forms, on their own.
double readNumber(const QString& text);
bool readsAsNumber(const QString& text);
QString signedText(double value, bool singlePrecision);
QString plainText(double value, bool singlePrecision);

}  // namespace settings
