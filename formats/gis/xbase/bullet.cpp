/*
 * Gives access to dBase tables through a one-record buffer. CreateDatabase, AddField and
 * CreateTable define a new table and leave its writer registered under its path, where
 * OpenDatabase picks it up when asked for write access; an existing table gets a reader, or a
 * writer that starts with the old records. Moving through a read table fills the buffer for
 * FieldValue, while AppendStart, AssignField and Append fill it and send it to the writer.
 * CloseDatabase completes a written table and takes it off the engine's list. Index files are not
 * supported, so the calls that would open, create or rebuild one answer NoIndexFiles.
 */
#include "formats/gis/xbase/bullet.h"

#include "platform/ansi.h"
#include "platform/atomic_file.h"
#include "platform/vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Error numbers handed back where the caller would see a raised error.
constexpr std::int16_t kOverflow = 6;
constexpr std::int32_t kNoSuchTable = 5;

// Tables made by CreateTable and not opened yet, by absolute path, so that OpenDatabase on
// any engine finds them as the files they will become.
std::map<QString, std::weak_ptr<dbase::Table_Writer>>& createdTables() {
  // The weak pointers do not keep a writer alive. An entry whose writer is gone locks to null, and
  // OpenDatabase then treats the path as an existing table.
  static std::map<QString, std::weak_ptr<dbase::Table_Writer>> tables;
  return tables;
}

QString absolutePath(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// Either of the two low bits asks for writing; mode 0 or 4 opens a reader.
bool hasWriteAccess(std::int32_t mode) { return (mode & 3) != 0; }

QString numberText(double value, int decimals) {
  // Builds the pattern from the field's decimals: 2 gives "#.00", and 0 takes the plain "#" below.
  if (decimals > 0) return vb::Format(value, QStringLiteral("#.") + QString(decimals, QLatin1Char('0')), true);
  return vb::Format(value, QStringLiteral("#"), true);
}

}  // namespace

// Text that reads as a number becomes a position, anything else a name: "3" is the third entry, so
// an alias made of digits cannot be looked up by name. "nan" and values too large for 32 bits stay
// names. Empty text leaves the name empty, which the lookups take as a sign to use the number.
BulletKey::BulletKey(const QString& text) {
  bool numeric = false;
  const double v = text.trimmed().toDouble(&numeric);
  if (numeric && std::isfinite(v) && std::fabs(v) < 2147483647.0) {
    std::int32_t n = 0;
    vb::CLng(v, n);
    number = n;
  } else {
    name = text;
  }
}

// ---- BulletIndex ----

void BulletIndex::setFilename(const QString& name) {
  if (!name.isEmpty()) filename_ = name;
}

void BulletIndex::setAlias(const QString& alias) {
  if (!alias.isEmpty()) alias_ = alias.toUpper();
}

std::int16_t BulletIndex::Reindex() { return dbase::NoIndexFiles; }

QString BulletIndex::GetTempFileName() {
  const QString prefix = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  QTemporaryFile file(QDir::tempPath() + QLatin1Char('/') + (prefix.isEmpty() ? QStringLiteral("qlr") : prefix) +
                      QStringLiteral("XXXXXX.tmp"));
  // Opening creates the file, which reserves the name; without this line it would be deleted on
  // return. The caller has to remove it. An empty result means that no file could be made.
  file.setAutoRemove(false);
  return file.open() ? file.fileName() : QString();
}

// ---- BulletDatabase ----

BulletDatabase::BulletDatabase() = default;
BulletDatabase::~BulletDatabase() = default;

// Null until OpenDatabase has supplied a reader or writer, and again after closing. A table only
// defined with CreateTable has no header here, so every caller must expect null.
const dbase::Header* BulletDatabase::head() const {
  if (reader_) return &reader_->Head();
  if (writer_) return &writer_->Head();
  return nullptr;
}

// Replaces the whole buffer whatever its length, so it may end up shorter than a record; the field
// methods limit their spans to its actual size.
void BulletDatabase::setRecordText(const QString& text) { record_ = codec_.Encode(text); }

QString BulletDatabase::RecordText() const { return codec_.Decode(record_); }

QDate BulletDatabase::LastUpdated() const {
  // The header counts years from 1900: 124 stands for 2024.
  const dbase::Header* h = head();
  return h ? QDate(h->year + 1900, h->month, h->day) : QDate();
}

void BulletDatabase::setFilename(const QString& name) {
  filename_ = name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".dbf");
}

void BulletDatabase::setAlias(const QString& alias) {
  if (!alias.isEmpty()) alias_ = alias.toUpper();
}

