/*
 * Builds a worksheet as a run of records, each a number, a length and its data. CreateFile opens
 * the output and writes the opening records; the setters and WriteValue then check their ranges,
 * pack the data with the small byte helpers and pass it to record, which asks usable whether there
 * is an output to write to. Page breaks are the exception: they gather in memory until CloseFile
 * writes them, adds the end record and commits the file. CreateFile therefore has to come first
 * and CloseFile last.
 */
#include "formats/gis/worksheet/excel_file.h"

#include "platform/ansi.h"
#include "platform/atomic_file.h"
#include "platform/vb.h"

#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace excel {

QString Error_Description(std::int16_t code) {
  switch (code) {
    case 0: return QString();
    case ErrInvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case ErrOverflow: return QStringLiteral("Overflow");
    case ErrTypeMismatch: return QStringLiteral("Type mismatch");
    case ErrBadFileNumber: return QStringLiteral("Bad file name or number");
    case ErrDeviceIO: return QStringLiteral("Device I/O error");
    case ErrPathAccess: return QStringLiteral("Path/File access error");
    default: return QStringLiteral("Error %1").arg(code);
  }
}

}  // namespace excel

namespace {

using namespace excel;

constexpr std::uint16_t kBOF = 0x0009, kEOF = 0x000A, kFormatCount = 0x001F, kFormat = 0x001E,
                        kPrintGridLines = 0x002B, kProtect = 0x0012, kDefaultRowHeight = 0x0025, kFont = 0x0031,
                        kColWidth = 0x0024, kHeader = 0x0014, kFooter = 0x0015, kRow = 0x0008, kInteger = 0x0002,
                        kNumber = 0x0003, kLabel = 0x0004, kPageBreaks = 0x001B;

// Cells refer to these formats by position, so the order must stay as it is. The position shares a
// byte with the font and has to stay below 64.
const char* const kFormats[24] = {
    R"(General)",
    R"(0)",
    R"(0.00)",
    R"(#,##0)",
    R"(#,##0.00)",
    R"(#,##0\ "$";\-#,##0\ "$")",
    R"(#,##0\ "$";[Red]\-#,##0\ "$")",
    R"(#,##0.00\ "$";\-#,##0.00\ "$")",
    R"(#,##0.00\ "$";[Red]\-#,##0.00\ "$")",
    R"(0%)",
    R"(0.00%)",
    R"(0.00E+00)",
    R"(dd/mm/yy)",
    R"(dd/\ mmm\ yy)",
    R"(dd/\ mmm)",
    R"(mmm\ yy)",
    R"(h:mm\ AM/PM)",
    R"(h:mm:ss\ AM/PM)",
    R"(hh:mm)",
    R"(hh:mm:ss)",
    R"(dd/mm/yy\ hh:mm)",
    R"(##0.0E+0)",
    R"(mm:ss)",
    R"(@)",
};

void add8(QByteArray& b, std::uint32_t v) { b.append(char(v & 0xFF)); }
// Low byte first, and anything above 16 bits is dropped: 4608 (0x1200) becomes 00 12.
void add16(QByteArray& b, std::uint32_t v) {
  add8(b, v);
  add8(b, v >> 8);
}
void addReal(QByteArray& b, double v) {
  char bytes[8];
  std::memcpy(bytes, &v, 8);  // IEEE double, little-endian on every platform we build for
  b.append(bytes, 8);
}
// A counted text: ANSI bytes, at most 255 of them after the count byte.
void addText(QByteArray& b, const QString& text) {
  // The cut is made after the conversion to ANSI, so it counts bytes and the size always fits the
  // count byte.
  const QByteArray bytes = ansi::fromUnicode(text).left(255);
  add8(b, std::uint32_t(bytes.size()));
  b.append(bytes);
}

// Text is trimmed and must be a number as a whole; empty text fails, which WriteValue reports as a
// type mismatch.
bool numberOf(const QVariant& value, double& out) {
  if (value.typeId() == QMetaType::QString) {
    bool ok = false;
    out = value.toString().trimmed().toDouble(&ok);
    return ok;
  }
  bool ok = false;
  out = value.toDouble(&ok);
  return ok;
}

QString textOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return vb::CStr(value.toDouble());
    default: return value.toString();
  }
}

}  // namespace

ExcelFile::ExcelFile() = default;
ExcelFile::~ExcelFile() = default;

// The order of the tests decides the error given. After a failed open there is no output either,
// so openError_ has to be looked at before out_, or the path error would be reported as a bad file
// number.
std::int16_t ExcelFile::usable() const {
  if (fileNumber_ == 0) return ErrBadFileNumber;
  if (openError_) return openError_;
  if (!out_ || !out_->Is_Open()) return ErrBadFileNumber;
  return 0;
}

