#pragma once
// Streaming XML reading: a push-style content handler fed by expat in namespace mode.
// Elements and attributes arrive under their local names (prefix and namespace dropped);
// namespace declarations are not attributes. No external entity, external DTD or entity
// declaration is ever loaded: a document declaring entities is refused.
//
// Events carry the parser's UTF-8 bytes, views valid during the call only: no string is
// made per event, a handler converts what it keeps.
//
// A handler's work for parts may read the items of a file that stand in a simple form
// straight from their bytes, which the parser then never sees (SaxPartWork::Items_Ahead):
// only where the parser stands between two items, and only bytes the work knows to be well
// formed and to read as their events read; anything else, and every fault, is the parser's.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Prefixes in scope in a document, with their namespaces: the root's first, then those of
// the open elements within it.
using SaxPrefixes = std::vector<std::pair<std::string, std::string>>;

// Texts kept in blocks that stay where they are while more are kept, so that views of them
// hold as long as the keeper: the names and values of a document type's lists, of which a
// stranger's type may hold hundreds of thousands, each in its own bytes and no more.
class SaxTexts {
 public:
  std::string_view Keep(std::string_view text) {
    if (text.empty() || text.size() > left_) return Keep_Apart(text);
    char* const at = next_;
    std::memcpy(at, text.data(), text.size());
    next_ += text.size();
    left_ -= text.size();
    return {at, text.size()};
  }

 private:
  std::string_view Keep_Apart(std::string_view text);
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
};

// The attributes a document type declares for elements, each by the element's name as
// written and its own, the first declaration of the two binding, and the value the parser
// gives it where a tag leaves it out (`given`: has one), as the parser hands values over;
// `tokenized` where its type is other than CDATA, so that the parser trims its values and
// makes one blank of each run of blanks. The texts are views, of the prolog's `texts` for
// those a parse took. None of a name namespace processing refuses is kept: where a document
// type declares one (SaxProlog::unread), no item of its document is read from its bytes.
struct SaxDefault {
  std::string_view element, attribute, value;
  bool given = false, tokenized = false;
  // The attribute declares a namespace or stands under a prefix (`attribute` as written):
  // where a tag leaves it out, its element is read as if the tag held it.
  bool qualified = false;
  // Whether it changes what the parser hands over for a tag: a CDATA attribute without a
  // default changes nothing.
  bool Changes_Tags() const { return given || tokenized; }
};
using SaxDefaults = std::vector<SaxDefault>;
// A tag read from bytes is looked up among its own element's lists alone, as the parser looks
// over them, and each list costs about as much memory again as the parser keeps of it (some
// 120 bytes at most, while the type is read), so a type of any length is read from bytes;
// the bound is that of the places (32 bits), past any file.
inline constexpr size_t kSaxMostDefaults = (size_t(1) << 32) - 2;

// How a document's bytes beyond ASCII read: as parts of UTF-8 characters, each as one
// character (ISO-8859-1, and the one-byte encodings the parser is given by a table, see
// Sax_Encoding_Table, Windows-1252 among them), or not at all where bytes are read ahead
// (US-ASCII, whose documents hold none, and any other encoding).
enum class SaxEncoding : std::uint8_t { Other, Utf8, Latin1, Ascii, Table };

// The namespaces the prefixes xml and xmlns stand for, which no other declaration may name.
inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace",
                                  kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// What a document's prolog says of how the bytes read ahead read: its encoding, with each
// byte's character in one by table (-1: none, a fault where it stands), the attributes its
// document type gives elements where their tags leave them out, and whether the parser
// skips a reference to an entity never declared (`skipsUndeclared`): in a document not
// standing alone, whose type names an external subset or refers to a parameter entity
// (neither read).
struct SaxProlog {
  // Which prolog it is, for a work that keeps what it found in one: another at the same
  // place, once this one is gone, is another (a copy is the same).
  std::uint64_t serial = Next_Serial();
  static std::uint64_t Next_Serial() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
  }
  SaxEncoding encoding = SaxEncoding::Utf8;
  int table[256] = {};
  SaxDefaults defaults;
  SaxTexts texts;  // what `defaults` views
  bool unread = false;  // its type declares attributes beyond `defaults`
  bool skipsUndeclared = false;
};

