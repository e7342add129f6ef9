#pragma once
// A streaming XML writer: elements go out as they are made, so a document of millions of
// elements needs no more memory than its deepest path. Text and attribute values are
// escaped; characters XML 1.0 cannot hold (controls other than tab, CR, LF, lone
// surrogates, U+FFFE/U+FFFF) are dropped. The output is UTF-8 with no indentation.

#include <QByteArray>
#include <QString>
#include <string_view>
#include <vector>

class QIODevice;

class XmlWriter {
 public:
  // Writes into the device in pieces of about a megabyte; without a device everything
  // stays in Bytes().
  explicit XmlWriter(QIODevice* device = nullptr);
  ~XmlWriter();
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  // <?target data?>; data is written as given (it must not hold "?>").
  void Processing_Instruction(const QString& target, const QString& data);
  // Opens an element; attributes may follow until content is added.
  void Start(const QString& name);
  void Attribute(const QString& name, const QString& value);
  // Character data of the open element.
  void Text(const QString& text);
  // Raw ASCII character data that needs no escaping (number lists); checked in debug builds.
  void Ascii_Text(const QByteArray& text);
  // Closes the innermost open element (as <a/> when it has no content).
  void End();
  // <name>text</name>
  void Element(const QString& name, const QString& text);

  // The same with names, and values, that are plain ASCII needing no escapes (literals,
  // formatted numbers): no string is made for them. Checked in debug builds.
  void Start_Ascii(std::string_view name);
  void Attribute_Ascii(std::string_view name, std::string_view value);
  void Element_Ascii(std::string_view name, std::string_view text);
  // <name>text</name> with the text escaped.
  void Text_Element(std::string_view name, const QString& text);
  // Closes every open element and hands the rest to the device; false when the device
  // refused a write.
  bool Finish();

  bool Ok() const { return ok_; }
  const QByteArray& Bytes() const { return out_; }

  // The escaped form of a text (for attributes when quoted is set).
  static QByteArray Escape(const QString& text, bool quoted);

 private:
  void closeStartTag();
  void flushIfLarge();
  QIODevice* device_;
  QByteArray out_;
  // The names of the open elements one after another, and where each begins.
  QByteArray openNames_;
  std::vector<qsizetype> openAt_;
  bool startOpen_ = false, hasContent_ = false, ok_ = true;
};
