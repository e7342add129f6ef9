#pragma once
// The content handler of every XML read: the GPX and KML readers and the device
// description of a Garmin mass-storage unit. It keeps the stack of open elements (upper-cased
// local names, first four attributes), collects the text of the element being closed,
// reports progress, and at each end tag hands over to the handling of the document kind
// while the closing element is still on the stack. The device description is handled here;
// GPX and KML plug their handling in through XmlKindHandling.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/xml_sax.h"

class xmlSaxClass;

// Element handling of one document kind, owned by its reader.
class XmlKindHandling {
 public:
  virtual ~XmlKindHandling() = default;
  virtual void Clear(xmlSaxClass&) {}          // from ClearBuffer: counts and fields to empty
  virtual void Start_Document(xmlSaxClass&) {}
  virtual void End_Element(xmlSaxClass&) {}   // the closing element is at OpenCount - 1
  virtual void End_Document(xmlSaxClass&) {}
};

struct ElementLevel {
  std::int16_t Handled = 0;  // 0 or -1
  QString ElementName;       // local name, upper case
  std::array<QString, 4> AttrName;
  std::array<QString, 4> AttrValue;
};

class xmlSaxClass : public SaxContentHandler {
 public:
  static constexpr int kLevels = 31;      // levels 0..30
  static constexpr int kMaxOpen = 30;

  std::int16_t XmlType = 0;       // 0 device description, 1 GPX, 2 KML
  std::int32_t nrt = 0;           // last track number before the parse
  std::uint8_t XmlDataType = 0;   // GPX: 1 waypoints, 2 tracks, 4 routes
  std::int16_t GarminFound = 0;   // 1 version, 2 description, 4 folder to write, 8 folder to read
  std::int16_t DataTypeRead = 0;  // GPX: kinds met
  std::int32_t fileLen = 0;
  std::int16_t ShowProgressBar = 0;  // -1 report progress
  std::int32_t GarmingVersion = 0;
  QString GarmingName;
  QString GarmingPathToLoad;
  QString GarmingPathToSave;
  std::uint8_t GarmingFitSupport = 0;

  // Where progress goes while ShowProgressBar is on (the main window's bar in the program).
  std::function<void(double percent)> progress;
  // GPX (XmlType 1) or KML (2) handling; none means their end tags are only stacked.
  XmlKindHandling* kindHandling = nullptr;

  void ClearBuffer();
  void Find_Level(const QString& name, std::int16_t& found);

  // The stack and the text, for the kind handlings.
  ElementLevel& Level(int k) { return stack_[size_t(k)]; }
  const ElementLevel& Level(int k) const { return stack_[size_t(k)]; }
  std::int16_t OpenCount() const { return openCount_; }
  std::int16_t LevelIndex(int k) const { return levelIndex_[size_t(k)]; }
  const QString& ElementText() const { return elementText_; }
  QString AuxText;
  QString LocationPath;
  std::int64_t CharsRead() const { return charsRead_; }

  // Content-handler methods.
  void startDocument() override;
  void endDocument() override;
  bool startElement(const QString& localName, const std::vector<SaxAttribute>& attributes) override;
  bool endElement(const QString& localName) override;
  void characters(const QString& text) override;
  // The parser's own events: the stack's texts are filled in place from the UTF-8 bytes.
  bool startElementUtf8(std::string_view localName, const char* const* attributes) override;
  bool endElementUtf8(std::string_view localName) override;
  void charactersUtf8(std::string_view text) override;

  void Handle_Device_Element();

 private:
  bool Is(int k, const char* name) const;

  std::array<ElementLevel, kLevels> stack_{};
  std::int16_t openCount_ = 0;
  std::array<std::int16_t, 11> levelIndex_{};
  QString elementText_;
  std::int64_t charsRead_ = 0;
  std::int64_t nextProgressMark_ = 0;
};
