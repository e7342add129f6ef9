#include "formats/xml_sax_class.h"

#include <cmath>

#include "core/vb.h"

namespace {

bool Ascii(std::string_view utf8) {
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Sets `to` to the UTF-8 text (upper-cased when asked) in the storage it already has: the
// names and values of every element pass through the same few strings.
void Assign(QString& to, std::string_view utf8, bool upper) {
  if (!Ascii(utf8)) {
    to = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    if (upper) to = to.toUpper();
    return;
  }
  to.resize(qsizetype(utf8.size()));
  QChar* out = to.data();
  for (size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    if (upper && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    out[i] = QChar(static_cast<unsigned char>(c));
  }
}

// Appends text with its line feeds and tabs as blanks; the number of characters added.
qsizetype Append_Text(QString& to, std::string_view utf8) {
  if (!Ascii(utf8)) {
    QString t = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    t.replace(QChar('\n'), QChar(' ')).replace(QChar('\t'), QChar(' '));
    to += t;
    return t.size();
  }
  const qsizetype at = to.size();
  to.resize(at + qsizetype(utf8.size()));
  QChar* out = to.data() + at;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    out[i] = QChar(c == '\n' || c == '\t' ? ' ' : static_cast<unsigned char>(c));
  }
  return qsizetype(utf8.size());
}

}  // namespace

void xmlSaxClass::ClearBuffer() {
  for (auto& level : stack_) level = ElementLevel{};
  openCount_ = 0;
  GarminFound = 0;
  DataTypeRead = 0;
  charsRead_ = 0;
  elementText_.clear();
  AuxText.clear();
  LocationPath.clear();
  if (kindHandling) kindHandling->Clear(*this);
}

void xmlSaxClass::Find_Level(const QString& name, std::int16_t& found) {
  for (int k = 0; k < openCount_; ++k) {
    if (stack_[size_t(k)].ElementName == name) {
      for (int i = 0; i <= 10; ++i) levelIndex_[size_t(i)] = std::int16_t(k + i);
      found = -1;
      return;
    }
  }
  found = 0;
}

void xmlSaxClass::startDocument() {
  if (kindHandling) kindHandling->Start_Document(*this);
  if (ShowProgressBar && fileLen > 0) {
    if (progress) progress(0);
    nextProgressMark_ = fileLen / 30;
  }
}

void xmlSaxClass::endDocument() {
  if (kindHandling) kindHandling->End_Document(*this);
}

bool xmlSaxClass::startElement(const QString& localName, const std::vector<SaxAttribute>& attributes) {
  std::vector<QByteArray> texts;
  texts.reserve(attributes.size() * 2);
  for (const SaxAttribute& a : attributes) texts.push_back(a.localName.toUtf8()), texts.push_back(a.value.toUtf8());
  std::vector<const char*> pairs;
  for (const QByteArray& t : texts) pairs.push_back(t.constData());
  pairs.push_back(nullptr);
  const QByteArray name = localName.toUtf8();
  return startElementUtf8(std::string_view(name.constData(), size_t(name.size())), pairs.data());
}

bool xmlSaxClass::startElementUtf8(std::string_view localName, const char* const* attributes) {
  elementText_.resize(0);
  if (openCount_ >= kMaxOpen) {
    failure_ = QStringLiteral("Elements nested more than %1 deep").arg(kMaxOpen);
    return false;
  }
  ElementLevel& level = stack_[size_t(openCount_)];
  level.Handled = 0;
  Assign(level.ElementName, localName, true);
  charsRead_ += level.ElementName.size() + 2;
  size_t n = 0;
  for (; n < 4 && attributes[2 * n] && attributes[2 * n + 1]; ++n) {
    Assign(level.AttrName[n], Local_Part(attributes[2 * n]), true);
    Assign(level.AttrValue[n], attributes[2 * n + 1], false);
    charsRead_ += level.AttrName[n].size() + 5 + level.AttrValue[n].size();
  }
  for (; n < 4; ++n) level.AttrName[n].resize(0), level.AttrValue[n].resize(0);
  ++openCount_;
  if (ShowProgressBar && fileLen > 0 && charsRead_ >= nextProgressMark_) {
    if (progress) progress(double(charsRead_) / double(fileLen) * 100.0);
    nextProgressMark_ = fileLen / 30 + charsRead_;
  }
  return true;
}

void xmlSaxClass::characters(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  charactersUtf8(std::string_view(bytes.constData(), size_t(bytes.size())));
}

void xmlSaxClass::charactersUtf8(std::string_view text) { charsRead_ += Append_Text(elementText_, text); }

bool xmlSaxClass::endElement(const QString& localName) {
  const QByteArray name = localName.toUtf8();
  return endElementUtf8(std::string_view(name.constData(), size_t(name.size())));
}

bool xmlSaxClass::endElementUtf8(std::string_view localName) {
  // The name as the QString event counted it: UTF-16 units.
  charsRead_ += (Ascii(localName) ? qsizetype(localName.size()) : QString::fromUtf8(localName.data(), qsizetype(localName.size())).size()) + 2;
  if (!elementText_.isEmpty()) {
    qsizetype e = elementText_.size();
    while (e > 0 && elementText_[e - 1] == QChar(' ')) --e;
    elementText_.truncate(e);
    qsizetype b = 0;
    while (b < elementText_.size() && elementText_[b] == QChar(' ')) ++b;
    if (b > 0) elementText_.remove(0, b);
  }
  if (XmlType == 0)
    Handle_Device_Element();
  else if ((XmlType == 1 || XmlType == 2) && kindHandling)
    kindHandling->End_Element(*this);
  if (openCount_ > 0) {
    --openCount_;
    // The level's strings keep their storage for the next element; startElement fills them.
    ElementLevel& level = stack_[size_t(openCount_)];
    level.Handled = 0;
    level.ElementName.resize(0);
    for (size_t i = 0; i < 4; ++i) level.AttrName[i].resize(0), level.AttrValue[i].resize(0);
    elementText_.resize(0);
  }
  return true;
}

bool xmlSaxClass::Is(int k, const char* name) const {
  return k < openCount_ && stack_[size_t(k)].ElementName == QLatin1String(name);
}

void xmlSaxClass::Handle_Device_Element() {
  if ((GarminFound & 15) == 15) return;
  const int closing = openCount_ - 1;
  const QString& text = elementText_;
  if (Is(1, "MODEL") && closing >= 2) {
    if (Is(2, "SOFTWAREVERSION")) {
      GarmingVersion = vb::CLngClamped(vb::Val(text));
      GarminFound |= 1;
    } else if (Is(2, "DESCRIPTION")) {
      GarmingName = text;
      GarminFound |= 2;
    }
    return;
  }
  if (Is(1, "MASSSTORAGEMODE") && closing >= 3 && Is(2, "DATATYPE")) {
    if (Is(3, "NAME")) {
      AuxText = text;
    } else if (Is(3, "FILE")) {
      const QString kind = AuxText.toUpper();
      if (kind == QLatin1String("FITBINARY")) {
        if (closing >= 5 && Is(4, "LOCATION") && Is(5, "PATH")) {
          GarmingPathToLoad = text;
          GarminFound |= 8;
          GarmingFitSupport = 1;
        }
      } else if (kind == QLatin1String("GPSDATA") && closing >= 4) {
        if (Is(4, "LOCATION")) {
          if (closing >= 5 && Is(5, "PATH")) LocationPath = text;
        } else if (Is(4, "TRANSFERDIRECTION")) {
          if (text.toUpper() == QLatin1String("INPUTTOUNIT")) {
            GarmingPathToSave = LocationPath;
            GarminFound |= 4;
          } else {
            GarmingPathToLoad = LocationPath;
            GarminFound |= 8;
          }
        }
      }
    }
  }
}
