#pragma once
// What the table exports read of the data table sheet's grid: columns 0 .. Cols - 1, rows
// 0 .. Rows - 1 (row 0 holds the headings), the width of a column (0 for one the sheet
// hides) and the text of a cell.

#include <QString>
#include <cstdint>

class GridSource {
 public:
  virtual ~GridSource() = default;
  virtual std::int32_t Cols() const = 0;
  virtual std::int32_t Rows() const = 0;
  virtual std::int32_t ColWidth(std::int32_t col) const = 0;
  virtual QString TextMatrix(std::int32_t row, std::int32_t col) const = 0;
};
