#include "formats/xml_sax_class.h"

#include <cmath>

#include "core/vb.h"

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
  elementText_.clear();
  if (openCount_ >= kMaxOpen) {
    failure_ = QStringLiteral("Elements nested more than %1 deep").arg(kMaxOpen);
    return false;
  }
  ElementLevel& level = stack_[size_t(openCount_)];
  level.ElementName = localName.toUpper();
  charsRead_ += level.ElementName.size() + 2;
  const size_t n = std::min<size_t>(attributes.size(), 4);
  for (size_t i = 0; i < n; ++i) {
    level.AttrName[i] = attributes[i].localName.toUpper();
    level.AttrValue[i] = attributes[i].value;
    charsRead_ += level.AttrName[i].size() + 5 + level.AttrValue[i].size();
  }
  ++openCount_;
  if (ShowProgressBar && fileLen > 0 && charsRead_ >= nextProgressMark_) {
    if (progress) progress(double(charsRead_) / double(fileLen) * 100.0);
    nextProgressMark_ = fileLen / 30 + charsRead_;
  }
  return true;
}

void xmlSaxClass::characters(const QString& text) {
  charsRead_ += text.size();
  QString t = text;
  t.replace(QChar('\n'), QChar(' ')).replace(QChar('\t'), QChar(' '));
  elementText_ += t;
}

bool xmlSaxClass::endElement(const QString& localName) {
  charsRead_ += localName.size() + 2;
  if (!elementText_.isEmpty()) {
    qsizetype b = 0, e = elementText_.size();
    while (b < e && elementText_[b] == QChar(' ')) ++b;
    while (e > b && elementText_[e - 1] == QChar(' ')) --e;
    elementText_ = elementText_.mid(b, e - b);
  }
  if (XmlType == 0)
    Handle_Device_Element();
  else if ((XmlType == 1 || XmlType == 2) && kindHandling)
    kindHandling->End_Element(*this);
  if (openCount_ > 0) {
    --openCount_;
    stack_[size_t(openCount_)] = ElementLevel{};
    elementText_.clear();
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