// Header and data go out in a single write, and a short write counts as a failure. LastError keeps
// the first reason, so later failures do not hide it.
std::int16_t ExcelFile::record(std::uint16_t number, const QByteArray& data) {
  if (const std::int16_t e = usable()) return e;
  QByteArray r;
  r.reserve(4 + data.size());
  add16(r, number);
  add16(r, std::uint32_t(data.size()));
  r.append(data);
  if (out_->Device().write(r) != r.size()) {
    if (LastError.isEmpty()) LastError = QStringLiteral("%1\n%2").arg(path_, out_->Device().errorString());
    return ErrDeviceIO;
  }
  return 0;
}

// A file still being built is cancelled first. The two ways to fail leave different states: a
// target that may not be replaced leaves no file number, so later records give ErrBadFileNumber
// and CloseFile gives 0; a failed open keeps the number, so both give ErrPathAccess.
std::int16_t ExcelFile::CreateFile(const QString& fileName) {
  if (out_) out_->Cancel();
  out_.reset();
  pageBreaks_.clear();
  path_ = fileName;
  openError_ = 0;
  LastError.clear();
  // A file that may not be replaced is the one that could not be deleted: no file then.
  if (!File_May_Be_Replaced(fileName)) {
    fileNumber_ = 0;
    LastError = QStringLiteral("%1: the file is read-only or not a file").arg(fileName);
    return ErrPathAccess;
  }
  fileNumber_ = 1;
  auto out = std::make_unique<AtomicFile>(fileName);
  if (!out->Open(&LastError)) {
    openError_ = ErrPathAccess;
    return openError_;
  }
  out_ = std::move(out);
  QByteArray bof;
  add16(bof, 2);
  add16(bof, 10);
  if (const std::int16_t e = record(kBOF, bof)) return e;
  return WriteDefaultFormats();
}

std::int16_t ExcelFile::WriteDefaultFormats() {
  QByteArray count;
  add16(count, 23);
  std::int16_t e = record(kFormatCount, count);
  for (const char* f : kFormats) {
    QByteArray b;
    addText(b, QString::fromLatin1(f));
    // A failed record does not end the loop; the first error is the one returned.
    if (const std::int16_t r = record(kFormat, b); r && !e) e = r;
  }
  return e;
}

std::int16_t ExcelFile::CloseFile() {
  if (fileNumber_ == 0) return 0;
  if (const std::int16_t e = usable()) return e;
  if (!pageBreaks_.empty()) {
    // The breaks may have been inserted in any row order, but the record lists them ascending. A
    // row inserted twice is listed twice.
    std::vector<std::uint16_t> rows = pageBreaks_;
    std::sort(rows.begin(), rows.end());
    QByteArray b;
    add16(b, std::uint32_t(rows.size()));
    for (std::uint16_t r : rows) add16(b, r);
    if (const std::int16_t e = record(kPageBreaks, b)) {
      out_->Cancel();
      return e;
    }
  }
  // The end record must be the last one before the commit. If it or the page breaks cannot be
  // written, the output is cancelled, so a half-written sheet does not replace the old file.
  if (const std::int16_t e = record(kEOF, QByteArray())) {
    out_->Cancel();
    return e;
  }
  const bool ok = out_->Commit(&LastError);
  return ok ? 0 : ErrDeviceIO;
}

std::int16_t ExcelFile::InsertHorizPageBreak(std::int32_t lrow) {
  if (lrow < 1 || lrow > 65536) return ErrOverflow;
  // Only remembered here, without a check for an open file; CreateFile empties the list, so breaks
  // inserted before it are lost. Row 65536 is kept as 65535, the largest value the 16-bit entry
  // holds.
  pageBreaks_.push_back(std::uint16_t(lrow - 1));
  return 0;
}

std::int16_t ExcelFile::WriteValue(std::int32_t ValueType, std::int32_t CellFontUsed, std::int32_t alignment,
                                   std::int32_t HiddenLocked, std::int32_t lrow, std::int32_t lcol,
                                   const QVariant& value, std::int32_t CellFormat) {
  // The kind is tested before the position, so an unknown kind gives 0 even with a row or column
  // out of range.
  if (ValueType < IntegerValue || ValueType > TextValue) return 0;
  if (lrow < 1 || lrow > 65536 || lcol < 1 || lcol > 65536) return ErrOverflow;
  QByteArray b;
  add16(b, std::uint32_t(lrow - 1));
  add16(b, std::uint32_t(lcol - 1));
  add8(b, std::uint32_t(HiddenLocked));
  // Format and font share this byte: the low six bits hold the format's position, the top two the
  // font. Format 4 with Font1 gives 4 + 64 = 68.
  add8(b, std::uint32_t(CellFormat + CellFontUsed));
  add8(b, std::uint32_t(alignment));
  if (ValueType == IntegerValue) {
    double v = 0;
    if (!numberOf(value, v)) return ErrTypeMismatch;
    // Halves go to the even neighbour: 2.5 is stored as 2 and 3.5 as 4. The range test below is
    // written as a negation so that NaN, for which both comparisons are false, is refused too.
    const double r = vb::RoundEven(v);
    // The BIFF2 integer cell is unsigned 16-bit.
    if (!(r >= 0 && r <= 65535)) return ErrOverflow;
    add16(b, std::uint32_t(r));
    return record(kInteger, b);
  }
  if (ValueType == NumberValue) {
    double v = 0;
    if (!numberOf(value, v)) return ErrTypeMismatch;
    addReal(b, v);
    return record(kNumber, b);
  }
  addText(b, textOf(value));
  return record(kLabel, b);
}

