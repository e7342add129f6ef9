/*
 * Compares the text helpers with exact results for short inputs, chiefly at the edges: empty text,
 * missing separators, cut-off byte sequences. Several helpers change their argument in place, so
 * the tests look at the variable after the call and not just at the result. No fixture or global
 * state is involved, so the tests do not depend on each other.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace {

QString hex(const QByteArray& b) { return QString::fromLatin1(b.toHex().toUpper()); }

// Control characters at the front are skipped, and the line ends at the next break. When nothing
// is left the result is one blank, and a long line is cut to 255 characters.
TEST(Text, FirstLine) {
  EXPECT_EQ(Get_First_Line(""), " ");
  EXPECT_EQ(Get_First_Line("\r\n\t"), " ");
  EXPECT_EQ(Get_First_Line("\r\nabc\r\ndef"), "abc");
  EXPECT_EQ(Get_First_Line("\x01\x02z"), "z");
  EXPECT_EQ(Get_First_Line(QString(300, u'x')).size(), 255);
}

TEST(Text, ReverseLines) {
  EXPECT_EQ(Reverse_Text_Lines("a\r\nb\r\nc"), "c\r\nb\r\na");
  EXPECT_EQ(Reverse_Text_Lines("one"), "one");
  EXPECT_EQ(Reverse_Text_Lines(""), " ");
  // The closing break makes an empty last line, which comes first after reversing.
  EXPECT_EQ(Reverse_Text_Lines("a\r\n"), "\r\na");
}

TEST(Text, BytesAndStrings) {
  ByteArray b{65, 66, 67};
  // Both positions are read and written, and the end is inclusive. 0 and 0, or an end before the
  // start, select the whole array; the first call leaves 0 and 2 for three bytes.
  std::int32_t s = 0, e = 0;
  EXPECT_EQ(Bytes_To_String(b, s, e), "ABC");
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 2);
  s = 2, e = 1;
  EXPECT_EQ(Bytes_To_String(b, s, e), "ABC");
  s = 1, e = 9;  // an end past the array is clamped, never read
  EXPECT_EQ(Bytes_To_String(b, s, e), "BC");
  ByteArray two{7, 8};
  // Writing at offset 4 keeps the bytes in front and enlarges the array to 4 + 3 = 7.
  String_To_Bytes("abc", two, 4);
  ASSERT_EQ(two.size(), 7u);
  EXPECT_EQ(two[0], 7);
  EXPECT_EQ(two[1], 8);
  EXPECT_EQ(two[4], 97);
  EXPECT_EQ(two[6], 99);
  // Empty text is stored as one blank, byte 32.
  String_To_Bytes("", two, 0);
  EXPECT_EQ(two, ByteArray{32});
}

TEST(Text, AccentsCharactersAndReplace) {
  QString t = QString::fromUtf8("São João ÉCLAT éa Ä");
  Remove_Accents(t, false);
  // The capital with the diaeresis is left as it was, while the other accented letters lose their
  // marks.
  EXPECT_EQ(t, QString::fromUtf8("Sao Joao ECLAT ea Ä"));
  t = QString::fromUtf8("a*b´c");
  // true also takes out characters such as the asterisk and the free-standing accent.
  Remove_Accents(t, true);
  EXPECT_EQ(t, "abc");
  EXPECT_EQ(Remove_Character("a,b,c", ','), "abc");
  EXPECT_EQ(Remove_Character("", ','), "");
  t = "a|b|c";
  Replace_Text(t, "|", "\r\n");
  EXPECT_EQ(t, "a\r\nb\r\nc");
  // A replacement holding the search text ends (it used to loop for ever).
  t = "a,b";
  Replace_Text(t, ",", ",,");
  EXPECT_EQ(t, "a,,b");
  t = "x";
  // An empty search text matches nothing and leaves the text unchanged.
  Replace_Text(t, "", "y");
  EXPECT_EQ(t, "x");
}

// The parts start at index 1 and entry 0 stays empty. Without a separator the result is 0,
// although the whole text stands in entry 1. Empty text gives a list of five entries, and a
// separator at the end adds an empty part.
TEST(Text, SplitTable) {
  std::vector<QString> parts;
  EXPECT_EQ(Split_Text("a,b,,c", parts, u','), 4);
  EXPECT_EQ(parts, (std::vector<QString>{"", "a", "b", "", "c"}));
  EXPECT_EQ(Split_Text("abc", parts, u','), 0);
  EXPECT_EQ(parts, (std::vector<QString>{"", "abc"}));
  EXPECT_EQ(Split_Text("", parts, u','), 0);
  EXPECT_EQ(parts.size(), 5u);
  EXPECT_EQ(Split_Text("a,", parts, u','), 2);
  EXPECT_EQ(parts[2], "");
}

// The tag letter matches in either case, and -1 means that no such tag was found. The text is cut
// at the first complete tag even if that is another one, so A <Z=1> loses its tag while the result
// is -1. A tag without its closing bracket stays in the text.
TEST(Text, Tags) {
  struct Case { const char* in; const char* value; const char* left; } cases[] = {
      {"Camp <S=12>", "12", "Camp "}, {"Camp <s=12>", "12", "Camp "}, {"Camp", "-1", "Camp"},
      {"Camp <S=12", "-1", "Camp <S=12"}, {"X <Z=5><S=7>", "7", "X "}, {"", "-1", ""}, {"A <Z=1>", "-1", "A "}};
  for (const auto& c : cases) {
    QString t = c.in;
    EXPECT_EQ(Find_Tag(u'S', t), c.value) << c.in;
    EXPECT_EQ(t, c.left) << c.in;
  }
}

TEST(Text, ProperCaseAndUrl) {
  // Words such as da and de stay small inside a name but get a capital at its start. Outer blanks
  // are dropped.
  EXPECT_EQ(Proper_Case_Name(QString::fromUtf8("JOSÉ DA SILVA")), QString::fromUtf8("José da Silva"));
  EXPECT_EQ(Proper_Case_Name("de souza"), "De Souza");
  EXPECT_EQ(Proper_Case_Name("  rio de janeiro "), "Rio de Janeiro");
  QString u = "Rua #5 \"A\"";
  Url_Encode(u);
  EXPECT_EQ(u, "Rua%20%235%20%22A%22");
  u = "a\tb";
  // A tab is removed, not encoded.
  Url_Encode(u);
  EXPECT_EQ(u, "ab");
  // Query separators and non-ASCII are encoded so a value cannot add parameters.
  u = QString::fromUtf8("50% & x=1?é");
  Url_Encode(u);
  EXPECT_EQ(u, "50%25%20%26%20x%3D1%3F%C3%A9");
}

TEST(Text, Utf8BothWays) {
  struct Case { QString text; const char* hex; } cases[] = {
      {QString::fromUtf8("é"), "C3A9"}, {QString(QChar(0x20AC)), "E282AC"}, {QString(QChar(40845)), "E9BE8D"},
      {QString::fromUtf8("A\0B", 3), "4142"}, {QString::fromUtf8("\xF0\x9F\x98\x80"), "F09F9880"}};
  for (const auto& c : cases) {
    const QByteArray enc = Encode_UTF8(c.text, 1);
    EXPECT_EQ(hex(enc), c.hex);
    // Encode_UTF8 leaves out zero characters and Qt keeps them, so they are taken out of Qt's
    // result before comparing.
    EXPECT_EQ(enc, c.text.toUtf8().replace('\0', ""));  // Qt's own encoder agrees
  }
  const QString emoji = QString::fromUtf8("x\xF0\x9F\x98\x80y");
  EXPECT_EQ(Decode_UTF8(Encode_UTF8(emoji)), emoji);
  // The start position counts characters from 1, so 2 skips the a.
  EXPECT_EQ(Encode_UTF8("abc", 2), "bc");
  EXPECT_EQ(Decode_UTF8(QByteArray::fromHex("41C3A9")), QString::fromUtf8("Aé"));
  EXPECT_EQ(Decode_UTF8(QByteArray::fromHex("41C3")), "A");  // cut-off lead byte
  // F0 announces four bytes but three are there, so the unfinished character is dropped and the
  // text before it kept.
  EXPECT_EQ(Decode_UTF8(QByteArray::fromHex("41F09F98")), "A");
  EXPECT_EQ(Decode_UTF8(QByteArray::fromHex("E282AC")), QString(QChar(0x20AC)));
  // For a byte array the start is an index from 0, so 1 passes over the leading zero byte.
  EXPECT_EQ(Decode_UTF8(ByteArray{0x00, 0x41, 0x42}, 1), "AB");
  // Bytes carried as ANSI characters (0xC3 0xA9 read as "Ã©").
  EXPECT_EQ(String_To_UTF8(QString::fromUtf8("Ã©")), QString::fromUtf8("é"));
}

}  // namespace
