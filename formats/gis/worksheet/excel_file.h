#pragma once
// One worksheet file in the BIFF2 record format of Excel 2.1: every call appends its record
// at once, so the order of the calls is the order of the records. The file is built beside
// its target and replaces any old file at CloseFile; a file never closed leaves the old one.
// Rows and columns are 1-based here and stored 0-based. Operations give 0 or an error
// number (error_description gives its text).

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AtomicFile;

namespace excel {
constexpr std::int16_t ErrInvalidCall = 5;
constexpr std::int16_t ErrOverflow = 6;
constexpr std::int16_t ErrTypeMismatch = 13;
constexpr std::int16_t ErrBadFileNumber = 52;
constexpr std::int16_t ErrDeviceIO = 57;
constexpr std::int16_t ErrPathAccess = 75;
QString Error_Description(std::int16_t code);

// Margin record numbers.
constexpr std::int16_t LeftMargin = 38, RightMargin = 39, TopMargin = 40, BottomMargin = 41;
// Value kinds, fonts and alignments of WriteValue.
constexpr std::int32_t IntegerValue = 0, NumberValue = 1, TextValue = 2;
constexpr std::int32_t Font0 = 0, Font1 = 64, Font2 = 128, Font3 = 192;
constexpr std::int32_t AlignGeneral = 0, AlignLeft = 1, AlignCentre = 2, AlignRight = 3, AlignFill = 4;
}  // namespace excel

class ExcelFile {
 public:
  ExcelFile();
  ~ExcelFile();
  ExcelFile(const ExcelFile&) = delete;
  ExcelFile& operator=(const ExcelFile&) = delete;

  // Starts a new file: BOF, the format list, an empty page-break list.
  std::int16_t CreateFile(const QString& fileName);
  // HPAGEBREAKS when breaks were inserted, EOF, and the file replaces the old one. Without
  // CreateFile 0; a second close gives an error number.
  std::int16_t CloseFile();
  std::int16_t InsertHorizPageBreak(std::int32_t lrow);
  // ValueType 0 INTEGER (0..65535 after rounding half to even), 1 NUMBER, 2 LABEL (at most
  // 255 characters); any other kind writes nothing and gives 0.
  std::int16_t WriteValue(std::int32_t ValueType, std::int32_t CellFontUsed, std::int32_t alignment,
                          std::int32_t HiddenLocked, std::int32_t lrow, std::int32_t lcol, const QVariant& value,
                          std::int32_t CellFormat = 0);
  std::int16_t SetMargin(std::int16_t Margin, double MarginValue);
  std::int16_t SetColumnWidth(std::int32_t FirstColumn, std::int32_t LastColumn, std::int32_t WidthValue);
  std::int16_t SetFont(const QString& FontName, std::int32_t FontHeight, std::int32_t FontFormat);
  std::int16_t SetHeader(const QString& HeaderText);
  std::int16_t SetFooter(const QString& FooterText);
  // The file-password record is a weak obfuscation that must not pass for protection:
  // nothing is written and the call is refused.
  std::int16_t SetFilePassword(const QString& PasswordText);
  void PrintGridLines(bool on);
  void setProtectSpreadsheet(bool on);
  std::int16_t WriteDefaultFormats();
  std::int16_t SetDefaultRowHeight(std::int32_t HeightValue);
  std::int16_t SetRowHeight(std::int32_t lrow, std::int32_t HeightValue);
  // Grid lines off, margins 1.5 inches, row height 14 points, font 0 Arial 10 bold, font 1
  // Arial 10, columns 1 to 11 18 characters wide.
  void SetDefaultValues();

  // The reason of the last failure to open or replace the file.
  QString LastError;

 private:
  std::int16_t record(std::uint16_t number, const QByteArray& data);
  std::int16_t usable() const;

  std::int16_t fileNumber_ = 0;
  std::int16_t openError_ = 0;  // why the file taken cannot be written
  QString path_;
  std::unique_ptr<AtomicFile> out_;
  std::vector<std::uint16_t> pageBreaks_;
};
