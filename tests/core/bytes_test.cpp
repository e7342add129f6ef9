/*
 * Checks the byte helpers and the text scrambler against fixed results. Inputs are short texts or
 * single words whose results can be worked out by hand, and the CRC is also compared with a plain
 * bit-by-bit calculation. The edge cases are empty text, shift counts of zero or below, and values
 * that set the sign bit.
 */
#include "core/bytes.h"
#include "core/scramble.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

std::vector<std::uint8_t> bytesOf(const char* s) { return std::vector<std::uint8_t>(s, s + std::strlen(s)); }

QString packedHex(const char* s) {
  auto b = bytesOf(s);
  // The text is packed in place and n is the number of octets to use, so only the first n bytes
  // are read.
  const int n = Pack_7Bit_Text(b);
  QString hex;
  for (int i = 0; i < n; ++i) hex += QString::asprintf("%02X", b[size_t(i)]);
  return hex;
}

TEST(Bytes, SevenBitPackingMatchesGsmExamples) {
  EXPECT_EQ(packedHex("hellohello"), "E8329BFD4697D9EC37");
  EXPECT_EQ(packedHex("abcdefgh"), "61F1985C369FD1");
  EXPECT_EQ(packedHex("A"), "41");
  EXPECT_EQ(packedHex(""), "");
  // ceil(7n/8) octets for n characters
  for (int n = 1; n <= 20; ++n) {
    std::vector<std::uint8_t> b(size_t(n), 0x55);
    // Integer division rounds up here: 8 characters give 63 / 8 = 7 octets, 9 give 70 / 8 = 8.
    EXPECT_EQ(Pack_7Bit_Text(b), (7 * n + 7) / 8) << n;
  }
}

TEST(Bytes, Crc32StepAndNibbleTable) {
  EXPECT_EQ(Compute_CRC32(0, 0), 0);
  // The single bit leaves the top on the last of 32 shifts, and what remains is the polynomial.
  EXPECT_EQ(Compute_CRC32(0, 1), std::int32_t(0x04C11DB7));
  std::int32_t r = 0;
  for (char c : std::string("abc")) r = Compute_CRC32(r, std::uint8_t(c));
  EXPECT_EQ(std::uint32_t(r), 0x95CDDF0Du);
  // Same as a bitwise CRC over each byte widened to the word 00 00 00 b.
  std::uint32_t bitwise = 0;
  for (int byte = 0; byte < 256; byte += 37) {
    bitwise ^= std::uint32_t(byte);
    for (int i = 0; i < 32; ++i) bitwise = (bitwise & 0x80000000u) ? (bitwise << 1) ^ 0x04C11DB7u : bitwise << 1;
  }
  r = 0;
  for (int byte = 0; byte < 256; byte += 37) r = Compute_CRC32(r, byte);
  EXPECT_EQ(std::uint32_t(r), bitwise);
}

TEST(Bytes, NmeaChecksum) {
  // The characters between "$" and "*" are XORed; the 7F written in the sentence is not looked at.
  EXPECT_EQ(Compute_NMEA_Checksum("$GPGGA,1*7F,anything"), 0x4B);
  EXPECT_EQ(Compute_NMEA_Checksum("$GPGGA,1"), 0x4B);
  EXPECT_EQ(Compute_NMEA_Checksum("$"), 0);
  EXPECT_EQ(Compute_NMEA_Checksum(""), 0);
}

TEST(Bytes, ShiftsAndSwaps) {
  EXPECT_EQ(Shift_Left(0x40000000, 1), std::int32_t(0x80000000u));
  EXPECT_EQ(Shift_Left(std::int32_t(0x80000001u), 1), 2);
  EXPECT_EQ(Shift_Left(5, 0), 5);
  EXPECT_EQ(Shift_Left(5, -3), 5);
  // Zeros come in from the left. A shift that kept the sign would give -8.
  EXPECT_EQ(Shift_Right(std::int32_t(0x80000000u), 28), 8);
  EXPECT_EQ(Shift_Right(0x7FFFFFFF, 28), 7);
  EXPECT_EQ(Swap_Bytes_Long(0x11223344), 0x44332211);
  EXPECT_EQ(Swap_Bytes_Integer(0x1234), 0x3412);
  // 0x00FF becomes 0xFF00, which is -256 as a signed 16-bit value.
  EXPECT_EQ(Swap_Bytes_Integer(0x00FF), -256);
  EXPECT_EQ(Swap_Bytes_Integer(std::int16_t(0x8000)), 0x0080);
  EXPECT_EQ(Swap_Bytes_Integer(0x0080), -32768);
}

TEST(Bytes, DigitCheck) {
  // Spaces and "*" pass along with the digits.
  EXPECT_FALSE(Has_Non_Digit_Characters("12 34*"));
  EXPECT_TRUE(Has_Non_Digit_Characters("12a"));
  EXPECT_FALSE(Has_Non_Digit_Characters(""));
}

TEST(Scrambler, RoundTripAndForm) {
  EXPECT_EQ(Scramble_Text("", false), "");
  EXPECT_EQ(Scramble_Text("", true), "");
  QString all;
  // Codes 0x80 to 0x9F are replaced by "x", so the round trip is tested without them and the text
  // keeps its 255 characters.
  for (int c = 1; c < 256; ++c) all += QChar(char16_t(c < 0x80 || c > 0x9F ? c : 'x'));
  for (const QString& t : {QString("1234"), QString("pässwörd"), all}) {
    const QString s = Scramble_Text(t, false);
    EXPECT_EQ(s.size(), t.size() * 2);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]*$").match(s).hasMatch()) << s.toStdString();
    EXPECT_EQ(Scramble_Text(s, true), t);
    EXPECT_EQ(Scramble_Text(s.toLower(), true), t);
  }
  // Equal characters give equal pairs here, whatever their place.
  const QString three = Scramble_Text("aaa", false);
  EXPECT_EQ(three.mid(0, 2), three.mid(2, 2));
  EXPECT_EQ(three.mid(2, 2), three.mid(4, 2));
}

}  // namespace