std::int32_t BulletDatabase::RecordCount() const {
  // The header's count is unsigned; the cap keeps a huge one from turning negative.
  if (reader_) return std::int32_t(std::min<std::uint32_t>(reader_->Head().recordCount, 0x7FFFFFFF));
  if (writer_) return std::int32_t(writer_->Record_Count());
  return 0;
}

std::int16_t BulletDatabase::FieldCount() const {
  const dbase::Header* h = head();
  return h ? std::int16_t(h->fields.size()) : 0;
}

void BulletDatabase::takeRecord(QByteArray bytes) {
  // Control bytes, NUL included, become blanks one for one, so the field positions still hold. The
  // cast matters where char is signed: accented letters would count as negative and be blanked
  // too.
  for (char& c : bytes)
    if (std::uint8_t(c) < 32) c = ' ';
  record_ = std::move(bytes);
}

std::int32_t BulletDatabase::GotoRecord(std::int32_t n) {
  // The number moves even when the read fails, while the buffer keeps its old content. In a table
  // of 5 records, MoveNext from the last goes to 6, and MovePrevious then returns to 5.
  recordNumber_ = n;
  if (reader_) {
    QByteArray bytes;
    const std::int32_t code = reader_->Read_Record(n, bytes);
    if (code == dbase::Ok) takeRecord(std::move(bytes));
    return code;
  }
  // A table being written, or none at all, has no records to read; numbers outside the
  // table still answer as such, so a reading loop ends.
  if (writer_ && n >= 1 && n <= RecordCount()) return dbase::ReadFailed;
  return dbase::NoSuchRecord;
}

std::int16_t BulletDatabase::OpenIndex(const QString&, const QString&, std::int32_t) {
  // No index file is kept by our table layer: nothing opens, as for a refused open.
  return dbase::NoIndexFiles;
}

// A key that matches nothing clears the current index instead of keeping the old one.
void BulletDatabase::SetIndex(const BulletKey& key) {
  currentIndex_ = Indexes(key);
  indexInUse_ = currentIndex_ != nullptr;
}

std::shared_ptr<BulletIndex> BulletDatabase::Indexes(const BulletKey& key) const {
  // An empty name means lookup by position, counted from 1 in list order. Names are compared
  // upper-cased.
  if (key.name.isEmpty()) {
    if (key.number >= 1 && key.number <= int(indexes_.size())) return indexes_[size_t(key.number - 1)].second;
    return nullptr;
  }
  const QString alias = key.name.toUpper();
  for (const auto& [name, index] : indexes_)
    if (name == alias) return index;
  return nullptr;
}

void BulletDatabase::CloseIndex(const BulletKey& key) {
  // This copy keeps the index alive while the list and currentIndex_ let go of it. The entries
  // behind it move down one position.
  const std::shared_ptr<BulletIndex> index = Indexes(key);
  if (!index) return;
  if (currentIndex_ == index) {
    currentIndex_.reset();
    indexInUse_ = false;
  }
  std::erase_if(indexes_, [&](const auto& entry) { return entry.second == index; });
}

std::int16_t BulletDatabase::CreateIndex(const QString&, const QString&, std::int32_t) { return dbase::NoIndexFiles; }

std::int16_t BulletDatabase::AppendStart() {
  const dbase::Header* h = head();
  // Blank fill also sets the first byte, the dBase deletion flag, to "not deleted". Without a
  // table the buffer becomes empty, and Append then does nothing.
  record_ = QByteArray(h ? h->recordLength : 0, ' ');
  return 0;
}

std::int16_t BulletDatabase::Append() {
  if (record_.isEmpty() || !head() || head()->recordLength == 0) return 0;
  // The buffer is left as it is, so a second Append without AppendStart writes the same record
  // again. On a table opened for reading nothing is written, yet the result is still 0.
  if (writer_) writer_->Append(record_);
  return 0;
}

std::int16_t BulletDatabase::FieldNumber(const QString& name) const {
  if (name.isEmpty()) return 0;
  // dBase names are case-blind: both sides are compared upper-cased.
  QByteArray needle = codec_.Encode(name.toUpper());
  needle.prepend('\0');
  needle.append('\0');
  // Each name fills 11 bytes plus a zero, after one leading zero, so the zero before a name lies
  // at a multiple of 12: a hit at 24 gives 24 / 12 + 1 = 3, the third field. The zeros around the
  // needle keep NAME from matching inside SURNAME.
  const qsizetype p = upperNameList_.indexOf(needle);
  return p < 0 ? 0 : std::int16_t(p / 12 + 1);
}

