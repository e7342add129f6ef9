/*
 * Parses and lays out dBase table headers, picks the text codec of a table, and reads or writes
 * its fixed-length records. Reading starts with Open, which checks the header and bounds the
 * record count, so that record numbers can later be turned straight into file offsets. Writing
 * runs Create, Append, Close: a new table starts with a count of 0, and Close puts in the final
 * count before it commits the file. A write failure is remembered until Close, which then drops
 * the output instead of committing it.
 */
#include "formats/gis/xbase/dbase_table.h"

#include "platform/ansi.h"
#include "platform/atomic_file.h"

#include <QDate>
#include <algorithm>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace dbase {

namespace {

constexpr int kHeadSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;

// Numbers are stored low byte first; the bytes 61 01 (hex) give 0x0161, or 353. The cast to an
// unsigned byte keeps values from 0x80 up from being sign-extended where char is signed.
std::uint16_t u16(QByteArrayView b, int at) { return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8)); }
std::uint32_t u32(QByteArrayView b, int at) { return std::uint32_t(u16(b, at)) | (std::uint32_t(u16(b, at + 2)) << 16); }
void put16(QByteArray& b, int at, std::uint32_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
}
void put32(QByteArray& b, int at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

// Returns false so that a check can set its reason and leave in one statement; why may be null.
bool refuse(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

}  // namespace

// The bytes must hold the whole header, not just its first 32 bytes, while fileSize is the size of
// the entire file. out is assigned only after every check has passed, so a refused header leaves
// it as it was.
bool Parse_Header(QByteArrayView bytes, std::int64_t fileSize, Header& out, QString* why) {
  if (bytes.size() < kHeadSize || fileSize < kHeadSize) return refuse(why, QStringLiteral("the table header is cut short"));
  Header h;
  h.version = std::uint8_t(bytes[0]);
  h.year = std::uint8_t(bytes[1]);
  h.month = std::uint8_t(bytes[2]);
  h.day = std::uint8_t(bytes[3]);
  h.recordCount = u32(bytes, 4);
  h.headerLength = u16(bytes, 8);
  h.recordLength = u16(bytes, 10);
  h.language = std::uint8_t(bytes[29]);
  if (h.headerLength < kHeadSize + 1) return refuse(why, QStringLiteral("the header length is too small"));
  if (h.headerLength > fileSize || h.headerLength > bytes.size())
    return refuse(why, QStringLiteral("the header length passes the end of the file"));
  if (h.recordLength < 1) return refuse(why, QStringLiteral("the record length is 0"));

  // Byte 0 of a record is the deletion flag, so the first field starts at 1. Widths of 10 and 5
  // put the fields at 1 and 11 and need a record length of at least 16.
  int position = 1;
  for (int at = kHeadSize; at < h.headerLength && bytes[at] != kTerminator; at += kDescriptorSize) {
    if (at + kDescriptorSize > h.headerLength) return refuse(why, QStringLiteral("a field descriptor passes the header"));
    if (int(h.fields.size()) == MaxFields) return refuse(why, QStringLiteral("the table has more than 256 fields"));
    Field f;
    // A name ends at its first NUL, or takes all 11 bytes when there is none.
    const QByteArrayView area = bytes.sliced(at, 11);
    const qsizetype nul = area.indexOf('\0');
    f.name = (nul < 0 ? area : area.first(nul)).toByteArray();
    f.type = bytes[at + 11];
    f.width = std::uint8_t(bytes[at + 16]);
    f.decimals = std::uint8_t(bytes[at + 17]);
    f.position = position;
    position += f.width;
    if (position > h.recordLength) return refuse(why, QStringLiteral("a field passes the end of the record"));
    h.fields.push_back(std::move(f));
  }
  if (h.fields.empty()) return refuse(why, QStringLiteral("the table has no fields"));

  // A header may claim more records than the file holds, so the count is cut to the complete ones.
  // With a 97-byte header, 16-byte records and a 137-byte file, 40 / 16 leaves 2, whatever larger
  // count was stored.
  const std::int64_t present = (fileSize - h.headerLength) / h.recordLength;
  if (std::int64_t(h.recordCount) > present) h.recordCount = std::uint32_t(present);
  out = std::move(h);
  return true;
}

// Derives positions and both lengths from the field widths. Widths of 10 and 5 give a record
// length of 16 and a header length of 32 + 2 * 32 + 1 = 97. On false, some positions may already
// have changed, but the two lengths have not.
bool Lay_Out(Header& header) {
  if (header.fields.empty() || int(header.fields.size()) > MaxFields) return false;
  int position = 1;
  for (Field& f : header.fields) {
    if (f.width < 1 || f.width > 255 || f.decimals < 0 || f.decimals > 255) return false;
    f.position = position;
    position += f.width;
  }
  if (position > MaxRecordLength) return false;
  header.recordLength = std::uint16_t(position);
  header.headerLength = std::uint16_t(kHeadSize + kDescriptorSize * int(header.fields.size()) + 1);
  return true;
}

// Relies on headerLength having room for all descriptors and the terminator, as Lay_Out computes
// it. Bytes not set here stay zero.
QByteArray Header_Bytes(const Header& h) {
  QByteArray b(h.headerLength, '\0');
  b[0] = char(h.version);
  b[1] = char(h.year);
  b[2] = char(h.month);
  b[3] = char(h.day);
  put32(b, 4, h.recordCount);
  put16(b, 8, h.headerLength);
  put16(b, 10, h.recordLength);
  b[29] = char(h.language);
  int at = kHeadSize;
  for (const Field& f : h.fields) {
    for (int k = 0; k < 11 && k < f.name.size(); ++k) b[at + k] = f.name[k];
    b[at + 11] = f.type;
    b[at + 16] = char(f.width);
    b[at + 17] = char(f.decimals);
    at += kDescriptorSize;
  }
  b[at] = kTerminator;
  return b;
}

Text_Codec Text_Codec::For_Name(const QByteArray& raw) {
  Text_Codec c;
  const QByteArray name = raw.trimmed().toUpper();
  if (name == "UTF-8" || name == "UTF8" || name == "65001") {
    c.kind_ = Kind::Utf8;
    return c;
  }
  // A null codec name marks Windows-1252, which goes through the ansi functions and not through a
  // Qt codec.
  static const std::pair<const char*, const char*> aliases[] = {
      {"1252", nullptr},          {"CP1252", nullptr},        {"WINDOWS-1252", nullptr}, {"ANSI 1252", nullptr},
      {"1250", "windows-1250"},   {"1251", "windows-1251"},   {"1253", "windows-1253"},  {"1254", "windows-1254"},
      {"1255", "windows-1255"},   {"1256", "windows-1256"},   {"1257", "windows-1257"},  {"437", "IBM437"},
      {"850", "IBM850"},          {"852", "IBM852"},          {"866", "IBM866"},         {"88591", "ISO-8859-1"},
      {"ISO-8859-1", "ISO-8859-1"}};
  QByteArray target;
  bool known = false;
  for (const auto& [alias, codec] : aliases)
    if (name == alias) {
      known = true;
      target = codec ? QByteArray(codec) : QByteArray();
    }
  if (!known) target = name;
  // A name that is not in the list is tried as a Qt codec name. If Qt does not know it either, the
  // codec stays at its default.
  if (!target.isEmpty() && QStringDecoder(target.constData()).isValid()) {
    c.kind_ = Kind::Named;
    c.name_ = target;
  }
  return c;
}

QString Text_Codec::Decode(QByteArrayView bytes) const {
  switch (kind_) {
    case Kind::Utf8: return QString::fromUtf8(bytes);
    case Kind::Named: {
      QStringDecoder d(name_.constData());
      return d(bytes);
    }
    case Kind::Windows1252: break;
  }
  return ansi::toUnicode(std::string_view(bytes.data(), size_t(bytes.size())));
}

QByteArray Text_Codec::Encode(const QString& text) const {
  switch (kind_) {
    case Kind::Utf8: return text.toUtf8();
    case Kind::Named: {
      QStringEncoder e(name_.constData());
      return e(text);
    }
    case Kind::Windows1252: break;
  }
  return ansi::fromUnicode(text);
}

// A .cpg file beside the table takes precedence over the language byte, even when it names an
// unknown code page. Only the last suffix is replaced: roads.v2.dbf looks for roads.v2.cpg.
Text_Codec Choose_Codec(const QString& tablePath, std::uint8_t language) {
  const QFileInfo fi(tablePath);
  const QString stem = fi.path() + QLatin1Char('/') + fi.completeBaseName();
  for (const char* ending : {".cpg", ".CPG", ".Cpg"}) {
    QFile cpg(stem + QLatin1String(ending));
    if (cpg.open(QIODevice::ReadOnly)) return Text_Codec::For_Name(cpg.read(64));
  }
  // Language bytes of the common code pages; 0 and the Western ones read as Windows-1252.
  static const std::pair<std::uint8_t, const char*> languages[] = {
      {0x01, "437"},  {0x02, "850"},  {0x64, "852"},  {0x65, "866"},  {0x26, "866"},  {0x57, "1252"}, {0x58, "1252"},
      {0x59, "1252"}, {0x03, "1252"}, {0xC8, "1250"}, {0xC9, "1251"}, {0xCA, "1254"}, {0xCB, "1253"}, {0x7D, "1255"},
      {0x7E, "1256"}, {0xCC, "1257"}};
  for (const auto& [byte, name] : languages)
    if (byte == language) return Text_Codec::For_Name(name);
  return Text_Codec{};
}

bool Table_Reader::Open(const QString& path, QString* why) {
  file_.close();
  file_.setFileName(path);
  if (!QFileInfo(path).isFile() || !file_.open(QIODevice::ReadOnly))
    return refuse(why, QStringLiteral("%1: the table cannot be opened").arg(path));
  // The header length is a 16-bit number, so its whole header is in the first 64 KiB.
  const QByteArray head = file_.read(65536);
  if (!Parse_Header(head, file_.size(), header_, why)) {
    file_.close();
    return false;
  }
  codec_ = Choose_Codec(path, header_.language);
  return true;
}

// Records count from 1: with a 97-byte header and 16-byte records, record 3 starts at 97 + 2 * 16
// = 129. The caller's record is replaced only after a full read, so it survives any error code.
std::int32_t Table_Reader::Read_Record(std::int64_t n, QByteArray& record) {
  if (!file_.isOpen()) return NotOpen;
  if (n < 1 || n > std::int64_t(header_.recordCount)) return NoSuchRecord;
  if (!file_.seek(header_.headerLength + (n - 1) * header_.recordLength)) return ReadFailed;
  QByteArray bytes = file_.read(header_.recordLength);
  if (bytes.size() != header_.recordLength) return ReadFailed;
  record = std::move(bytes);
  return Ok;
}

// Yields the header and the counted records without anything that follows them, such as the
// end-of-file mark. On a short read the result is false, though bytes has already been
// overwritten.
bool Table_Reader::Read_All(QByteArray& bytes) {
  if (!file_.isOpen() || !file_.seek(0)) return false;
  bytes = file_.read(header_.headerLength + std::int64_t(header_.recordCount) * header_.recordLength);
  return bytes.size() == header_.headerLength + std::int64_t(header_.recordCount) * header_.recordLength;
}

Table_Writer::Table_Writer() = default;
Table_Writer::~Table_Writer() = default;

bool Table_Writer::Is_Open() const { return out_ && out_->Is_Open(); }

// Any unfinished output is cancelled first. With existing bytes, the count in header must match
// the records they hold, because Append counts on from it. True means only that the output was
// opened; a failed first write shows up at Close.
bool Table_Writer::Create(const QString& path, const Header& header, QString* why, const QByteArray& existing) {
  Cancel();
  header_ = header;
  failed_ = false;
  const QDate today = QDate::currentDate();
  // The year is one byte counted from 1900, so 2024 is stored as 124.
  header_.year = std::uint8_t(std::clamp(today.year() - 1900, 0, 255));
  header_.month = std::uint8_t(today.month());
  header_.day = std::uint8_t(today.day());
  path_ = path;
  out_ = std::make_unique<AtomicFile>(path);
  if (!out_->Open(why)) {
    out_.reset();
    return false;
  }
  QIODevice& d = out_->Device();
  if (existing.isEmpty()) {
    header_.recordCount = 0;
    const QByteArray head = Header_Bytes(header_);
    failed_ = d.write(head) != head.size();
  } else {
    failed_ = d.write(existing) != existing.size();
  }
  return true;
}

std::int32_t Table_Writer::Append(QByteArrayView record) {
  if (!Is_Open()) return NotOpen;
  if (record.size() != header_.recordLength) return WrongLength;
  if (out_->Device().write(record.data(), record.size()) != record.size()) {
    // Part of the record may already be in the output, so the failure sticks and Close will not
    // commit, even if later appends succeed.
    failed_ = true;
    return WriteFailed;
  }
  ++header_.recordCount;
  return Ok;
}

bool Table_Writer::Close(QString* why) {
  if (!Is_Open()) return refuse(why, QStringLiteral("the table is not open"));
  QIODevice& d = out_->Device();
  const QByteArray head = Header_Bytes(header_);
  // The device keeps its first failure: a failed flush in size() fails the seeks after it.
  bool ok = !failed_ && d.seek(d.size()) && d.write(&kEndOfFile, 1) == 1;
  // The count and date are known only now; the rest of the head is as written at Create.
  ok = ok && d.seek(0) && d.write(head.constData(), kHeadSize) == kHeadSize;
  if (!ok) {
    // The reason is copied before Cancel, which destroys the device that d refers to.
    const QString reason = d.errorString();
    Cancel();
    return refuse(why, QStringLiteral("%1\n%2").arg(path_, reason.isEmpty() ? QStringLiteral("the table could not be written") : reason));
  }
  const bool committed = out_->Commit(why);
  // The output is released whether or not the commit succeeded, so Close cannot be retried; a new
  // attempt starts at Create.
  out_.reset();
  return committed;
}

void Table_Writer::Cancel() {
  if (out_) out_->Cancel();
  out_.reset();
}

QByteArray Empty_Memo_File() {
  QByteArray b(512, '\0');
  put32(b, 0, 1);   // next free block
  put16(b, 20, 512);  // block length
  return b;
}

}  // namespace dbase