// The characters of a one-byte encoding the parser is given by table, byte by byte, for
// `name` as a document declares it (in any case): Windows-1252 by the program's own table
// ("windows-1252" or "cp1252"), and others the platform converts, each byte one character
// and ASCII as it stands (Windows-1250, ISO-8859-2, KOI8-R and their like); false for any
// other name.
bool Sax_Encoding_Table(const char* name, int (&map)[256]);

// The bytes of a character (below U+110000, no surrogate) in UTF-8, as the parser hands
// every text over, written at `out`; how many (1 to 4).
inline int Put_Utf8(char* out, std::uint32_t c) {
  if (c < 0x80) {
    out[0] = char(c);
    return 1;
  }
  constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  const int trail = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  out[0] = char(kLead[trail] | (c >> (6 * trail)));
  for (int i = 1; i <= trail; ++i) out[i] = char(0x80 | ((c >> (6 * (trail - i))) & 0x3F));
  return trail + 1;
}

// The bytes of a character of two, three or four bytes in UTF-8 at p that XML takes as a
// character (no surrogate, U+FFFE or U+FFFF, no overlong form, none beyond U+10FFFF), `c`
// set to it; 0 for anything else.
inline size_t Read_Utf8(const char* p, const char* end, std::uint32_t& c) {
  auto byte = [p](int i) { return std::uint32_t(static_cast<unsigned char>(p[i])); };
  auto trail = [&](int i) { return byte(i) >= 0x80 && byte(i) <= 0xBF; };
  const std::uint32_t b = byte(0);
  if (b >= 0xC2 && b <= 0xDF) {
    if (end - p < 2 || !trail(1)) return 0;
    c = (b & 0x1F) << 6 | (byte(1) & 0x3F);
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF) {
    if (end - p < 3 || !trail(1) || !trail(2)) return 0;
    c = (b & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    return c < 0x800 || (c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE ? 0 : 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    // Characters of the planes beyond the first, as phones write pictographs in names.
    if (end - p < 4 || !trail(1) || !trail(2) || !trail(3)) return 0;
    c = (b & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    return c < 0x10000 || c > 0x10FFFF ? 0 : 4;
  }
  return 0;
}

// Whether the parser takes a byte of ASCII in a name (`first`: as its first, a letter or "_").
[[gnu::always_inline]] inline bool Sax_Name_Byte(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  return letter || (!first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
}

// The bytes of one character beyond ASCII at p in UTF-8 that the parser takes in a name
// (`first`: as its first character, a letter); 0 for any other. Those of the planes beyond
// the first it never takes.
size_t Sax_Name_Character(const char* p, const char* end, bool first);
// Whether the parser takes the character `c` beyond ASCII in a name, as Sax_Name_Character.
bool Sax_Name_Code(std::uint32_t c, bool first);
// Whether the parser takes the byte `b` of an ISO-8859-1 document in a name: its character
// as Sax_Name_Code takes it, and the ordinals and the micro sign (ª, º, µ) as letters too,
// which its tokenizer of that encoding holds to be letters.
inline bool Sax_Latin1_Name_Byte(unsigned char b, bool first) {
  if (b < 0x80) return Sax_Name_Byte(char(b), first);
  return b == 0xAA || b == 0xB5 || b == 0xBA || Sax_Name_Code(b, first);
}
// Whether the parser takes `name`, in UTF-8, as a name beginning with a letter: its ASCII as
// Sax_Name_Byte takes it, its characters beyond as Sax_Name_Character.
bool Sax_Name(std::string_view name);

// Whether no two of a tag's prefixed attribute names, each as its namespace and its local
// name, are one attribute (their prefixes standing for one namespace, a fault): looked over
// pair by pair where they are few, by hash where there are more, and by sorting them in
// place where a stranger wrote them to fall on few slots.
bool Sax_Names_Apart(std::vector<std::pair<std::string_view, std::string_view>>& names);

// FNV-1a of `bytes`, after `h` (the hash of the bytes before them): names are told apart by
// it in tables whose every look runs kSaxLongestLook slots at most, where names a stranger
// wrote to fall on one slot are then told apart another way.
inline constexpr std::uint32_t kSaxHashBasis = 2166136261u;
inline constexpr std::size_t kSaxLongestLook = 32;
inline std::uint32_t Sax_Hash(std::string_view bytes, std::uint32_t h = kSaxHashBasis) {
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}
// Sax_Hash of two names, each told from the other by a byte UTF-8 never holds.
inline std::uint32_t Sax_Pair_Hash(std::string_view first, std::string_view second) {
  return Sax_Hash(second, Sax_Hash("\xFF", Sax_Hash(first)));
}
// A hash of `bytes` keyed by a secret the process draws at its start (Qt's seed for its own
// tables), which a stranger's file cannot aim at; slower than Sax_Hash, so kept for names
// that fell on a few slots by it.
std::uint32_t Sax_Keyed_Hash(std::string_view bytes);

// Where names declared in scopes that nest (each scope's after those of the scopes around
// it) are found by their innermost declarations: a few looked over in turn, more by hash,
// every look within kSaxLongestLook slots, so that a stranger's thousands cost no more than
// a few each. The names are the holder's: `name(i)` views the ith of `count`. A name that
// finds no slot within a look (a stranger wrote them to fall on a few by Sax_Hash) makes
// the table place them all again by Sax_Keyed_Hash, which it then keeps until Clear. Add
// fails only where that too finds none (a process whose seed was set to a known value):
// the holder then reads the document another way, and Leave or Clear makes this usable
// again.
class SaxDeclaredNames {
 public:
  static constexpr std::size_t kFew = 16, kNone = std::size_t(-1);
  // The last of `count` names is declared.
  template <class Name>
  [[nodiscard]] bool Add(std::size_t count, const Name& name) {
    shadows_.resize(count - 1);
    shadows_.push_back(0);
    if (slots_.empty() && count <= kFew) return true;
    if (4 * (count + gone_) <= slots_.size() && Place(count - 1, name)) return true;
    // A quarter full at most, of those in scope and of those that left, where runs of names
    // a stranger did not write stay far shorter than a look (fuller, names in sequence by
    // the tens of thousands make longer runs): all placed again, in order.
    if (Place_All(count, name)) return true;
    if (keyed_) return false;
    keyed_ = true;
    return Place_All(count, name);
  }
  // Those of `count` from `from` on leave the scope.
  template <class Name>
  void Leave(std::size_t count, std::size_t from, const Name& name) {
    if (from <= kFew) {
      slots_.clear();
      gone_ = 0;
    }
    for (std::size_t i = count; !slots_.empty() && i-- > from;) Unplace(i, name);
    shadows_.resize(from);
  }
  void Clear() {
    slots_.clear();
    shadows_.clear();
    gone_ = 0;
    keyed_ = false;
  }
  // The innermost declaration of `wanted` among `count`, by its place (kNone: none).
  template <class Name>
  std::size_t Find(std::string_view wanted, std::size_t count, const Name& name) const {
    if (slots_.empty()) {
      for (std::size_t i = count; i-- > 0;)
        if (name(i) == wanted) return i;
      return kNone;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Hash(wanted) & mask, look = 0; look < kSaxLongestLook; ++look, at = (at + 1) & mask) {
      const std::uint32_t held = slots_[at];
      if (held == 0) break;
      if (held != kGone && name(held - 1) == wanted) return held - 1;
    }
    return kNone;
  }

 private:
  // Each slot holds the place of a declaration (one more), 0: free, or kGone where one left
  // the scope. A name is kept from the slot of its hash (Hash), once, by its innermost
  // declaration, which keeps the one before (shadows_, one more; 0: none) for when it leaves.
  static constexpr std::uint32_t kGone = 0xFFFFFFFFu;
  std::uint32_t Hash(std::string_view name) const { return keyed_ ? Sax_Keyed_Hash(name) : Sax_Hash(name); }
  template <class Name>
  bool Place_All(std::size_t count, const Name& name) {
    slots_.assign(std::max<std::size_t>(64, std::bit_ceil(8 * count)), 0);
    gone_ = 0;
    for (std::size_t i = 0; i < count; ++i) {
      shadows_[i] = 0;
      if (!Place(i, name)) return false;
    }
    return true;
  }
  template <class Name>
  bool Place(std::size_t index, const Name& name) {
    const std::size_t mask = slots_.size() - 1;
    const std::string_view placed = name(index);
    std::size_t free = kNone;
    for (std::size_t at = Hash(placed) & mask, look = 0; look < kSaxLongestLook; ++look, at = (at + 1) & mask) {
      const std::uint32_t held = slots_[at];
      if (held == 0 || held == kGone) {
        if (free == kNone) free = at;
        if (held == 0) break;
        continue;
      }
      if (name(held - 1) == placed) {
        shadows_[index] = held;
        slots_[at] = std::uint32_t(index + 1);
        return true;
      }
    }
    if (free == kNone) return false;
    gone_ -= slots_[free] == kGone;
    slots_[free] = std::uint32_t(index + 1);
    return true;
  }
  template <class Name>
  void Unplace(std::size_t index, const Name& name) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Hash(name(index)) & mask, look = 0; look < kSaxLongestLook; ++look, at = (at + 1) & mask)
      if (slots_[at] == index + 1) {
        const std::uint32_t shadow = shadows_[index];
        slots_[at] = shadow == 0 ? kGone : shadow;
        gone_ += shadow == 0;
        return;
      }
  }
  std::vector<std::uint32_t> slots_;  // empty while they are few
  std::vector<std::uint32_t> shadows_;
  std::size_t gone_ = 0;
  bool keyed_ = false;  // by Sax_Keyed_Hash
};

// An address spread over 64 bits (Fibonacci hashing), whose top bits pick a slot of a table
// of a power of two: addresses a few bytes apart fall far apart.
inline constexpr std::uint64_t kSaxSpread = 0x9E3779B97F4A7C15u;
inline std::uint64_t Sax_Address_Spread(const void* address) {
  return std::uint64_t(reinterpret_cast<std::uintptr_t>(address)) * kSaxSpread;
}

// Values by the address a name is held at (where the parser hands it over from, or where the
// prolog keeps it): a name met again from where it was is found without reading its bytes,
// which the caller checks where the address could hold another. No one writes an address,
// yet a look ends at kSaxLongestLook as every look does: a value it cannot place is not
// kept, and the caller then goes by the name's bytes, as where none was.
template <class Value>
class SaxByAddress {
 public:
  const Value* Find(const void* address) const {
    if (slots_.empty() || !address) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Slot_Of(address), look = 0; look < kSaxLongestLook; ++look, at = (at + 1) & mask) {
      const Slot& held = slots_[at];
      if (held.address == address) return &held.value;
      if (!held.address) break;
    }
    return nullptr;
  }
  // `value` at `address`, in place of one held there before (none at no address).
  void Set(const void* address, const Value& value) {
    if (!address) return;
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Place(address, value);
  }
  void Clear() {
    slots_ = {};
    count_ = 0;
  }

 private:
  struct Slot {
    const void* address = nullptr;
    Value value{};
  };
  std::size_t Slot_Of(const void* address) const { return std::size_t(Sax_Address_Spread(address) >> shift_); }
  void Place(const void* address, const Value& value) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Slot_Of(address), look = 0; look < kSaxLongestLook; ++look, at = (at + 1) & mask) {
      Slot& held = slots_[at];
      if (held.address && held.address != address) continue;
      count_ += !held.address;
      held = {address, value};
      return;
    }
  }
  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(slots_.size());
    count_ = 0;
    for (const Slot& held : old)
      if (held.address) Place(held.address, held.value);
  }
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  int shift_ = 64;
};