const dbase::Field* BulletDatabase::field(const BulletKey& key) const {
  const dbase::Header* h = head();
  if (!h) return nullptr;
  // FieldNumber gives 0 for an unknown name, which the range test below turns into null, just like
  // a number out of range.
  const int n = key.name.isEmpty() ? key.number : FieldNumber(key.name);
  if (n < 1 || n > int(h->fields.size())) return nullptr;
  return &h->fields[size_t(n - 1)];
}

// Character and logical fields take the text as it is, numeric ones its value reformatted to the
// field's decimals. Other types and unknown fields are left alone, still with result 0.
std::int16_t BulletDatabase::AssignField(const BulletKey& key, const QString& value) {
  const dbase::Field* f = field(key);
  if (!f) return 0;
  QString text;
  if (f->type == 'C' || f->type == 'L') text = value;
  else if (f->type == 'N') text = numberText(vb::Val(value), f->decimals);
  else return 0;
  const QByteArray bytes = codec_.Encode(text);
  const qsizetype room = std::min<qsizetype>(f->width, record_.size() - f->position);
  const qsizetype n = std::min<qsizetype>(bytes.size(), room);
  // Text longer than the field is cut, and shorter text replaces only as many bytes as it has:
  // "XY" over "ABCDE" leaves "XYCDE". Start from the blanks of AppendStart when the old content
  // must not show.
  if (n > 0) record_.replace(f->position, n, bytes.constData(), n);
  return 0;
}

std::int16_t BulletDatabase::AssignField(const BulletKey& key, double value) {
  const dbase::Field* f = field(key);
  if (!f) return 0;
  // A numeric field is formatted straight from the double, without a detour through text; the
  // other types go to the text overload.
  if (f->type == 'N') {
    const QByteArray bytes = codec_.Encode(numberText(value, f->decimals));
    const qsizetype room = std::min<qsizetype>(f->width, record_.size() - f->position);
    const qsizetype n = std::min<qsizetype>(bytes.size(), room);
    if (n > 0) record_.replace(f->position, n, bytes.constData(), n);
    return 0;
  }
  return AssignField(key, vb::CStr(value));
}

QVariant BulletDatabase::FieldInformation(const BulletKey& key, int kind) const {
  const dbase::Field* f = field(key);
  if (!f) return {};
  switch (kind) {
    case 1: return codec_.Decode(f->name);
    case 2: return QString(QLatin1Char(f->type));
    case 3: return f->width;
    case 4: return f->decimals;
    default: return {};
  }
}

QString BulletDatabase::FieldValue(const BulletKey& key) const {
  const dbase::Field* f = field(key);
  if (!f || (f->type != 'C' && f->type != 'L' && f->type != 'N')) return QString();
  // The span is clamped to the buffer: for a field at position 10 with width 5, a buffer of 12
  // bytes yields 2 and one of 8 yields none. Trailing blanks are kept.
  return codec_.Decode(QByteArrayView(record_).sliced(std::min<qsizetype>(f->position, record_.size()))
                           .first(std::clamp<qsizetype>(record_.size() - f->position, 0, f->width)));
}

std::int16_t BulletDatabase::MoveFirst() {
  eof_ = bof_ = false;
  // Any failure sets both flags, so a table without records reads as being at its start and its
  // end at once.
  if (GotoRecord(1) != 0) eof_ = bof_ = true;
  return 0;
}

std::int16_t BulletDatabase::MoveNext() {
  eof_ = bof_ = false;
  // Only a record number outside the table sets the flag. After any other failed read eof_ stays
  // false and the buffer still holds the earlier record.
  if (dbase::Is_Record_Range_Code(GotoRecord(recordNumber_ + 1))) eof_ = true;
  return 0;
}

std::int16_t BulletDatabase::MovePrevious() {
  eof_ = bof_ = false;
  if (dbase::Is_Record_Range_Code(GotoRecord(recordNumber_ - 1))) bof_ = true;
  return 0;
}

std::int16_t BulletDatabase::MoveLast() {
  eof_ = bof_ = false;
  if (GotoRecord(RecordCount()) != 0) eof_ = bof_ = true;
  return 0;
}