// The margin constant is itself the record number, so Margin must be one of the four constants;
// another value would write a record of a different kind.
std::int16_t ExcelFile::SetMargin(std::int16_t Margin, double MarginValue) {
  QByteArray b;
  addReal(b, MarginValue);
  return record(std::uint16_t(Margin), b);
}

std::int16_t ExcelFile::SetColumnWidth(std::int32_t FirstColumn, std::int32_t LastColumn, std::int32_t WidthValue) {
  if (FirstColumn < 1 || FirstColumn > 256 || LastColumn < 1 || LastColumn > 256 || WidthValue < 0 ||
      WidthValue > 255)
    return ErrOverflow;
  QByteArray b;
  add8(b, std::uint32_t(FirstColumn - 1));
  add8(b, std::uint32_t(LastColumn - 1));
  // Widths are stored in 1/256 of a character: 18 becomes 4608, and the limit of 255 gives 65280,
  // which still fits 16 bits.
  add16(b, std::uint32_t(WidthValue * 256));
  return record(kColWidth, b);
}

std::int16_t ExcelFile::SetFont(const QString& FontName, std::int32_t FontHeight, std::int32_t FontFormat) {
  if (FontHeight < 0 || FontHeight * 20 > 65535) return ErrOverflow;
  QByteArray b;
  // Heights are stored in twentieths of a point: 10 becomes 200. The largest that fits the 16-bit
  // field is 3276.
  add16(b, std::uint32_t(FontHeight * 20));
  add8(b, std::uint32_t(FontFormat));
  add8(b, 0);
  addText(b, FontName);
  return record(kFont, b);
}

std::int16_t ExcelFile::SetHeader(const QString& HeaderText) {
  QByteArray b;
  addText(b, HeaderText);
  return record(kHeader, b);
}

std::int16_t ExcelFile::SetFooter(const QString& FooterText) {
  QByteArray b;
  addText(b, FooterText);
  return record(kFooter, b);
}

std::int16_t ExcelFile::SetFilePassword(const QString&) { return ErrInvalidCall; }

void ExcelFile::PrintGridLines(bool on) {
  QByteArray b;
  add16(b, on ? 1 : 0);
  // The result is dropped because the method returns nothing; without an open file the setting is
  // simply not written.
  record(kPrintGridLines, b);
}

void ExcelFile::setProtectSpreadsheet(bool on) {
  QByteArray b;
  add16(b, on ? 1 : 0);
  record(kProtect, b);
}

std::int16_t ExcelFile::SetDefaultRowHeight(std::int32_t HeightValue) {
  if (HeightValue < 0 || HeightValue * 20 > 65535) return ErrOverflow;
  QByteArray b;
  add16(b, std::uint32_t(HeightValue * 20));
  return record(kDefaultRowHeight, b);
}

std::int16_t ExcelFile::SetRowHeight(std::int32_t lrow, std::int32_t HeightValue) {
  if (lrow < 1 || lrow > 65536 || HeightValue < 0 || HeightValue * 20 > 65535) return ErrOverflow;
  QByteArray b;
  add16(b, std::uint32_t(lrow - 1));
  // The columns the row spans, the end exclusive: 0 to 256 covers all 256 columns.
  add16(b, 0);
  add16(b, 256);
  add16(b, std::uint32_t(HeightValue * 20));
  add16(b, 0);
  add8(b, 0);
  add16(b, 0);
  b.append(QByteArray(3, '\0'));
  return record(kRow, b);
}

// Has to follow CreateFile: the results are ignored, so without a file nothing is written and
// nothing is reported. The bold SetFont must stay ahead of the plain one, since fonts are numbered
// in the order of their records and cells choose them by that number.
void ExcelFile::SetDefaultValues() {
  PrintGridLines(false);
  SetMargin(TopMargin, 1.5);
  SetMargin(LeftMargin, 1.5);
  SetMargin(RightMargin, 1.5);
  SetMargin(BottomMargin, 1.5);
  SetDefaultRowHeight(14);
  SetFont(QStringLiteral("Arial"), 10, 1);
  SetFont(QStringLiteral("Arial"), 10, 0);
  SetColumnWidth(1, 11, 18);
}
