#pragma once
// The rows of the message catalogue: how each numbered message is composed and shown.

#include <cstdint>
#include "lang/own_texts.h"
#include <vector>

namespace messages {

enum class PieceKind : std::uint8_t { Text, Extra, Literal, Own };

// One piece of a message text: a UIText entry, the caller's extra text, a fixed joiner, or
// one of the program's own texts (OwnText).
struct Piece {
  PieceKind kind;
  std::uint16_t entry;
  const char16_t* literal;
};

constexpr Piece T(std::uint16_t entry) { return {PieceKind::Text, entry, nullptr}; }
constexpr Piece L(const char16_t* literal) { return {PieceKind::Literal, 0, literal}; }
inline constexpr Piece X{PieceKind::Extra, 0, nullptr};
constexpr Piece O(OwnText own) { return {PieceKind::Own, std::uint16_t(own), nullptr}; }

enum class RowKind : std::uint8_t {
  Box,     // a message box
  Number,  // an input box for a whole number
  NoData,  // no box: a no-data notice for the receiver window
};

struct Row {
  std::int16_t number;
  RowKind kind;
  std::int16_t style;       // message-box style value
  std::int16_t caption;     // UIText entry of the caption; 0 = the product title
  bool returnsAnswer;       // false: 0 whatever was pressed
  const char16_t* logLine;  // protocol-log line, or nullptr
  std::vector<Piece> pieces;
};

// Ascending by number.
const std::vector<Row>& Rows();

}  // namespace messages
