#pragma once
// dBase tables for the rest of the program: BulletEngine holds the tables open through it,
// keyed by alias; BulletDatabase is one table (field definitions, current record, record
// creation and navigation); BulletIndex is one index of a table. Our table layer does not
// keep index files: the index calls answer a non-zero code without leaving a file, and no
// index ever opens.
//
// Writing: engine.CreateDatabase(path), AddField per field, CreateTable, then
// engine.OpenDatabase(path, alias, 66); per record AppendStart, AssignField, Append; then
// engine.CloseDatabase(alias). The table is built beside its target and replaces any old
// file only when it is closed; a table never closed leaves the old file as it was.
// Reading: engine.OpenDatabase(path, alias, 16), RecordCount, FieldCount, FieldInformation,
// GotoRecord or the moves, FieldValue; CloseDatabase(alias). A table whose header fails the
// checks opens as none.
//
// Records are byte strings of the table's record length, deletion flag first; texts pass
// through the table's code page (Windows-1252 for the tables written here). "EOF" and "BOF"
// are C macros, so the end and start flags are AtEOF and AtBOF.

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "formats/gis/xbase/dbase_table.h"

// A field or table chosen by number (from 1) or by name or alias; a numeric text selects by
// number.
struct BulletKey {
  BulletKey(int number) : number(number) {}
  BulletKey(const QString& text);
  BulletKey(const char* text) : BulletKey(QString::fromUtf8(text)) {}
  int number = 0;
  QString name;  // empty when chosen by number
};

// Open modes (DOS file modes): read access with all sharing denied, read and write shared.
constexpr std::int32_t TableReadMode = 16;
constexpr std::int32_t TableWriteMode = 66;
// Table kinds at creation.
constexpr std::int32_t TableKindDbase3 = 3;
constexpr std::int32_t TableKindWithMemo = 139;

class BulletDatabase;

class BulletIndex {
 public:
  QString Filename() const { return filename_; }
  void setFilename(const QString& name);  // an empty text is ignored
  QString KeyExpression() const { return keyExpression_; }
  QString Alias() const { return alias_; }
  void setAlias(const QString& alias);  // upper-cased; an empty text is ignored
  std::int16_t Reindex();
  // A fresh, empty temporary file, created here so its name cannot be taken by another.
  QString GetTempFileName();

 private:
  friend class BulletDatabase;
  QString filename_, alias_, keyExpression_;
  std::int32_t mode_ = 0;
};

class BulletDatabase {
 public:
  BulletDatabase();
  ~BulletDatabase();

  void setRecordText(const QString& text);
  QString RecordText() const;
  QDate LastUpdated() const;
  std::int16_t IndexCount() const { return std::int16_t(indexes_.size()); }
  QString Filename() const { return filename_; }
  void setFilename(const QString& name);  // ".dbf" added to a name without any "."
  std::int32_t DatabaseType() const { return databaseType_; }
  void setDatabaseType(std::int32_t kind) { databaseType_ = kind; }
  bool MemoSupport() const { return memoSupport_; }
  void setMemoSupport(bool on) { memoSupport_ = on; }
  QString Alias() const { return alias_; }
  void setAlias(const QString& alias);  // upper-cased; an empty text is ignored
  bool ExactMatch() const { return exactMatch_; }
  void setExactMatch(bool on) { exactMatch_ = on; }
  bool AtEOF() const { return eof_; }
  void setAtEOF(bool on) { eof_ = on; }
  bool AtBOF() const { return bof_; }
  void setAtBOF(bool on) { bof_ = on; }
  std::int32_t handle() const { return handle_; }
  void sethandle(std::int32_t h) { handle_ = h; }

  std::int32_t RecordCount() const;
  std::int16_t FieldCount() const;
  // Reads record n into the current record; recordNumber becomes n whatever the code.
  std::int32_t GotoRecord(std::int32_t n);

  std::int16_t OpenIndex(const QString& fileName, const QString& alias, std::int32_t mode);
  void SetIndex(const BulletKey& key);
  std::shared_ptr<BulletIndex> Indexes(const BulletKey& key) const;
  void CloseIndex(const BulletKey& key);
  std::int16_t CreateIndex(const QString& fileName, const QString& keyExpression, std::int32_t keyKind);

  std::int16_t DeleteRecord() { return 0; }
  std::int16_t IsDeleted() { return 0; }
  std::int16_t RecallRecord() { return 0; }