std::int16_t BulletDatabase::AddField(const QString& name, int typeCode, int width, int decimals) {
  // Dates, logicals and memos have fixed sizes that override the caller's: 'D' with width 20
  // becomes 8. This runs before the range check, so an odd width passed for such a type is not an
  // error, while a 'C' field of 300 is refused.
  switch (typeCode) {
    case 'D': width = 8, decimals = 0; break;
    case 'L': width = 1, decimals = 0; break;
    case 'M': width = 10, decimals = 0; break;
    case 'N': width = std::min(width, 18); break;
    default: break;
  }
  if (typeCode < 0 || typeCode > 255 || width < 0 || width > 255 || decimals < 0 || decimals > 255) return kOverflow;
  dbase::Field f;
  // 11 bytes is the room a name has in the lists of buildNameList.
  f.name = ansi::fromUnicode(name.toUpper()).left(11);
  f.type = char(typeCode);
  f.width = width;
  f.decimals = decimals;
  definitions_.push_back(std::move(f));
  if (typeCode == 'M') memoSupport_ = true;
  return 0;
}

std::int16_t BulletDatabase::CreateTable() {
  if (definitions_.empty()) return 0;
  // One memo field is enough to override the database type set earlier.
  if (memoSupport_) databaseType_ = TableKindWithMemo;
  dbase::Header h;
  h.version = databaseType_ == TableKindWithMemo ? dbase::TableVersionWithMemo : dbase::TableVersion;
  h.language = dbase::LanguageWindows1252;
  h.fields = definitions_;
  if (!dbase::Lay_Out(h)) return dbase::WriteFailed;
  auto writer = std::make_shared<dbase::Table_Writer>();
  if (!writer->Create(filename_, h)) return dbase::WriteFailed;
  created_ = writer;
  // The writer stays open. OpenDatabase with write access takes it over from this map, and closing
  // that database completes the file.
  createdTables()[absolutePath(filename_)] = writer;
  return 0;
}

void BulletDatabase::buildNameList() {
  fieldNameList_ = QByteArray(1, '\0');
  upperNameList_ = fieldNameList_;
  const dbase::Header* h = head();
  if (!h) return;
  for (const dbase::Field& f : h->fields) {
    QByteArray area = f.name.left(11);
    const QByteArray upper = codec_.Encode(codec_.Decode(area).toUpper());
    area.append(QByteArray(11 - area.size(), '\0'));
    fieldNameList_ += area + '\0';
    // The upper-cased area keeps the 12-byte step even when case changes the byte count.
    QByteArray upperArea = upper.size() <= 11 ? upper + QByteArray(11 - upper.size(), '\0') : QByteArray(11, '\x01');
    // A name that outgrew 11 bytes is replaced by filler, so that field answers to its number
    // only, while the fields after it keep their positions.
    upperNameList_ += upperArea + '\0';
  }
}

std::int32_t BulletDatabase::close(QString* why) {
  std::int32_t code = 0;
  if (writer_) {
    const bool memo = writer_->Head().version == dbase::TableVersionWithMemo;
    if (!writer_->Close(why)) code = dbase::WriteFailed;
    if (code == 0 && memo) {
      const QFileInfo fi(filename_);
      const QString memoName = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".dbt");
      if (!Write_File_Atomically(memoName, dbase::Empty_Memo_File(), why)) code = dbase::WriteFailed;
    }
    // Dropped even when closing failed, so a second close has nothing left to write and gives 0.
    writer_.reset();
  }
  reader_.reset();
  return code;
}

// ---- BulletEngine ----

BulletEngine::BulletEngine() = default;

BulletEngine::~BulletEngine() {
  while (!open_.empty()) CloseDatabase(BulletKey(1));
}

std::shared_ptr<BulletDatabase> BulletEngine::Databases(const BulletKey& key) const {
  if (key.name.isEmpty()) {
    // Positions count from 1 in the order of opening and shift down when an earlier table is
    // closed.
    if (key.number >= 1 && key.number <= int(open_.size())) return open_[size_t(key.number - 1)].second;
    return nullptr;
  }
  const QString alias = key.name.toUpper();
  for (const auto& [name, db] : open_)
    if (name == alias) return db;
  return nullptr;
}

std::vector<std::shared_ptr<BulletDatabase>> BulletEngine::NewEnum() const {
  // A copy of the list, so tables can be closed while the caller walks through it.
  std::vector<std::shared_ptr<BulletDatabase>> all;
  for (const auto& entry : open_) all.push_back(entry.second);
  return all;
}

std::shared_ptr<BulletDatabase> BulletEngine::CreateDatabase(const QString& fileName) {
  if (fileName.isEmpty()) return nullptr;
  // Not entered in open_: Databases does not find it, and the table must go through OpenDatabase
  // before records can be added.
  auto db = std::make_shared<BulletDatabase>();
  db->setFilename(fileName);
  db->setDatabaseType(TableKindDbase3);
  return db;
}