// Whether an attribute's name declares a namespace: "xmlns", or "xmlns:" and a prefix (not
// one beginning with "xmlns", which stands under a prefix of that name).
inline bool Sax_Declares_Namespace(std::string_view name) {
  constexpr std::string_view kXmlns = "xmlns";
  return name.starts_with(kXmlns) && (name.size() == kXmlns.size() || name[kXmlns.size()] == ':');
}

// The prefixes in scope where items are read ahead (see SaxPartWork::Items_Ahead): the
// root's first, then those of the elements open around the items (never "xml"), each with
// its namespace. Namespace finds a prefix's innermost declaration among them (null: none):
// a few looked over from the innermost, more by Many_Namespace, which a parse that keeps
// them by hash answers as fast, however many a stranger declared.
class SaxScope {
 public:
  explicit SaxScope(const SaxPrefixes& prefixes) : prefixes_(prefixes) {}
  virtual ~SaxScope() = default;
  const SaxPrefixes& Prefixes() const { return prefixes_; }
  const std::string* Namespace(std::string_view prefix) const {
    return prefixes_.size() > kLookedOver ? Many_Namespace(prefix) : Looked_Over(prefix);
  }

 protected:
  static constexpr std::size_t kLookedOver = 64;
  virtual const std::string* Many_Namespace(std::string_view prefix) const { return Looked_Over(prefix); }
  const std::string* Looked_Over(std::string_view prefix) const {
    for (size_t i = prefixes_.size(); i-- > 0;)
      if (prefixes_[i].first == prefix) return &prefixes_[i].second;
    return nullptr;
  }

