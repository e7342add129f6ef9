#pragma once
// dBase III tables (".dbf"): the header and field descriptors as bytes, a reader that takes
// records from a table on disk one at a time, and a writer that builds a new table beside
// its target and puts it in place when it is closed. The table classes (bullet.h) are the
// way the rest of the program uses tables; this layer is theirs.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AtomicFile;

namespace dbase {

constexpr int MaxFields = 256;             // descriptors a table may hold
constexpr int MaxRecordLength = 65535;
constexpr std::uint8_t TableVersion = 3;          // dBase III
constexpr std::uint8_t TableVersionWithMemo = 0x8B;  // dBase IV with a memo file
constexpr std::uint8_t LanguageWindows1252 = 0x03;

// Result codes of the record calls: 0 success; 8000..8999 no such record.
constexpr std::int32_t Ok = 0;
constexpr std::int32_t NotOpen = 1;
constexpr std::int32_t ReadFailed = 2;
constexpr std::int32_t WriteFailed = 3;
constexpr std::int32_t WrongLength = 4;
constexpr std::int32_t NoIndexFiles = 9;  // index files are not kept
constexpr std::int32_t NoSuchRecord = 8001;
inline bool Is_Record_Range_Code(std::int32_t code) { return code >= 8000 && code <= 8999; }

struct Field {
  QByteArray name;      // as stored, up to the first NUL
  char type = 'C';      // C, N, L, D, M, ...
  int position = 0;     // in the record; byte 0 is the deletion flag
  int width = 0;
  int decimals = 0;
};

struct Header {
  std::uint8_t version = TableVersion;
  std::uint8_t year = 0, month = 0, day = 0;  // last update; year less 1900
  std::uint32_t recordCount = 0;
  std::uint16_t headerLength = 0;
  std::uint16_t recordLength = 0;             // with the deletion flag
  std::uint8_t language = LanguageWindows1252;
  std::vector<Field> fields;
};

// Reads the head of a table from its first bytes (the whole header must be there) and checks
// it against the size of the whole file: header and record lengths, at most MaxFields
// descriptors each inside the header, fields inside the record. Field positions are worked
// out from the widths (many writers leave the stored ones 0). A record count beyond the
// records the file holds is lowered to those. False, with the reason, for a table that
// cannot be read.
bool Parse_Header(QByteArrayView bytes, std::int64_t fileSize, Header& out, QString* why = nullptr);

// Positions, record and header lengths of a new table from its fields; false when a field
// has no width, there are no or too many fields, or a record would be too long.
bool Lay_Out(Header& header);

// The header bytes of a laid-out table: 32 bytes, one 32-byte descriptor per field, 0x0D.
QByteArray Header_Bytes(const Header& header);

// The text encoding of a table's bytes.
class Text_Codec {
 public:
  enum class Kind { Windows1252, Utf8, Named };
  Text_Codec() = default;
  static Text_Codec For_Name(const QByteArray& name);  // unknown names give Windows-1252
  QString Decode(QByteArrayView bytes) const;
  QByteArray Encode(const QString& text) const;
  Kind kind() const { return kind_; }

 private:
  Kind kind_ = Kind::Windows1252;
  QByteArray name_;
};

// A .cpg file beside the table ("UTF-8", "1252", ...) chooses the code page, else the
// header's language byte, else Windows-1252.
Text_Codec Choose_Codec(const QString& tablePath, std::uint8_t language);

// A table on disk, opened read-only.
class Table_Reader {
 public:
  // False, with the reason, when the file cannot be opened or its header fails the checks.
  bool Open(const QString& path, QString* why = nullptr);
  const Header& Head() const { return header_; }
  const Text_Codec& Codec() const { return codec_; }
  // Record n (from 1), recordLength bytes with the deletion flag first.
  std::int32_t Read_Record(std::int64_t n, QByteArray& record);
  // The header bytes and every record as they stand (for appending to an existing table).
  bool Read_All(QByteArray& bytes);

 private:
  QFile file_;
  Header header_;
  Text_Codec codec_;
};

// A new table: the header goes out at Create, records follow, and Close writes the record
// count and the end mark and then puts the table in place of any old one. A writer that is
// destroyed or cancelled without Close leaves the old file untouched.
class Table_Writer {
 public:
  Table_Writer();
  ~Table_Writer();
  // header must be laid out; existing holds records to keep (from Read_All), or is empty.
  bool Create(const QString& path, const Header& header, QString* why = nullptr, const QByteArray& existing = {});
  std::int32_t Append(QByteArrayView record);
  std::uint32_t Record_Count() const { return header_.recordCount; }
  const Header& Head() const { return header_; }
  bool Close(QString* why = nullptr);
  void Cancel();
  bool Is_Open() const;

 private:
  std::unique_ptr<AtomicFile> out_;
  QString path_;
  Header header_;
  bool failed_ = false;
};

// The 512-byte head of an empty memo file.
QByteArray Empty_Memo_File();

}  // namespace dbase
