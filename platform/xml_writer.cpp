#include "platform/xml_writer.h"

#include <QIODevice>

namespace {

constexpr qsizetype kChunk = 1 << 20;

bool allowed(char32_t c) {
  if (c == 0x9 || c == 0xA || c == 0xD) return true;
  if (c < 0x20) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c == 0xFFFE || c == 0xFFFF) return false;
  return c <= 0x10FFFF;
}

void appendUtf8(QByteArray& out, char32_t c) {
  if (c < 0x80) {
    out.append(char(c));
  } else if (c < 0x800) {
    out.append(char(0xC0 | (c >> 6)));
    out.append(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.append(char(0xE0 | (c >> 12)));
    out.append(char(0x80 | ((c >> 6) & 0x3F)));
    out.append(char(0x80 | (c & 0x3F)));
  } else {
    out.append(char(0xF0 | (c >> 18)));
    out.append(char(0x80 | ((c >> 12) & 0x3F)));
    out.append(char(0x80 | ((c >> 6) & 0x3F)));
    out.append(char(0x80 | (c & 0x3F)));
  }
}

void escapeInto(QByteArray& out, const QString& text, bool quoted) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (!allowed(c)) continue;
    switch (c) {
      case '&': out.append("&amp;"); break;
      case '<': out.append("&lt;"); break;
      case '>': out.append("&gt;"); break;
      case '"': if (quoted) out.append("&quot;"); else out.append('"'); break;
      // Line ends and tabs inside attributes would be normalised to blanks by a reader.
      case '\r': out.append("&#13;"); break;
      case '\n': if (quoted) out.append("&#10;"); else out.append('\n'); break;
      case '\t': if (quoted) out.append("&#9;"); else out.append('\t'); break;
      default: appendUtf8(out, c);
    }
  }
}

}  // namespace

XmlWriter::XmlWriter(QIODevice* device) : device_(device) { out_.reserve(device ? kChunk + 4096 : 4096); }

XmlWriter::~XmlWriter() = default;

QByteArray XmlWriter::Escape(const QString& text, bool quoted) {
  QByteArray out;
  escapeInto(out, text, quoted);
  return out;
}

void XmlWriter::Processing_Instruction(const QString& target, const QString& data) {
  closeStartTag();
  out_.append("<?");
  out_.append(target.toUtf8());
  out_.append(data.toUtf8());
  out_.append("?>");
  flushIfLarge();
}

void XmlWriter::Start(const QString& name) {
  closeStartTag();
  if (!open_.empty()) hasContent_ = true;
  QByteArray n = name.toUtf8();
  out_.append('<');
  out_.append(n);
  open_.push_back(std::move(n));
  startOpen_ = true;
  hasContent_ = false;
}

void XmlWriter::Attribute(const QString& name, const QString& value) {
  if (!startOpen_) return;
  out_.append(' ');
  out_.append(name.toUtf8());
  out_.append("=\"");
  escapeInto(out_, value, true);
  out_.append('"');
}

void XmlWriter::Text(const QString& text) {
  if (open_.empty() || text.isEmpty()) return;
  closeStartTag();
  hasContent_ = true;
  escapeInto(out_, text, false);
  flushIfLarge();
}

void XmlWriter::Ascii_Text(const QByteArray& text) {
  if (open_.empty() || text.isEmpty()) return;
  closeStartTag();
  hasContent_ = true;
  if (device_ && text.size() >= kChunk) {
    // A long text goes to the device as it is, without a copy.
    if (ok_ && device_->write(out_) != out_.size()) ok_ = false;
    out_.resize(0);
    if (ok_ && device_->write(text) != text.size()) ok_ = false;
    return;
  }
  out_.append(text);
  flushIfLarge();
}

void XmlWriter::closeStartTag() {
  if (!startOpen_) return;
  out_.append('>');
  startOpen_ = false;
}

void XmlWriter::End() {
  if (open_.empty()) return;
  if (startOpen_) {
    out_.append("/>");
    startOpen_ = false;
  } else {
    out_.append("</");
    out_.append(open_.back());
    out_.append('>');
  }
  open_.pop_back();
  hasContent_ = true;
  flushIfLarge();
}

void XmlWriter::Element(const QString& name, const QString& text) {
  Start(name);
  Text(text);
  End();
}

void XmlWriter::flushIfLarge() {
  if (!device_ || out_.size() < kChunk) return;
  if (ok_ && device_->write(out_) != out_.size()) ok_ = false;
  out_.resize(0);  // the buffer keeps its room
}

bool XmlWriter::Finish() {
  while (!open_.empty()) End();
  if (device_) {
    if (ok_ && !out_.isEmpty() && device_->write(out_) != out_.size()) ok_ = false;
    out_.clear();
  }
  return ok_;
}