std::shared_ptr<BulletDatabase> BulletEngine::OpenDatabase(const QString& fileName, const QString& alias,
                                                           std::int32_t mode) {
  // An alias can be open only once. An empty alias counts as a key too, so a second table opened
  // without one is refused.
  const QString key = alias.toUpper();
  for (const auto& entry : open_)
    if (entry.first == key) return nullptr;
  if (fileName.isEmpty()) return nullptr;
  auto db = std::make_shared<BulletDatabase>();
  db->alias_ = key;
  db->setFilename(fileName);

  if (hasWriteAccess(mode)) {
    auto& created = createdTables();
    const auto it = created.find(absolutePath(fileName));
    std::shared_ptr<dbase::Table_Writer> writer = it != created.end() ? it->second.lock() : nullptr;
    // The entry goes whether or not its writer is still alive, so a created table is handed over
    // once; a later open starts from the file.
    if (it != created.end()) created.erase(it);
    if (writer && writer->Is_Open()) {
      db->codec_ = dbase::Text_Codec{};
    } else {
      // An existing table opened for writing: its records go to a new file first, and the
      // records appended follow them.
      dbase::Table_Reader existing;
      QByteArray bytes;
      // All old records are in memory before Create is given the same file name; if they cannot be
      // read, no new table is begun.
      if (!existing.Open(fileName) || !existing.Read_All(bytes)) return nullptr;
      writer = std::make_shared<dbase::Table_Writer>();
      if (!writer->Create(fileName, existing.Head(), nullptr, bytes)) return nullptr;
      db->codec_ = existing.Codec();
    }
    db->writer_ = std::move(writer);
  } else {
    auto reader = std::make_unique<dbase::Table_Reader>();
    if (!reader->Open(fileName)) return nullptr;
    db->codec_ = reader->Codec();
    db->reader_ = std::move(reader);
  }
  // Needs the reader or writer set above, as head() would be null without one. buildNameList also
  // needs the codec, so both come last.
  db->record_ = QByteArray(db->head()->recordLength, ' ');
  db->buildNameList();
  open_.emplace_back(key, db);
  return db;
}

std::int32_t BulletEngine::CloseDatabase(const BulletKey& key) {
  const std::shared_ptr<BulletDatabase> db = Databases(key);
  if (!db) return kNoSuchTable;
  while (!db->indexes_.empty()) db->CloseIndex(BulletKey(1));
  QString why;
  // The entry is removed even if this fails, which is what lets the engine's destructor loop end.
  // Callers may still hold the database; it then has no header and reports no fields or records.
  const std::int32_t code = db->close(&why);
  if (code != 0) LastError = why;
  std::erase_if(open_, [&](const auto& entry) { return entry.second == db; });
  return code;
}

namespace {
// Keeping the engine in a slot lets Release_Table_Engine destroy it, closing its open tables,
// before static objects are torn down. A reference from TableEngine is invalid afterwards; the
// next call makes a new engine.
std::unique_ptr<BulletEngine>& engineSlot() {
  static std::unique_ptr<BulletEngine> engine;
  return engine;
}
}  // namespace

BulletEngine& TableEngine() {
  std::unique_ptr<BulletEngine>& engine = engineSlot();
  if (!engine) engine = std::make_unique<BulletEngine>();
  return *engine;
}

void Release_Table_Engine() { engineSlot().reset(); }

QByteArray Text_To_Bytes(const QString& text, int n, int flags) {
  // The result has exactly n bytes: for n = 5, "AB" is followed by three zeros, while "ABCDE"
  // fills it and has no closing NUL. A negative n gives an empty array.
  QByteArray out(std::max(n, 0), '\0');
  const QByteArray bytes = ansi::fromUnicode(text.left(n));
  std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), out.size()), out.data());
  (void)flags;  // the buffer is zero-filled, so a shorter text is followed by its NUL either way
  return out;
}

QString Bytes_To_Text(QByteArray& buffer, int length) {
  length = std::clamp<int>(length, 0, int(buffer.size()));
  // Changes the caller's buffer in place. A NUL does not end the text but turns into a blank, so
  // the result covers the full length, itself limited to the buffer.
  for (int k = 0; k < length; ++k)
    if (std::uint8_t(buffer[k]) < 32) buffer[k] = ' ';
  return ansi::toUnicode(std::string_view(buffer.constData(), size_t(length)));
}