 private:
  const SaxPrefixes& prefixes_;
};

// Work a handler does on the events of one part of a document read in parts, on the thread
// that parses the part (see Sax_Parse_File), so that the handler's work runs side by side
// too. It sees the start and end tags of its part in order, the open elements the part is
// given first included, and the text within items: elements it takes whole there, whose
// events are not handed over; their results come to the handler by Hand_Over, in their
// place among the other events, and give it what one run would.
class SaxPartWork {
 public:
  virtual ~SaxPartWork() = default;
  // A new part begins: what the part before left is dropped (its storage may stay).
  virtual void Begin_Part() = 0;
  // Outside an item: true when this element begins one. Within one: false when the work
  // cannot take it after all (the handler would refuse it): the part is then read again in
  // one run, as a part that does not parse alone.
  virtual bool startElement(std::string_view localName, const char* const* attributes) = 0;
  virtual void characters(std::string_view text) = 0;
  virtual void endElement(std::string_view localName) = 0;
  // Text between two items, which the handler would not keep, once the second has begun:
  // true when the work counts it to the item before, and it is not handed over.
  virtual bool Between_Items(std::string_view text) { return false; }
  // Items read whole from the document's bytes where the parser stands just after an item
  // and the blanks after it (handed over as text after the item), at what begins as the
  // next item's start tag: the work reads each item that stands there in a form it knows to
  // be well formed and to read alike from its bytes as from its events, and the blanks
  // between them, through the end tag of the last. The parser never sees those bytes; the
  // items come by Hand_Over as any items taken. `declared`: the prefixes in scope there
  // (see SaxScope); `prolog`: how the document's bytes beyond ASCII read and what
  // attributes its type gives.
  struct Ahead {
    std::size_t bytes = 0, items = 0;
    std::int64_t events = 0;  // the start and end tags the items hold
  };
  virtual Ahead Items_Ahead(std::string_view bytes, const SaxScope& declared, const SaxProlog& prolog) { return {}; }
  // On the calling thread: hands the next `count` items taken to the handler.
  virtual void Hand_Over(std::size_t count) = 0;
};