  std::int16_t AppendStart();  // the current record becomes blank: not deleted, all fields spaces
  std::int16_t Append();       // adds the current record to the table
  // "C", "L": the value as text; "N": as a number with the field's decimals, left-aligned,
  // a point as separator, 0 with no decimals blank. Cut at the field's width; other types
  // and absent fields take nothing.
  std::int16_t AssignField(const BulletKey& field, const QString& value);
  std::int16_t AssignField(const BulletKey& field, double value);
  // kind 1 name, 2 type letter, 3 width, 4 decimals; an invalid value otherwise.
  QVariant FieldInformation(const BulletKey& field, int kind) const;
  // The field's characters of the current record, untrimmed, for types C, L and N; else "".
  QString FieldValue(const BulletKey& field) const;

  std::int16_t MoveFirst();
  std::int16_t MoveNext();
  std::int16_t MovePrevious();
  std::int16_t MoveLast();
  std::int32_t recordNumber() const { return recordNumber_; }

  // Width and decimals follow the type: D 8, L 1, M 10 (memo support), N at most 18.
  std::int16_t AddField(const QString& name, int typeCode, int width, int decimals);
  // Creates the table from the definitions; nothing without any. Open it with OpenDatabase.
  // Non-zero when the table could not be made (too many or too wide fields, no access).
  std::int16_t CreateTable();

  // The field number of a name (case does not matter), 0 when the table lacks it.
  std::int16_t FieldNumber(const QString& name) const;
  bool Is_Open() const { return reader_ != nullptr || writer_ != nullptr; }

 private:
  friend class BulletEngine;
  const dbase::Field* field(const BulletKey& key) const;
  const dbase::Header* head() const;
  void takeRecord(QByteArray bytes);
  void buildNameList();
  std::int32_t close(QString* why);

  std::unique_ptr<dbase::Table_Reader> reader_;
  std::shared_ptr<dbase::Table_Writer> writer_;   // open for appending
  std::shared_ptr<dbase::Table_Writer> created_;  // made by CreateTable, not opened yet
  dbase::Text_Codec codec_;
  QByteArray record_;
  QByteArray fieldNameList_, upperNameList_;
  QString filename_, alias_;
  std::int32_t databaseType_ = TableKindDbase3;
  bool memoSupport_ = false;
  std::int32_t recordNumber_ = 0;
  std::vector<std::pair<QString, std::shared_ptr<BulletIndex>>> indexes_;
  std::shared_ptr<BulletIndex> currentIndex_;
  bool indexInUse_ = false;
  bool eof_ = false, bof_ = false, exactMatch_ = false;
  std::vector<dbase::Field> definitions_;  // from AddField, in field order
  std::int32_t handle_ = 0;
};

class BulletEngine {
 public:
  BulletEngine();
  ~BulletEngine();  // closes every table still open
  BulletEngine(const BulletEngine&) = delete;
  BulletEngine& operator=(const BulletEngine&) = delete;

  std::int16_t DatabaseCount() const { return std::int16_t(open_.size()); }
  std::shared_ptr<BulletDatabase> Databases(const BulletKey& key) const;  // none when absent
  std::vector<std::shared_ptr<BulletDatabase>> NewEnum() const;
  // A new, unopened table object; none for an empty name.
  std::shared_ptr<BulletDatabase> CreateDatabase(const QString& fileName);
  // None when the table cannot be opened or the alias is already open here.
  std::shared_ptr<BulletDatabase> OpenDatabase(const QString& fileName, const QString& alias, std::int32_t mode);
  // Closes the table's indexes and the table and forgets it. 0, or a code: the key names no
  // open table, or a written table could not be put in place (the old file is kept).
  std::int32_t CloseDatabase(const BulletKey& key);

  // The reason of the last failed close of a written table.
  QString LastError;

 private:
  std::vector<std::pair<QString, std::shared_ptr<BulletDatabase>>> open_;
};

// The program-wide engine of the readers of foreign tables, made on first use.
BulletEngine& TableEngine();
void Release_Table_Engine();

// Text as the table bytes the engine exchanges: the first n characters in ANSI; with flag 1
// a shorter text is followed by one NUL, with flag 0 the rest keeps its zeros.
QByteArray Text_To_Bytes(const QString& text, int n, int flags);
// The first length bytes as text, each byte under 32 turned into a space (in the buffer too).
QString Bytes_To_Text(QByteArray& buffer, int length);
