/*
 * Keeps a grid of cells with text and background, plus column widths, alignments and a selection,
 * and reports changes to a view through callbacks. Resizing pulls the selection back inside
 * through Select and ends in reset(). While redraw is off, reset() and the cell writers just raise
 * pending_, and SetRedraw(true) turns that into a single onReset. Row 0 is the header, so the row
 * count does not fall below one, and sorting and removal start at row 1.
 */
#include "table/flex_grid.h"

#include <QLocale>
#include <algorithm>

FlexGridModel::FlexGridModel() { SetRows(2); }

void FlexGridModel::reset() {
  // pending_ outlives this call, so many changes made with redraw off still give one onReset.
  if (!redraw_) {
    pending_ = true;
    return;
  }
  pending_ = false;
  if (onReset) onReset();
}

void FlexGridModel::SetRows(std::int32_t rows) {
  rows = std::max(rows, 1);
  cells_.resize(size_t(rows));
  for (auto& r : cells_) r.resize(size_t(cols_));
  // The selection is clamped before the report, so a view that redraws in onReset finds it inside
  // the new size.
  Select(Row, Col, RowSel, ColSel);
  reset();
}

void FlexGridModel::SetCols(std::int32_t cols) {
  cols_ = std::max(cols, 0);
  for (auto& r : cells_) r.resize(size_t(cols_));
  widths_.resize(size_t(cols_), 960);
  align_.resize(size_t(cols_), Align::Left);
  Select(Row, Col, RowSel, ColSel);
  reset();
}

void FlexGridModel::SetFormatString(const QString& format) {
  format_ = format;
  // "^No|>Lat" gives column 0 centred "No" and column 1 right-aligned "Lat". An empty format still
  // gives one column, as split returns one empty part.
  const QStringList parts = format.split(QLatin1Char('|'));
  SetCols(std::int32_t(parts.size()));
  for (std::int32_t c = 0; c < cols_; ++c) {
    QString head = parts[c];
    Align a = Align::Left;
    if (head.startsWith(QLatin1Char('^'))) a = Align::Centre;
    else if (head.startsWith(QLatin1Char('>'))) a = Align::Right;
    if (head.startsWith(QLatin1Char('^')) || head.startsWith(QLatin1Char('<')) || head.startsWith(QLatin1Char('>')))
      head.remove(0, 1);
    align_[size_t(c)] = a;
    cells_[0][size_t(c)].text = head;
  }
  // SetCols has reported already, but before the headings and alignments were in place.
  reset();
}

FlexGridModel::Align FlexGridModel::ColAlignment(std::int32_t col) const {
  return col >= 0 && col < cols_ ? align_[size_t(col)] : Align::Left;
}

QString FlexGridModel::TextMatrix(std::int32_t row, std::int32_t col) const {
  return inside(row, col) ? cells_[size_t(row)][size_t(col)].text : QString();
}

void FlexGridModel::SetTextMatrix(std::int32_t row, std::int32_t col, const QString& text) {
  if (!inside(row, col)) return;
  cells_[size_t(row)][size_t(col)].text = text;
  if (redraw_ && onCell) onCell(row, col);
  else if (!redraw_) pending_ = true;
}

std::int32_t FlexGridModel::CellBackColor(std::int32_t row, std::int32_t col) const {
  return inside(row, col) ? cells_[size_t(row)][size_t(col)].back : NoColour;
}

void FlexGridModel::SetCellBackColor(std::int32_t row, std::int32_t col, std::int32_t colour) {
  if (!inside(row, col)) return;
  cells_[size_t(row)][size_t(col)].back = colour;
  if (redraw_ && onCell) onCell(row, col);
  else if (!redraw_) pending_ = true;
}

std::int32_t FlexGridModel::ColWidth(std::int32_t col) const {
  return col >= 0 && col < cols_ ? widths_[size_t(col)] : 0;
}

