/*
 * Builds XML as UTF-8 in out_ and, when there is a device, hands the buffer over each time a flush
 * check finds it at a megabyte or more. A start tag stays without its '>' until content, a child
 * or End settles whether it becomes '>' or '/>'. Names of open elements are stacked in one byte
 * array, so End needs no name. A refused or short write clears ok_ for good; building goes on, but
 * nothing more is written. Finish has to be called, because the destructor does not write the
 * rest.
 */
#include "platform/xml_writer.h"

#include <QIODevice>
#include <cstring>

namespace {

constexpr qsizetype kChunk = 1 << 20;

// Called from escapeTo only for code points from 0x80 up. A surrogate arriving here has no
// partner, as pairs were joined before.
bool allowed(char32_t c) {
  if (c == 0x9 || c == 0xA || c == 0xD) return true;
  if (c < 0x20) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c == 0xFFFE || c == 0xFFFF) return false;
  return c <= 0x10FFFF;
}

// Writes the escaped text at p; room for six bytes per UTF-16 unit ("&quot;" is the
// longest form) must be there. Returns the end.
char* escapeTo(char* p, const QString& text, bool quoted) {
  const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  const auto put = [&p](const char* entity, int length) {
    std::memcpy(p, entity, size_t(length));
    p += length;
  };
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = s[i];
    if (c < 0x80) {
      // Fast path for most ASCII; the switch below sees only markup characters and controls.
      if (c >= 0x20 && c != '&' && c != '<' && c != '>' && c != '"') {
        *p++ = char(c);
        continue;
      }
      switch (c) {
        case '&': put("&amp;", 5); break;
        case '<': put("&lt;", 4); break;
        case '>': put("&gt;", 4); break;
        case '"': if (quoted) put("&quot;", 6); else *p++ = '"'; break;
        // Line ends and tabs inside attributes would be normalised to blanks by a reader.
        case '\r': put("&#13;", 5); break;
        case '\n': if (quoted) put("&#10;", 5); else *p++ = '\n'; break;
        case '\t': if (quoted) put("&#9;", 4); else *p++ = '\t'; break;
        default: break;  // other controls cannot be held
      }
      continue;
    }
    // A pair takes two units, so the index moves twice: D83D DE00 becomes U+1F600 and four bytes.
    // A lone half falls through to allowed() and is dropped.
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
      c = QChar::surrogateToUcs4(char16_t(c), s[i + 1]);
      ++i;
    }
    if (!allowed(c)) continue;
    // UTF-8 of two, three or four bytes; U+20AC gives E2 82 AC.
    if (c < 0x800) {
      *p++ = char(0xC0 | (c >> 6));
      *p++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *p++ = char(0xE0 | (c >> 12));
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    } else {
      *p++ = char(0xF0 | (c >> 18));
      *p++ = char(0x80 | ((c >> 12) & 0x3F));
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    }
  }
  return p;
}

// Grows out for the worst case and then cuts it to the real end. "a<b" gets 18 bytes of room and
// keeps 6. The pointer is taken after the resize, which may move the buffer.
void escapeInto(QByteArray& out, const QString& text, bool quoted) {
  if (text.isEmpty()) return;
  const qsizetype at = out.size();
  out.resize(at + 6 * text.size());
  char* const begin = out.data();
  out.resize(escapeTo(begin + at, text, quoted) - begin);
}

void append(QByteArray& out, std::string_view bytes) { out.append(bytes.data(), qsizetype(bytes.size())); }

// Used only inside Q_ASSERT, which vanishes in release builds, hence maybe_unused.
[[maybe_unused]] bool plainAscii(std::string_view bytes) {
  for (char c : bytes)
    if (c < 0x20 || c > 0x7E || c == '&' || c == '<' || c == '>' || c == '"') return false;
  return true;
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
  const QByteArray n = name.toUtf8();
  Start_Ascii(std::string_view(n.constData(), size_t(n.size())));
}

void XmlWriter::Start_Ascii(std::string_view name) {
  closeStartTag();
  out_.append('<');
  append(out_, name);
  // The offset is stored before the name is added: with "a" and "bc" open, openNames_ is "abc" and
  // openAt_ is 0, 1.
  openAt_.push_back(openNames_.size());
  append(openNames_, name);
  startOpen_ = true;
  hasContent_ = false;
}

void XmlWriter::Attribute_Ascii(std::string_view name, std::string_view value) {
  Q_ASSERT(plainAscii(value));
  if (!startOpen_) return;
  out_.append(' ');
  append(out_, name);
  out_.append("=\"", 2);
  append(out_, value);
  out_.append('"');
}

void XmlWriter::Element_Ascii(std::string_view name, std::string_view text) {
  Q_ASSERT(plainAscii(text));
  Start_Ascii(name);
  // An empty text leaves the start tag open, so End writes <name/>.
  if (!text.empty()) {
    out_.append('>');
    append(out_, text);
    startOpen_ = false;
    hasContent_ = true;
  }
  End();
}

void XmlWriter::Text_Element(std::string_view name, const QString& text) {
  Start_Ascii(name);
  Text(text);
  End();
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
  // An empty text returns before the tag is closed, so attributes may still follow it.
  if (openAt_.empty() || text.isEmpty()) return;
  closeStartTag();
  hasContent_ = true;
  escapeInto(out_, text, false);
  flushIfLarge();
}

void XmlWriter::Ascii_Text(const QByteArray& text) {
  if (openAt_.empty() || text.isEmpty()) return;
  closeStartTag();
  hasContent_ = true;
  if (device_ && text.size() >= kChunk) {
    // A long text goes to the device as it is, without a copy.
    if (ok_ && device_->write(out_) != out_.size()) ok_ = false;
    // What is buffered precedes this text in the document, so it had to be written first.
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
  if (openAt_.empty()) return;
  const qsizetype at = openAt_.back();
  if (startOpen_) {
    out_.append("/>", 2);
    startOpen_ = false;
  } else {
    out_.append("</", 2);
    out_.append(openNames_.constData() + at, openNames_.size() - at);
    out_.append('>');
  }
  // Cut only after the name was copied into the end tag.
  openNames_.resize(at);
  openAt_.pop_back();
  hasContent_ = true;
  flushIfLarge();
}

void XmlWriter::Element(const QString& name, const QString& text) {
  Start(name);
  Text(text);
  End();
}

// Start tags and attributes do not check the size, so the buffer can pass the limit until the next
// call that does. It is emptied even after a failure, which keeps memory bounded.
void XmlWriter::flushIfLarge() {
  if (!device_ || out_.size() < kChunk) return;
  if (ok_ && device_->write(out_) != out_.size()) ok_ = false;
  out_.resize(0);  // the buffer keeps its room
}

bool XmlWriter::Finish() {
  while (!openAt_.empty()) End();
  // Without a device the document stays in out_ for Bytes().
  if (device_) {
    if (ok_ && !out_.isEmpty() && device_->write(out_) != out_.size()) ok_ = false;
    out_.clear();
  }
  return ok_;
}
