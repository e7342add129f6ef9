#pragma once
// The data table's grid, without any window: rows and columns of texts, a fixed header
// row and row-number column, background marks, column widths in twips (0 = hidden), the
// current cell and the selected rectangle. A view draws it and is told of changes.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class FlexGridModel {
 public:
  enum class Align : std::uint8_t { Left, Centre, Right };
  static constexpr std::int32_t NoColour = -1;

  FlexGridModel();

  std::int32_t Rows() const { return std::int32_t(cells_.size()); }
  std::int32_t Cols() const { return cols_; }
  void SetRows(std::int32_t rows);
  void SetCols(std::int32_t cols);
  std::int32_t FixedRows() const { return 1; }
  std::int32_t FixedCols() const { return 1; }

  // "^" centred, "<" left, ">" right, "|" between columns; the texts go into row 0 and
  // the columns are created (all earlier rows but the header are kept).
  void SetFormatString(const QString& format);
  QString FormatString() const { return format_; }
  Align ColAlignment(std::int32_t col) const;

  // Texts outside the grid read as empty and are not written.
  QString TextMatrix(std::int32_t row, std::int32_t col) const;
  void SetTextMatrix(std::int32_t row, std::int32_t col, const QString& text);
  QString Text() const { return TextMatrix(Row, Col); }
  void SetText(const QString& text) { SetTextMatrix(Row, Col, text); }

  std::int32_t CellBackColor(std::int32_t row, std::int32_t col) const;
  void SetCellBackColor(std::int32_t row, std::int32_t col, std::int32_t colour);

  std::int32_t ColWidth(std::int32_t col) const;
  void SetColWidth(std::int32_t col, std::int32_t twips);

  // One row of cells from column 0 on; a short row leaves the rest empty. Appended, or
  // inserted before row `before` (1..Rows).
  void AddRow(const QStringList& cells, std::int32_t before = -1);
  // The same from one TAB-separated text.
  void AddItem(const QString& tabText, std::int32_t before = -1);
  void RemoveItem(std::int32_t row);
  // Stable ascending sort of rows first..last by the key columns in order: two numbers
  // compare as numbers, a number comes before a text, texts compare as texts.
  void Sort(std::int32_t first, std::int32_t last, const std::vector<std::int32_t>& keys);
  static int Compare_Generic(const QString& a, const QString& b);
  // Empties every cell (texts and marks); rows and columns stay.
  void Clear();

  // The current cell and the other corner of the selection; the setters keep them inside.
  std::int32_t Row = 0, Col = 0, RowSel = 0, ColSel = 0, TopRow = 1;
  void Select(std::int32_t row, std::int32_t col, std::int32_t rowSel, std::int32_t colSel);
  void SetCurrent(std::int32_t row, std::int32_t col) { Select(row, col, row, col); }

  // While off, changes are not reported one by one; switching it on reports one reset.
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool on);

  // What a view listens to: the whole grid changed, or one cell, or the current cell.
  std::function<void()> onReset;
  std::function<void(std::int32_t row, std::int32_t col)> onCell;
  std::function<void()> onCurrent;
  std::function<void(std::int32_t col)> onWidth;

 private:
  struct Cell {
    QString text;
    std::int32_t back = NoColour;
  };
  void reset();
  bool inside(std::int32_t row, std::int32_t col) const { return row >= 0 && row < Rows() && col >= 0 && col < cols_; }
  std::vector<std::vector<Cell>> cells_;
  std::vector<std::int32_t> widths_;
  std::vector<Align> align_;
  std::int32_t cols_ = 0;
  QString format_;
  bool redraw_ = true;
  bool pending_ = false;
};