class SaxContentHandler {
 public:
  virtual ~SaxContentHandler() = default;
  virtual void startDocument() {}
  virtual void endDocument() {}
  // `attributes` is the parser's list of name/value pairs (full names, see Local_Part)
  // ended by a null. A handler refuses an element by returning false and leaving a text in
  // failure(): the parse stops there with that text as its error.
  virtual bool startElement(std::string_view localName, const char* const* attributes) { return true; }
  virtual bool endElement(std::string_view localName) { return true; }
  virtual void characters(std::string_view text) {}
  QString failure() const { return failure_; }
  // A work for parts (see SaxPartWork), asked on the calling thread before the parts are
  // parsed, as many as may be in use at once; null for none. A document read in one run
  // without namespace processing is given to one such work too, as one part: an item it
  // takes comes by Hand_Over before the handler's next event; where it cannot take an
  // element within an item, the document is read again from the item's start without it.
  virtual std::unique_ptr<SaxPartWork> Part_Work() { return nullptr; }

  // The local part of a parser name (namespace and separator dropped).
  static std::string_view Local_Part(const char* name) {
    // Mostly an attribute's short name: one pass.
    const char* local = name;
    const char* p = name;
    for (; *p; ++p)
      if (*p == kSeparator) local = p + 1;
    return std::string_view(local, size_t(p - local));
  }
  static std::string_view Local_Part(std::string_view name);
  // Between the namespace and the local part of a parser name.
  static constexpr char kSeparator = '\x01';