void FlexGridModel::SetColWidth(std::int32_t col, std::int32_t twips) {
  if (col < 0 || col >= cols_) return;
  widths_[size_t(col)] = std::max(twips, 0);
  if (onWidth) onWidth(col);
}

void FlexGridModel::AddRow(const QStringList& cells, std::int32_t before) {
  std::vector<Cell> row(static_cast<size_t>(cols_));
  for (std::int32_t c = 0; c < cols_ && c < cells.size(); ++c) row[size_t(c)].text = cells[c];
  // Row 0 cannot be displaced: with before at 0 or -1, or past the end, the row is appended.
  if (before < 1 || before > Rows()) cells_.push_back(std::move(row));
  else cells_.insert(cells_.begin() + before, std::move(row));
  reset();
}

void FlexGridModel::AddItem(const QString& tabText, std::int32_t before) {
  AddRow(tabText.split(QLatin1Char('\t')), before);
}

void FlexGridModel::RemoveItem(std::int32_t row) {
  // The header row stays, and so does the last row under it.
  if (row < 1 || row >= Rows() || Rows() <= 2) return;
  cells_.erase(cells_.begin() + row);
  Select(Row, Col, RowSel, ColSel);
  reset();
}

namespace {

bool number(const QString& text, double& value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  value = t.toDouble(&ok);
  // The plain form with a decimal point is tried first, then the system's own, so "1,5" also
  // counts where the comma is the decimal sign.
  if (!ok) value = QLocale::system().toDouble(t, &ok);
  return ok;
}

}  // namespace

int FlexGridModel::Compare_Generic(const QString& a, const QString& b) {
  double x = 0, y = 0;
  const bool nx = number(a, x), ny = number(b, y);
  // As numbers 9 comes before 10, which a text comparison would reverse. An empty text is no
  // number and sorts after the numbers.
  if (nx && ny) return x < y ? -1 : (x > y ? 1 : 0);
  if (nx != ny) return nx ? -1 : 1;
  return QString::compare(a, b, Qt::CaseInsensitive);
}

void FlexGridModel::Sort(std::int32_t first, std::int32_t last, const std::vector<std::int32_t>& keys) {
  first = std::max(first, 1);
  last = std::min(last, Rows() - 1);
  if (first >= last || keys.empty()) return;
  // Whole rows move, marks included, while the selection stays on its row positions.
  std::stable_sort(cells_.begin() + first, cells_.begin() + last + 1,
                   [this, &keys](const std::vector<Cell>& a, const std::vector<Cell>& b) {
                     for (std::int32_t k : keys) {
                       if (k < 0 || k >= cols_) continue;
                       const int c = Compare_Generic(a[size_t(k)].text, b[size_t(k)].text);
                       if (c != 0) return c < 0;
                     }
                     return false;
                   });
  reset();
}

void FlexGridModel::Clear() {
  for (auto& r : cells_)
    for (Cell& c : r) c = Cell{};
  reset();
}

void FlexGridModel::Select(std::int32_t row, std::int32_t col, std::int32_t rowSel, std::int32_t colSel) {
  auto rowIn = [this](std::int32_t r) { return std::clamp(r, 0, Rows() - 1); };
  // With no columns the upper bound would be -1, below the lower one, which std::clamp does not
  // allow; column 0 is used instead.
  auto colIn = [this](std::int32_t c) { return std::clamp(c, 0, std::max(cols_ - 1, 0)); };
  const std::int32_t r = rowIn(row), c = colIn(col), rs = rowIn(rowSel), cs = colIn(colSel);
  const bool moved = r != Row || c != Col || rs != RowSel || cs != ColSel;
  Row = r;
  Col = c;
  RowSel = rs;
  ColSel = cs;
  if (moved && redraw_ && onCurrent) onCurrent();
}

void FlexGridModel::SetRedraw(bool on) {
  redraw_ = on;
  // redraw_ must be on by now, or reset() would just mark the change again. onCurrent follows even
  // without a move, since Select was silent while redraw was off.
  if (on && pending_) reset();
  if (on && onCurrent) onCurrent();
}