 protected:
  QString failure_;
};

struct SaxResult {
  bool ok = true;
  QString message;  // the parser's or the handler's text when not ok
  long line = 0;    // where the parse stopped (1-based), 0 when unknown
  long column = 0;
  bool damaged = false;  // the document itself is at fault (not well formed, or refused)
  int parts = 0;  // parts read side by side and handed over (0: read in one run)
  int partsReread = 0;  // parts that did not parse alone, read again in one run
};

// How a large document is read in parts side by side (tests make the parts small).
struct SaxParts {
  qint64 smallestFile = qint64(16) << 20;  // smaller files are read in one run
  qint64 headBytes = qint64(16) << 10;     // the first part, read before the others start
  qint64 partBytes = qint64(1) << 20;
  int threads = 0;  // 0: one per core the process may use, eight at most; one reads in one run
  // Whether the handler's work (see SaxContentHandler::Part_Work) takes its items, in parts
  // and in one run; without it every event goes to the handler, as tests compare.
  bool work = true;
  // Where the work read no item from the bytes, how far on it is asked again, at first
  // (doubling each time it reads none, up to a piece read): a file whose items it cannot
  // take is then fed to the parser in long runs. 0: at every item, as tests ask.
  std::size_t retryBytes = 256;
  // The bytes read at a time where the work reads items ahead: small enough to stay in a
  // core's cache beside the items a part's work keeps. Tests and the fuzzer make them few,
  // so that pieces end within items.
  std::size_t pieceBytes = std::size_t(1) << 16;
  // Every part is parsed after what it is given (the document type and the tags of the
  // elements open at the cut): parts are joined to be this many times as long at least, so
  // that a long type costs them little. 0: as cut, as tests ask.
  qint64 givenTimes = 256;
  int Threads() const;
};
SaxParts& Sax_Parts();

// endDocument comes only after a document that parsed to its end.
// `cutAfter`, the closing tag of an element that repeats through the document (GPX's
// "</trkpt>"), lets a large file be parsed in parts side by side, cut after the end of such
// an element, whatever prefix it is written under, or after one that closes itself
// ("<trkpt .../>"); namespaces declared on the elements open at the cuts are given to the
// parts as the first cut has them, and a part whose elements declare otherwise is read in
// one run. The handler gets the same events in the same order on the calling thread (or
// its part work's results in their place), and a fault the same message and position, as in
// one run.
SaxResult Sax_Parse_File(const QString& path, SaxContentHandler& handler, std::string_view cutAfter = {});
// The bytes of the byte order mark of a file in UTF-16 (2, or 0 where it begins with a "<"
// of two bytes), as the parser finds it; -1 for any other file, or one that can't be read.
int Sax_Utf16_Mark(const QString& path);
SaxResult Sax_Parse_Bytes(const QByteArray& document, SaxContentHandler& handler);
