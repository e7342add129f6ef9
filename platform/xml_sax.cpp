#include "platform/xml_sax.h"

#include <QFile>
#include <QHashFunctions>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <bit>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <expat.h>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ansi.h"
#include "platform/cores.h"

namespace {

// Qt's hash, keyed by the seed the process draws at its start, folded to the 32 bits the
// tables hold.
std::uint32_t Folded(size_t h) { return std::uint32_t(std::uint64_t(h) ^ (std::uint64_t(h) >> 32)); }
std::uint32_t Keyed_Pair_Hash(std::string_view first, std::string_view second) {
  return Folded(qHashMulti(QHashSeed::globalSeed(), QByteArrayView(first.data(), qsizetype(first.size())),
                           QByteArrayView(second.data(), qsizetype(second.size()))));
}

// The attribute lists a document type declared, by element and attribute: the first of a
// name binds (see Take_Attribute_List). Lists are appended to the prolog's defaults as
// declared, and Keep_First drops those declared again, in one pass over those appended
// since the last: at the type's end, and as often as they double meanwhile, so that a
// stranger's type declaring one list a million times holds few. The first of each name is
// held by its place among the defaults, in a table half full at most, hashed by Sax_Hash,
// the hash beside the place; the slots of those a few ahead are fetched while one is looked
// up, as the defaults lie far apart in memory. Where a stranger wrote names to fall on a few
// slots, so that a look runs past kSaxLongestLook, they are all placed again by a keyed hash,
// which the table keeps. So a type of hundreds of thousands costs each little and cannot be
// written to be quadratic.
class Declared_Lists {
 public:
  // Whether the defaults taken since the last pass are as many as those it kept, and
  // kFirstPass more (so that a short type is passed over once, at its end): a pass is then
  // due.
  static constexpr size_t kFirstPass = 1'024;
  bool Due(const SaxDefaults& defaults) const { return defaults.size() >= 2 * kept_ + kFirstPass; }
  void Keep_First(SaxDefaults& defaults) {
    const size_t from = kept_, count = defaults.size();
    if (from == count) return;
    if (2 * (count + 1) > slots_.size()) Grow(std::max<size_t>(64, std::bit_ceil(4 * (count + 1))));
    hashes_.resize(count - from);
    for (size_t i = from; i < count; ++i) hashes_[i - from] = Hash(defaults[i]);
    const size_t mask = slots_.size() - 1;
    size_t out = from;
    for (size_t i = from; i < count;) {
      constexpr size_t kAhead = 8;
      if (i + kAhead < count) __builtin_prefetch(&slots_[hashes_[i + kAhead - from] & mask]);
      const std::uint32_t hash = hashes_[i - from];
      const size_t at = Look(defaults, defaults[i], hash);
      if (at == kCrowded) {
        // Those kept placed again by the keyed hash, and those still to look up hashed by it.
        keyed_ = true;
        kept_ = out;
        Place_Again(defaults);
        for (size_t k = i; k < count; ++k) hashes_[k - from] = Hash(defaults[k]);
        continue;
      }
      if (at != kAgain) {
        slots_[at] = {std::uint32_t(out + 1), hash};
        defaults[out++] = defaults[i];
      }
      ++i;
    }
    defaults.resize(out);
    kept_ = out;
  }
  // Whether `element` and `attribute`, as the parser hands them over, are two names taken
  // before. The parser holds each name it reads once and hands it over from there, so the
  // same two places again are most often the same two names declared again (a stranger's
  // one list declared a million times, or a few in turn): such a list is passed over at the
  // cost of a look and a comparison, where it would be kept and hashed to be dropped. The
  // names are compared as well, as the places could hold others; two of those taken that
  // fall on one slot are taken as any list is.
  bool Repeated(const XML_Char* element, const XML_Char* attribute) const {
    if (recent_.empty()) return false;
    const Recent& r = recent_[Recent_Slot(element, attribute)];
    return r.element == element && r.attribute == attribute && Same(element, r.elementKept) &&
           Same(attribute, r.attributeKept);
  }
  // A list taken, by where the parser handed its names over and where they are kept.
  void Remember(const XML_Char* element, const XML_Char* attribute, std::string_view elementKept,
                std::string_view attributeKept) {
    if (recent_.empty()) recent_.resize(kRecent);
    recent_[Recent_Slot(element, attribute)] = {element, attribute, elementKept, attributeKept};
  }
  // Where the name of a list's element is kept, where the parser hands it over from where it
  // handed a list's taken before and it is the name kept then (empty: none): the lists of an
  // element, declared together or apart, then share one, which the prolog's readers find
  // by where it is kept (see SaxByAddress).
  std::string_view Element_Kept(const XML_Char* element) const {
    const std::string_view* kept = elements_.Find(element);
    return kept && Same(element, *kept) ? *kept : std::string_view();
  }
  void Remember_Element(const XML_Char* element, std::string_view kept) { elements_.Set(element, kept); }
  // What the tables held, given back once the type is read.
  void Release() {
    slots_ = {};
    hashes_ = {};
    recent_ = {};
    elements_.Clear();
  }

 private:
  struct Slot {
    std::uint32_t place = 0;  // a place among the defaults and one; 0: free
    std::uint32_t hash = 0;
  };
  static constexpr size_t kAgain = size_t(-1), kCrowded = size_t(-2);
  std::uint32_t Hash(const SaxDefault& d) const {
    return keyed_ ? Keyed_Pair_Hash(d.element, d.attribute) : Sax_Pair_Hash(d.element, d.attribute);
  }
  // The free slot where `d` is to be held; kAgain where one of its names is held, kCrowded
  // where the look runs past kSaxLongestLook by Sax_Hash.
  size_t Look(const SaxDefaults& defaults, const SaxDefault& d, std::uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask, look = 0;; at = (at + 1) & mask, ++look) {
      const Slot& held = slots_[at];
      if (held.place == 0) return at;
      const SaxDefault& h = defaults[held.place - 1];
      if (held.hash == hash && h.attribute == d.attribute && h.element == d.element) return kAgain;
      if (look == kSaxLongestLook && !keyed_) return kCrowded;
    }
  }
  void Place(std::uint32_t place, std::uint32_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    while (slots_[at].place != 0) at = (at + 1) & mask;
    slots_[at] = {place, hash};
  }
  // The table of `size` slots, those held placed by the hashes held beside them.
  void Grow(size_t size) {
    std::vector<Slot> old(size, Slot());
    old.swap(slots_);
    for (const Slot& held : old)
      if (held.place != 0) Place(held.place, held.hash);
  }
  // The kept (the first kept_ of `defaults`) placed again, by the keyed hash.
  void Place_Again(const SaxDefaults& defaults) {
    slots_.assign(slots_.size(), Slot());
    for (size_t i = 0; i < kept_; ++i) Place(std::uint32_t(i + 1), Hash(defaults[i]));
  }
  struct Recent {
    const XML_Char* element = nullptr;
    const XML_Char* attribute = nullptr;
    std::string_view elementKept, attributeKept;
  };
  static constexpr size_t kRecent = 1'024;
  static_assert(std::has_single_bit(kRecent), "Recent_Slot keeps the hash's top bits");
  static size_t Recent_Slot(const XML_Char* element, const XML_Char* attribute) {
    const std::uint64_t h = Sax_Address_Spread(element) ^ std::uint64_t(std::uintptr_t(attribute));
    return size_t((h * kSaxSpread) >> (64 - std::countr_zero(kRecent)));
  }
  // Whether the name the parser hands over at `given` is `kept` (which holds no zero byte):
  // the comparison stops at the first byte that differs, the end of `given` among them.
  static bool Same(const XML_Char* given, std::string_view kept) {
    for (const char c : kept)
      if (*given++ != c) return false;
    return *given == 0;
  }
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> hashes_;  // of those a pass looks up
  std::vector<Recent> recent_;         // kRecent, once a list is taken
  SaxByAddress<std::string_view> elements_;
  size_t kept_ = 0;                    // the defaults passed over, each the first of its names
  bool keyed_ = false;
};

// Where the parse stands. Expat 2.9 gives these in 64 bits and deprecates the older calls.
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 9)
std::int64_t Byte_Index(XML_Parser p) { return XML_GetCurrentByteIndex64(p); }
std::int64_t Byte_Count(XML_Parser p) { return std::int64_t(XML_GetCurrentByteCount64(p)); }
std::uint64_t Line_Number(XML_Parser p) { return XML_GetCurrentLineNumber64(p); }
std::uint64_t Column_Number(XML_Parser p) { return XML_GetCurrentColumnNumber64(p); }
const char* Input_Context(XML_Parser p, std::int64_t& offset, std::int64_t& size) {
  std::int64_t o = 0;
  std::uint64_t n = 0;
  const char* context = XML_GetInputContext64(p, &o, &n);
  offset = o, size = std::int64_t(n);
  return context;
}
#else
std::int64_t Byte_Index(XML_Parser p) { return std::int64_t(XML_GetCurrentByteIndex(p)); }
std::int64_t Byte_Count(XML_Parser p) { return XML_GetCurrentByteCount(p); }
std::uint64_t Line_Number(XML_Parser p) { return XML_GetCurrentLineNumber(p); }
std::uint64_t Column_Number(XML_Parser p) { return XML_GetCurrentColumnNumber(p); }
const char* Input_Context(XML_Parser p, std::int64_t& offset, std::int64_t& size) {
  int o = 0, n = 0;
  const char* context = XML_GetInputContext(p, &o, &n);
  offset = o, size = n;
  return context;
}
#endif

constexpr char kNamespaceSeparator = SaxContentHandler::kSeparator;

// A document in UTF-16 (`on`), little-endian or big.
struct Utf16_File {
  bool on = false, big = false;
  // The bytes of its byte order mark: 2, or 0 where it begins "<" without one.
  int mark = 2;
  // The name a parser is given for it.
  const char* Name() const { return big ? "UTF-16BE" : "UTF-16LE"; }
};
// The document a parser given the encoding `name` reads (see Utf16_File::Name).
Utf16_File Utf16_Named(const char* name) {
  const bool big = name && std::strcmp(name, "UTF-16BE") == 0;
  return {big || (name && std::strcmp(name, "UTF-16LE") == 0), big};
}

// The whole units of UTF-16 in `bytes`, each as its byte where it is ASCII and as 0x80,
// which makes no name or tag, where it is not.
void Narrow_Units(std::string& bytes, bool big) {
  const size_t units = bytes.size() / 2, high = big ? 0 : 1;
  for (size_t i = 0; i < units; ++i) {
    const char b = bytes[2 * i + 1 - high];
    bytes[i] = bytes[2 * i + high] == 0 && static_cast<unsigned char>(b) < 0x80 ? b : '\x80';
  }
  bytes.resize(units);
}

// The open elements of a parse: a stack whose push and pop take a store and a count, as
// they come at every tag.
template <class T>
class Open_Stack {
 public:
  void push_back(const T& t) { push() = t; }
  // A new top, to be filled in place: a record built aside and copied in stalls the copy.
  T& push() {
    if (size_ == items_.size()) items_.resize(size_ * 2 + 16);
    return items_[size_++];
  }
  void pop_back() { --size_; }
  T& back() { return items_[size_ - 1]; }
  const T& back() const { return items_[size_ - 1]; }
  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::vector<T> items_;
  size_t size_ = 0;
};

// What a parse without namespace processing needs to give what that processing gives (see
// Plain_Start): the prefixes in scope, and the names that prefixed attributes take.
struct Plain_Root {
  // The root's first, then those of the open elements within it, innermost last, each with
  // the depth of the element that declares it.
  SaxPrefixes prefixes;
  std::vector<size_t> depths;
  // Those past the first few also by hash, so that a stranger's thousands are not each
  // looked over in turn.
  SaxDeclaredNames byName;
  auto Prefix_At() const {
    return [this](size_t i) { return std::string_view(prefixes[i].first); };
  }
  // The prefixes in scope of `other` (see TapeParser::Given_Scope).
  void Take_Scope(const Plain_Root& other) {
    prefixes = other.prefixes;
    depths = other.depths;
    byName = other.byName;
  }
  // The open elements whose declarations a part is given in place of reading them (see
  // TapeParser::Given_Scope): their tags, given first, are read without taking any.
  size_t given = 0;
  // As written, and namespace, separator, local name: the first few looked over while they
  // are few; once they fill, all (`more`, by name as written, separator and namespace) in
  // order, so that a document of many, however a stranger named them, is read in n log n
  // time.
  static constexpr size_t kMostNames = 64;
  std::vector<std::pair<std::string, std::string>> names;
  std::map<std::string, std::string, std::less<>> more;
  std::vector<const char*> attributes;  // of the start tag in hand
  // Its prefixed attributes' namespaces and local names (see Sax_Names_Apart).
  std::vector<std::pair<std::string_view, std::string_view>> expanded;
};

struct ParseState {
  XML_Parser parser = nullptr;
  SaxContentHandler* handler = nullptr;
  bool refused = false;
  QString refusal;
  // While true, start tags are taken without telling the handler: the open elements a
  // parse that resumes inside a document is given first.
  bool quiet = false;
  std::int64_t events = 0;  // start and end tags handed to the handler
  // Where the local name lies in the parser's name of each open element: an end tag names
  // its element exactly as the start tag did, so it is not searched again.
  struct Local {
    std::uint32_t offset, length;
  };
  Open_Stack<Local> open;
  std::string uri;  // see Local_Name
  // A parse that resumes inside a document and may hand back to parts: the open elements
  // up to this depth, as written and the prefixes they declare, and where the last tag ends
  // (in the parser's input).
  size_t tracked = 0;
  struct Written {
    std::string name;  // empty when the tag's bytes were not to be had
    std::string declared;  // the prefixes it declares, as Declared_At gives them
  };
  std::vector<Written> written;
  std::string pendingDeclarations;
  std::int64_t lastTagEnd = -1;
  // Read without namespace processing (see Plain_Start) until something may read
  // otherwise with it: the parse then stops and the document is read again with it, the
  // tags and the text already handed over not handed again.
  bool plain = false;
  bool needsNamespaces = false;
  std::int64_t textGiven = 0;  // bytes of text handed over since the last tag
  std::int64_t skipTags = 0, skipText = 0;
  Plain_Root root;
  // The handler's work (see SaxPartWork), given the events first in a plain parse: the item
  // it has begun (the depth of its element, npos: none) and its tags so far; items taken and
  // not yet handed over; the text after the last item, handed over with what comes next.
  SaxPartWork* work = nullptr;
  size_t itemDepth = std::string::npos;
  std::int64_t itemEvents = 0;
  std::size_t taken = 0;
  bool afterItem = false;
  std::string textAfter;
  // Where the last item's end tag ends in the parser's input (see Parser::Between_Items).
  std::int64_t itemEndedAt = -1;
  // How the document's bytes beyond ASCII read: UTF-8 where it declares no other encoding
  // (one in UTF-16 holds no item's name as ASCII bytes, where items are read ahead); and
  // the attributes its type gives.
  SaxProlog prolog;
  Declared_Lists lists;  // its attribute lists taken (see Take_Attribute_List)
  bool encodingGiven = false;  // by the parse's maker, whatever the document declares
  Utf16_File wide;             // given as UTF-16
};

void Refuse(ParseState& s, const QString& why) {
  if (s.refused) return;
  s.refused = true;
  s.refusal = why;
  XML_StopParser(s.parser, XML_FALSE);
}

// The local part of a parser name. `uri` remembers the namespace part, separator included,
// of the last name: a document's elements mostly share one, so it is compared rather than
// searched. Neither a namespace name nor a local name can hold the separator, which XML
// text never holds.
std::string_view Local_Name(std::string& uri, const char* name) {
  const size_t n = std::strlen(name), u = uri.size();
  if (u > 0 && n > u && std::memcmp(name, uri.data(), u) == 0) return std::string_view(name + u, n - u);
  const std::string_view local = SaxContentHandler::Local_Part(std::string_view(name, n));
  uri.assign(name, size_t(local.data() - name));
  return local;
}

// The name of the current start tag as written (prefix included), in input of UTF-16
// only where it is ASCII; empty where it is not to be had.
std::string Written_Name(XML_Parser parser, Utf16_File wide) {
  std::int64_t offset = 0, size = 0;
  const char* context = Input_Context(parser, offset, size);
  const std::int64_t length = Byte_Count(parser);
  if (!context || length < 2 || offset < 0 || offset + length > size) return {};
  std::string narrow;
  std::string_view tag(context + offset, size_t(length));
  if (wide.on) {
    narrow.assign(tag);
    Narrow_Units(narrow, wide.big);
    tag = narrow;
  }
  if (tag.size() < 2 || tag[0] != '<') return {};
  const std::string_view name = tag.substr(1, tag.find_first_of(" \t\r\n/>", 1) - 1);
  return name.find('\x80') == std::string_view::npos ? std::string(name) : std::string();
}

void Track_Tag_End(ParseState& s) {
  s.lastTagEnd = Byte_Index(s.parser) + Byte_Count(s.parser);
}

// What a prefixed namespace declaration's name begins with.
constexpr std::string_view kDeclaresPrefix = "xmlns:";

// An ASCII name, as every prefix and local name of a GPX file is.
bool Plain_Name(std::string_view n) {
  if (n.empty()) return false;
  for (size_t i = 0; i < n.size(); ++i)
    if (!Sax_Name_Byte(n[i], i == 0)) return false;
  return true;
}

// The namespace of a prefix in scope (or the one of "xml"); null for none.
const std::string* Prefix_Namespace(const Plain_Root& root, std::string_view prefix) {
  static const std::string xml(kXmlNamespace);
  if (prefix == "xml") return &xml;
  const size_t at = root.byName.Find(prefix, root.prefixes.size(), root.Prefix_At());
  return at == SaxDeclaredNames::kNone ? nullptr : &root.prefixes[at].second;
}

// The prefixes in scope of a plain parse, those past the first few looked up by hash.
class Plain_Scope final : public SaxScope {
 public:
  explicit Plain_Scope(const Plain_Root& root) : SaxScope(root.prefixes), root_(root) {}
  const std::string* Many_Namespace(std::string_view prefix) const override {
    return prefix == "xml" ? nullptr : Prefix_Namespace(root_, prefix);
  }

 private:
  const Plain_Root& root_;
};

// Takes the declarations of a start tag at `depth` into scope; false where namespace
// processing might find fault with them, or where the prefixes fall on a few slots even by
// the keyed hash (see SaxDeclaredNames; that processing then reads them, by a hash of its
// own). A default namespace changes nothing read here: the handler is given local names,
// and names without a prefix of attributes have no namespace.
bool Take_Declarations(Plain_Root& root, size_t depth, const XML_Char** atts) {
  if (depth < root.given) return true;
  if (depth == 0) {
    root.prefixes.clear();
    root.depths.clear();
    root.byName.Clear();
  }
  for (int i = 0; atts[i]; i += 2) {
    const std::string_view name(atts[i]), value(atts[i + 1]);
    if (!Sax_Declares_Namespace(name)) continue;
    // The prefix xml may be declared to its own namespace alone, which changes nothing.
    if (name == "xmlns:xml" && value == kXmlNamespace) continue;
    if (value == kXmlNamespace || value == kXmlnsNamespace) return false;
    if (name == "xmlns") continue;
    const std::string_view prefix = name.substr(kDeclaresPrefix.size());
    if (!Sax_Name(prefix) || prefix == "xml" || prefix == "xmlns" || value.empty()) return false;
    root.prefixes.emplace_back(prefix, value);
    root.depths.push_back(depth);
    if (!root.byName.Add(root.prefixes.size(), root.Prefix_At())) return false;
  }
  return true;
}

// The end tag of the element at `depth`: its declarations leave the scope.
inline void Plain_End(Plain_Root& root, size_t depth) {
  size_t kept = root.depths.size();
  while (kept > 0 && root.depths[kept - 1] >= depth) --kept;
  if (kept == root.depths.size()) return;
  root.byName.Leave(root.prefixes.size(), kept, root.Prefix_At());
  root.depths.resize(kept);
  root.prefixes.resize(kept);
}

// The prefixes the element at `depth` declares, each with its namespace, as a text: each
// name ended by a NUL, which no name or value can hold.
std::string Declared_At(const Plain_Root& root, size_t depth) {
  std::string names;
  for (size_t i = 0; i < root.depths.size(); ++i)
    if (root.depths[i] == depth) names.append(root.prefixes[i].first).append(1, '\0').append(root.prefixes[i].second).append(1, '\0');
  return names;
}

// What Plain_Start does beyond a tag off the root whose names have no prefix.
bool Plain_Start_Rest(Plain_Root& root, size_t depth, std::string_view name, bool colonInName, bool marked,
                      const XML_Char** atts, std::string_view& local, const char* const*& given);

// Reads a start tag read without namespace processing as that processing would: `local`
// becomes the element's local name and `given` the attributes to hand over, declarations
// left out and prefixed names as namespace, separator and local name. Namespaces may be
// declared on any element (`depth` its depth), in the ways that processing accepts, and are
// in scope until its end tag (Plain_End); false where it might find fault or read the tag
// otherwise: the document is then read with it. Inline, as it comes at every start tag.
inline bool Plain_Start(Plain_Root& root, size_t depth, const char* written, const XML_Char** atts,
                        std::string_view& local, const char* const*& given) {
  // Names are short: looked at here byte by byte.
  const char* end = written;
  bool colonInName = false;
  for (; *end; ++end) colonInName |= *end == ':';
  const std::string_view name(written, size_t(end - written));
  local = name;
  given = atts;
  bool marked = false;
  for (int i = 0; atts[i] && !marked; i += 2) {
    const char* n = atts[i];
    for (const char* c = n; *c; ++c) marked |= *c == ':';
    marked |= n[0] == 'x' && std::strcmp(n, "xmlns") == 0;
  }
  if (depth > 0 && !colonInName && !marked) return true;
  return Plain_Start_Rest(root, depth, name, colonInName, marked, atts, local, given);
}

bool Plain_Start_Rest(Plain_Root& root, size_t depth, std::string_view name, bool colonInName, bool marked,
                      const XML_Char** atts, std::string_view& local, const char* const*& given) {
  if ((depth == 0 || marked) && !Take_Declarations(root, depth, atts)) return false;
  if (colonInName) {
    const size_t colon = name.find(':');
    const std::string_view prefix = name.substr(0, colon);
    local = name.substr(colon + 1);
    if (!Sax_Name(prefix) || !Sax_Name(local) || !Prefix_Namespace(root, prefix)) return false;
  }
  if (!marked) return true;
  root.attributes.clear();
  root.expanded.clear();
  for (int i = 0; atts[i]; i += 2) {
    const std::string_view n(atts[i]);
    const size_t colon = n.find(':');
    if (Sax_Declares_Namespace(n)) continue;
    if (colon == std::string_view::npos) {
      root.attributes.push_back(atts[i]);
      root.attributes.push_back(atts[i + 1]);
      continue;
    }
    const std::string_view prefix = n.substr(0, colon), attributeLocal = n.substr(colon + 1);
    const std::string* uri = Prefix_Namespace(root, prefix);
    if (!Sax_Name(prefix) || !Sax_Name(attributeLocal) || !uri) return false;
    root.expanded.emplace_back(*uri, attributeLocal);
    // Known by the name as written and the namespace its prefix stands for here: the first
    // few looked over, then all by the map alone (which is given the few once they fill).
    const std::string* full = nullptr;
    if (root.names.size() < Plain_Root::kMostNames) {
      for (const auto& [written, named] : root.names)
        if (written == n && named.size() > uri->size() && named[uri->size()] == kNamespaceSeparator &&
            named.compare(0, uri->size(), *uri) == 0)
          full = &named;
      if (!full) {
        // Room for all at once: the names handed over stay where they are.
        root.names.reserve(Plain_Root::kMostNames);
        root.names.emplace_back(std::string(n), *uri + kNamespaceSeparator + std::string(attributeLocal));
        full = &root.names.back().second;
        if (root.names.size() == Plain_Root::kMostNames)
          for (const auto& [written, named] : root.names)
            root.more.try_emplace(written + kNamespaceSeparator + named.substr(0, named.rfind(kNamespaceSeparator)), named);
      }
    } else {
      // (A map's entries stay where they are, as the names handed over must.)
      std::string key = std::string(n) + kNamespaceSeparator + *uri;
      auto [at, added] = root.more.try_emplace(std::move(key));
      if (added) at->second = *uri + kNamespaceSeparator + std::string(attributeLocal);
      full = &at->second;
    }
    root.attributes.push_back(full->c_str());
    root.attributes.push_back(atts[i + 1]);
  }
  if (!Sax_Names_Apart(root.expanded)) return false;
  root.attributes.push_back(nullptr);
  given = root.attributes.data();
  return true;
}

void Need_Namespaces(ParseState& s) {
  s.needsNamespaces = true;
  XML_StopParser(s.parser, XML_FALSE);
}

// Hands the work's items over, and the text after them, before the handler's next event.
void Hand_Over_Taken(ParseState& s) {
  if (s.taken > 0) {
    s.work->Hand_Over(s.taken);
    s.taken = 0;
  }
  if (!s.textAfter.empty()) {
    s.handler->characters(s.textAfter);
    s.textAfter.clear();
  }
  s.afterItem = false;
}

// Handed in runs: the work's storage stays small.
constexpr std::size_t kTakenRun = 256;

// A start tag of a plain parse given to the work first; true when the work has it. An
// element within an item that the work cannot take stops the parse: the document is read
// again with namespace processing, from the item's start, by the handler alone.
bool Work_Start(ParseState& s, std::string_view local, const char* const* given) {
  const bool outside = s.itemDepth == std::string::npos;
  const bool item = s.work->startElement(local, given);
  if (!outside) {
    if (!item) Need_Namespaces(s);
    ++s.itemEvents;
    return true;
  }
  if (!item) {
    Hand_Over_Taken(s);
    return false;
  }
  if (!s.textAfter.empty()) {
    // Text between two items the handler would not keep.
    if (s.taken == 0 || !s.work->Between_Items(s.textAfter)) s.handler->characters(s.textAfter);
    s.textAfter.clear();
  }
  s.itemDepth = s.open.size();
  s.itemEvents = 1;
  return true;
}

// An end tag of a plain parse given to the work first; true when it ends or lies in an item.
bool Work_End(ParseState& s, std::string_view local) {
  s.work->endElement(local);
  if (s.itemDepth == std::string::npos) {
    Hand_Over_Taken(s);
    return false;
  }
  ++s.itemEvents;
  if (s.open.size() > s.itemDepth) return true;
  s.itemDepth = std::string::npos;
  s.events += s.itemEvents;
  s.textGiven = 0;
  s.afterItem = true;
  s.itemEndedAt = Byte_Index(s.parser) + Byte_Count(s.parser);
  if (++s.taken == kTakenRun) {
    s.work->Hand_Over(s.taken);
    s.taken = 0;
  }
  return true;
}

// Whether the start tag the parser stands at may hold a skipped reference to a name holding
// a colon in a value, which namespace processing refuses and the parser reports nowhere
// (see Colon_Stop): a "&", such a name and a ";" among its bytes as written. Zero bytes are
// passed over, so that the ASCII of UTF-16 is read as well; what can't be looked at, or a
// byte beyond ASCII that happens to read so, answers yes, and namespace processing then
// reads the document, as it would.
bool Tag_May_Skip_Colon(XML_Parser parser) {
  int offset = 0, size = 0;
  const char* const buffer = XML_GetInputContext(parser, &offset, &size);
  const int count = XML_GetCurrentByteCount(parser);
  if (!buffer || count <= 0 || offset < 0 || offset + count > size) return true;
  const std::string_view tag(buffer + offset, size_t(count));
  for (size_t at = tag.find('&'); at != std::string_view::npos; at = tag.find('&', at + 1)) {
    bool colon = false;
    for (size_t i = at + 1; i < tag.size(); ++i) {
      const char c = tag[i];
      if (c == ';') {
        if (colon) return true;
        break;
      }
      colon |= c == ':';
      if (c != ':' && c != '\0' && static_cast<unsigned char>(c) < 0x80 && !Sax_Name_Byte(c, false)) break;
    }
  }
  return false;
}

// The callbacks of every tag, and what they call per tag in the handlers, are marked hot:
// kept together in the program and optimized for speed, as nearly all of a large read
// beyond the parser is spent there.
[[gnu::hot]] void XMLCALL On_Start(void* data, const XML_Char* name, const XML_Char** atts) {
  auto& s = *static_cast<ParseState*>(data);
  if (s.refused || s.needsNamespaces) return;
  if (s.plain) {
    std::string_view local;
    const char* const* given = nullptr;
    if (!Plain_Start(s.root, s.open.size(), name, atts, local, given)) return Need_Namespaces(s);
    if (s.prolog.skipsUndeclared && Tag_May_Skip_Colon(s.parser)) return Need_Namespaces(s);
    const bool taken = s.work && Work_Start(s, local, given);
    s.open.push_back({std::uint32_t(local.data() - name), std::uint32_t(local.size())});
    if (taken || s.needsNamespaces) return;
    ++s.events;
    s.textGiven = 0;
    if (!s.handler->startElement(local, given)) Refuse(s, s.handler->failure());
    return;
  }
  const std::string_view local = Local_Name(s.uri, name);
  if (s.skipTags > 0) {
    --s.skipTags;
    s.open.push_back({std::uint32_t(local.data() - name), std::uint32_t(local.size())});
    return;
  }
  if (s.tracked > 0) {
    if (s.open.size() < s.tracked) s.written.push_back({Written_Name(s.parser, s.wide), s.pendingDeclarations});
    s.pendingDeclarations.clear();
    Track_Tag_End(s);
  }
  s.open.push_back({std::uint32_t(local.data() - name), std::uint32_t(local.size())});
  if (s.quiet) return;
  ++s.events;
  if (!s.handler->startElement(local, atts)) Refuse(s, s.handler->failure());
}

[[gnu::hot]] void XMLCALL On_End(void* data, const XML_Char* name) {
  auto& s = *static_cast<ParseState*>(data);
  // The end of an empty element comes even after its start stopped the parse.
  if (s.refused || s.needsNamespaces) return;
  std::string_view local;
  if (s.open.empty()) {
    local = SaxContentHandler::Local_Part(name);
  } else {
    local = std::string_view(name + s.open.back().offset, s.open.back().length);
    s.open.pop_back();
    if (s.plain) Plain_End(s.root, s.open.size());
    if (s.open.size() < s.written.size()) s.written.pop_back();
  }
  if (s.skipTags > 0) {
    --s.skipTags;
    return;
  }
  if (s.tracked > 0) Track_Tag_End(s);
  if (s.work && Work_End(s, local)) return;
  ++s.events;
  s.textGiven = 0;
  if (!s.handler->endElement(local)) Refuse(s, s.handler->failure());
}

[[gnu::hot]] void XMLCALL On_Characters(void* data, const XML_Char* text, int length) {
  auto& s = *static_cast<ParseState*>(data);
  if (s.refused || s.needsNamespaces || length <= 0 || s.skipTags > 0) return;
  if (s.skipText > 0) {
    const int skipped = int(std::min<std::int64_t>(s.skipText, length));
    s.skipText -= skipped;
    text += skipped;
    length -= skipped;
    if (length == 0) return;
  }
  const std::string_view t(text, size_t(length));
  // Within an item or after one only where there is a work.
  if (s.itemDepth != std::string::npos) return s.work->characters(t);
  s.textGiven += length;
  if (s.afterItem) return s.textAfter.append(t), void();
  s.handler->characters(t);
}

// The callbacks by which a parse of `State` stops (`Stop`) at a processing instruction's
// target or a skipped reference (see SaxProlog::skipsUndeclared) whose name holds a colon,
// which namespace processing refuses there: the document is read with it, which tells the
// fault where it stands. (Values hold such references too: see Tag_May_Skip_Colon.)
template <class State, void (*Stop)(State&)>
struct Colon_Stop {
  static void XMLCALL Instruction(void* data, const XML_Char* target, const XML_Char*) {
    if (std::strchr(target, ':')) Stop(*static_cast<State*>(data));
  }
  static void XMLCALL Skipped(void* data, const XML_Char* name, int) {
    if (std::strchr(name, ':')) Stop(*static_cast<State*>(data));
  }
  static void Set(XML_Parser parser) {
    XML_SetProcessingInstructionHandler(parser, Instruction);
    XML_SetSkippedEntityHandler(parser, Skipped);
  }
};

// A document type leaves the document to be read as any other, but for what it declares.
// An attribute list may give a default that declares a namespace or stands under a prefix:
// the parser hands it over where a tag leaves it out, and it is read as one written there
// (see Plain_Start; SaxDefault::qualified). In a document that does not stand
// alone, an external subset or a parameter entity reference, neither read, makes an
// undeclared reference no fault (SaxProlog::skipsUndeclared; the parser then asks whether it
// stands alone), and the parser reads no declaration after such a reference; element
// declarations change nothing read, entity declarations are refused, and other attribute
// lists give defaults and types (SaxDefaults).

// Whether an attribute's name declares a namespace ("xmlns", or "xmlns:" and a name) or
// stands under a prefix (a name, a colon and a name; names of XML without a colon, those
// beginning with "xml" and beyond ASCII among them, as namespace processing takes them).
// `colon`: where the first is, npos for none.
bool Qualified_Name(std::string_view name, size_t colon) {
  if (name == "xmlns") return true;
  return colon != std::string_view::npos && Sax_Name(name.substr(0, colon)) && Sax_Name(name.substr(colon + 1));
}

// Whether an attribute's type, as the parser hands it over, is CDATA: most are, and this is
// asked of every attribute a type declares.
bool Cdata_Type(const XML_Char* type) {
  return type[0] == 'C' && type[1] == 'D' && type[2] == 'A' && type[3] == 'T' && type[4] == 'A' && type[5] == 0;
}

// Takes an attribute list's declaration into the prolog's defaults (see Declared_Lists);
// false where items are then not to be read from their bytes: more than places hold, a
// name of more than one colon or of no name before or after one (a fault of namespace
// processing). Neither parse needs them: the parser gives every tag its defaults. The
// parser hands over a default of a tokenized type as it reads it, trimmed.
bool Take_Attribute_List(SaxProlog& prolog, Declared_Lists& taken, const XML_Char* element, const XML_Char* attribute,
                         const XML_Char* type, const XML_Char* value) {
  SaxDefaults& defaults = prolog.defaults;
  const std::string_view name(attribute);
  const size_t colon = name.find(':');
  const bool qualified = Qualified_Name(name, colon);
  if (defaults.size() == kSaxMostDefaults || (!qualified && colon != std::string_view::npos)) return false;
  SaxTexts& texts = prolog.texts;
  std::string_view kept = taken.Element_Kept(element);
  if (kept.empty()) {
    kept = texts.Keep(element);
    taken.Remember_Element(element, kept);
  }
  defaults.push_back({kept, texts.Keep(name), value ? texts.Keep(value) : std::string_view(), value != nullptr,
                      !Cdata_Type(type), qualified});
  taken.Remember(element, attribute, defaults.back().element, defaults.back().attribute);
  // The first of each name binds.
  if (taken.Due(defaults)) taken.Keep_First(defaults);
  return true;
}

// The callbacks by which a parse of `State` takes such declarations into its prolog;
// `Ended`, where not null, is told the type's end as well.
template <class State, void (*Ended)(State&) = nullptr>
struct Declarations_Taken {
  static void XMLCALL Attribute_List(void* data, const XML_Char* element, const XML_Char* attribute, const XML_Char* type,
                                     const XML_Char* value, int) {
    State& s = *static_cast<State*>(data);
    if (s.prolog.unread || s.lists.Repeated(element, attribute)) return;
    if (!Take_Attribute_List(s.prolog, s.lists, element, attribute, type, value)) s.prolog.unread = true;
  }
  static int XMLCALL Not_Standalone(void* data) {
    static_cast<State*>(data)->prolog.skipsUndeclared = true;
    return XML_STATUS_OK;
  }
  // No list follows the type.
  static void XMLCALL Type_End(void* data) {
    State& s = *static_cast<State*>(data);
    s.lists.Keep_First(s.prolog.defaults);
    s.lists.Release();
    if constexpr (Ended != nullptr) Ended(s);
  }
  static void Set(XML_Parser parser) {
    XML_SetAttlistDeclHandler(parser, Attribute_List);
    XML_SetNotStandaloneHandler(parser, Not_Standalone);
    XML_SetEndDoctypeDeclHandler(parser, Type_End);
  }
};

// The encoding a declaration names, of those the parser knows itself; Other for one it is
// given by table (see Sax_Encoding_Table) or not at all.
SaxEncoding Declared_Encoding(const XML_Char* encoding) {
  if (!encoding || QByteArray(encoding).compare("utf-8", Qt::CaseInsensitive) == 0) return SaxEncoding::Utf8;
  if (QByteArray(encoding).compare("iso-8859-1", Qt::CaseInsensitive) == 0) return SaxEncoding::Latin1;
  if (QByteArray(encoding).compare("us-ascii", Qt::CaseInsensitive) == 0) return SaxEncoding::Ascii;
  return SaxEncoding::Other;
}

}  // namespace

namespace {

// The characters of a one-byte encoding as the platform's converter decodes it, byte by
// byte: false unless every byte below 0x80 is ASCII and each other decodes alone, as within
// a run of them, to one character of XML or to none (-1: a fault where it stands), most of
// them to one. Encodings of more bytes a character (UTF-8 under another name among them),
// or whose bytes mean what the bytes before make them, are not such tables.
bool Converter_Table(const char* name, int (&map)[256]) {
  if (!QStringDecoder(name).isValid()) return false;
  QString alone;
  QByteArray run;
  for (int b = 0; b < 256; ++b) {
    const char byte = char(b);
    // A decoder of its own: one keeps telling of an error once it has met one.
    QStringDecoder decoder(name, QStringDecoder::Flag::Stateless);
    const QString c = decoder(QByteArrayView(&byte, 1));
    if (c.size() != 1) return false;
    const char16_t u = c[0].unicode();
    const bool character = !decoder.hasError() && u != 0xFFFD && u != 0xFFFE && u != 0xFFFF && !QChar::isSurrogate(u);
    if (b < 0x80) {
      if (!character || u != b) return false;
      map[b] = b;
      continue;
    }
    if (u < 0x80) return false;
    map[b] = character ? int(u) : -1;
    if (!character) continue;
    alone += c;
    run += byte;
  }
  // The one-byte encodings leave a few bytes unassigned at most; UTF-8 read a byte at a
  // time gives none.
  constexpr qsizetype kFewestCharacters = 64;
  if (run.size() < kFewestCharacters) return false;
  QStringDecoder decoder(name, QStringDecoder::Flag::Stateless);
  const QString together = decoder(run);
  return !decoder.hasError() && together == alone;
}

}  // namespace

bool Sax_Name_Code(std::uint32_t c, bool first) {
  // Ranges in order; `start`: a name may begin with them (the letters).
  struct Range {
    char16_t from, to;
    bool start;
  };
  // The letters, digits, combining characters and extenders beyond ASCII of the first plane
  // that XML 1.0 (fourth edition) lists, which the parser takes in names.
  static constexpr Range kRanges[] = {
      {0x00B7, 0x00B7, false}, {0x00C0, 0x00D6, true}, {0x00D8, 0x00F6, true}, {0x00F8, 0x0131, true},
      {0x0134, 0x013E, true}, {0x0141, 0x0148, true}, {0x014A, 0x017E, true}, {0x0180, 0x01C3, true},
      {0x01CD, 0x01F0, true}, {0x01F4, 0x01F5, true}, {0x01FA, 0x0217, true}, {0x0250, 0x02A8, true},
      {0x02BB, 0x02C1, true}, {0x02D0, 0x02D1, false}, {0x0300, 0x0345, false}, {0x0360, 0x0361, false},
      {0x0386, 0x0386, true}, {0x0387, 0x0387, false}, {0x0388, 0x038A, true}, {0x038C, 0x038C, true},
      {0x038E, 0x03A1, true}, {0x03A3, 0x03CE, true}, {0x03D0, 0x03D6, true}, {0x03DA, 0x03DA, true},
      {0x03DC, 0x03DC, true}, {0x03DE, 0x03DE, true}, {0x03E0, 0x03E0, true}, {0x03E2, 0x03F3, true},
      {0x0401, 0x040C, true}, {0x040E, 0x044F, true}, {0x0451, 0x045C, true}, {0x045E, 0x0481, true},
      {0x0483, 0x0486, false}, {0x0490, 0x04C4, true}, {0x04C7, 0x04C8, true}, {0x04CB, 0x04CC, true},
      {0x04D0, 0x04EB, true}, {0x04EE, 0x04F5, true}, {0x04F8, 0x04F9, true}, {0x0531, 0x0556, true},
      {0x0559, 0x0559, true}, {0x0561, 0x0586, true}, {0x0591, 0x05A1, false}, {0x05A3, 0x05B9, false},
      {0x05BB, 0x05BD, false}, {0x05BF, 0x05BF, false}, {0x05C1, 0x05C2, false}, {0x05C4, 0x05C4, false},
      {0x05D0, 0x05EA, true}, {0x05F0, 0x05F2, true}, {0x0621, 0x063A, true}, {0x0640, 0x0640, false},
      {0x0641, 0x064A, true}, {0x064B, 0x0652, false}, {0x0660, 0x0669, false}, {0x0670, 0x0670, false},
      {0x0671, 0x06B7, true}, {0x06BA, 0x06BE, true}, {0x06C0, 0x06CE, true}, {0x06D0, 0x06D3, true},
      {0x06D5, 0x06D5, true}, {0x06D6, 0x06E4, false}, {0x06E5, 0x06E6, true}, {0x06E7, 0x06E8, false},
      {0x06EA, 0x06ED, false}, {0x06F0, 0x06F9, false}, {0x0901, 0x0903, false}, {0x0905, 0x0939, true},
      {0x093C, 0x093C, false}, {0x093D, 0x093D, true}, {0x093E, 0x094D, false}, {0x0951, 0x0954, false},
      {0x0958, 0x0961, true}, {0x0962, 0x0963, false}, {0x0966, 0x096F, false}, {0x0981, 0x0983, false},
      {0x0985, 0x098C, true}, {0x098F, 0x0990, true}, {0x0993, 0x09A8, true}, {0x09AA, 0x09B0, true},
      {0x09B2, 0x09B2, true}, {0x09B6, 0x09B9, true}, {0x09BC, 0x09BC, false}, {0x09BE, 0x09C4, false},
      {0x09C7, 0x09C8, false}, {0x09CB, 0x09CD, false}, {0x09D7, 0x09D7, false}, {0x09DC, 0x09DD, true},
      {0x09DF, 0x09E1, true}, {0x09E2, 0x09E3, false}, {0x09E6, 0x09EF, false}, {0x09F0, 0x09F1, true},
      {0x0A02, 0x0A02, false}, {0x0A05, 0x0A0A, true}, {0x0A0F, 0x0A10, true}, {0x0A13, 0x0A28, true},
      {0x0A2A, 0x0A30, true}, {0x0A32, 0x0A33, true}, {0x0A35, 0x0A36, true}, {0x0A38, 0x0A39, true},
      {0x0A3C, 0x0A3C, false}, {0x0A3E, 0x0A42, false}, {0x0A47, 0x0A48, false}, {0x0A4B, 0x0A4D, false},
      {0x0A59, 0x0A5C, true}, {0x0A5E, 0x0A5E, true}, {0x0A66, 0x0A71, false}, {0x0A72, 0x0A74, true},
      {0x0A81, 0x0A83, false}, {0x0A85, 0x0A8B, true}, {0x0A8D, 0x0A8D, true}, {0x0A8F, 0x0A91, true},
      {0x0A93, 0x0AA8, true}, {0x0AAA, 0x0AB0, true}, {0x0AB2, 0x0AB3, true}, {0x0AB5, 0x0AB9, true},
      {0x0ABC, 0x0ABC, false}, {0x0ABD, 0x0ABD, true}, {0x0ABE, 0x0AC5, false}, {0x0AC7, 0x0AC9, false},
      {0x0ACB, 0x0ACD, false}, {0x0AE0, 0x0AE0, true}, {0x0AE6, 0x0AEF, false}, {0x0B01, 0x0B03, false},
      {0x0B05, 0x0B0C, true}, {0x0B0F, 0x0B10, true}, {0x0B13, 0x0B28, true}, {0x0B2A, 0x0B30, true},
      {0x0B32, 0x0B33, true}, {0x0B36, 0x0B39, true}, {0x0B3C, 0x0B3C, false}, {0x0B3D, 0x0B3D, true},
      {0x0B3E, 0x0B43, false}, {0x0B47, 0x0B48, false}, {0x0B4B, 0x0B4D, false}, {0x0B56, 0x0B57, false},
      {0x0B5C, 0x0B5D, true}, {0x0B5F, 0x0B61, true}, {0x0B66, 0x0B6F, false}, {0x0B82, 0x0B83, false},
      {0x0B85, 0x0B8A, true}, {0x0B8E, 0x0B90, true}, {0x0B92, 0x0B95, true}, {0x0B99, 0x0B9A, true},
      {0x0B9C, 0x0B9C, true}, {0x0B9E, 0x0B9F, true}, {0x0BA3, 0x0BA4, true}, {0x0BA8, 0x0BAA, true},
      {0x0BAE, 0x0BB5, true}, {0x0BB7, 0x0BB9, true}, {0x0BBE, 0x0BC2, false}, {0x0BC6, 0x0BC8, false},
      {0x0BCA, 0x0BCD, false}, {0x0BD7, 0x0BD7, false}, {0x0BE7, 0x0BEF, false}, {0x0C01, 0x0C03, false},
      {0x0C05, 0x0C0C, true}, {0x0C0E, 0x0C10, true}, {0x0C12, 0x0C28, true}, {0x0C2A, 0x0C33, true},
      {0x0C35, 0x0C39, true}, {0x0C3E, 0x0C44, false}, {0x0C46, 0x0C48, false}, {0x0C4A, 0x0C4D, false},
      {0x0C55, 0x0C56, false}, {0x0C60, 0x0C61, true}, {0x0C66, 0x0C6F, false}, {0x0C82, 0x0C83, false},
      {0x0C85, 0x0C8C, true}, {0x0C8E, 0x0C90, true}, {0x0C92, 0x0CA8, true}, {0x0CAA, 0x0CB3, true},
      {0x0CB5, 0x0CB9, true}, {0x0CBE, 0x0CC4, false}, {0x0CC6, 0x0CC8, false}, {0x0CCA, 0x0CCD, false},
      {0x0CD5, 0x0CD6, false}, {0x0CDE, 0x0CDE, true}, {0x0CE0, 0x0CE1, true}, {0x0CE6, 0x0CEF, false},
      {0x0D02, 0x0D03, false}, {0x0D05, 0x0D0C, true}, {0x0D0E, 0x0D10, true}, {0x0D12, 0x0D28, true},
      {0x0D2A, 0x0D39, true}, {0x0D3E, 0x0D43, false}, {0x0D46, 0x0D48, false}, {0x0D4A, 0x0D4D, false},
      {0x0D57, 0x0D57, false}, {0x0D60, 0x0D61, true}, {0x0D66, 0x0D6F, false}, {0x0E01, 0x0E2E, true},
      {0x0E30, 0x0E30, true}, {0x0E31, 0x0E31, false}, {0x0E32, 0x0E33, true}, {0x0E34, 0x0E3A, false},
      {0x0E40, 0x0E45, true}, {0x0E46, 0x0E4E, false}, {0x0E50, 0x0E59, false}, {0x0E81, 0x0E82, true},
      {0x0E84, 0x0E84, true}, {0x0E87, 0x0E88, true}, {0x0E8A, 0x0E8A, true}, {0x0E8D, 0x0E8D, true},
      {0x0E94, 0x0E97, true}, {0x0E99, 0x0E9F, true}, {0x0EA1, 0x0EA3, true}, {0x0EA5, 0x0EA5, true},
      {0x0EA7, 0x0EA7, true}, {0x0EAA, 0x0EAB, true}, {0x0EAD, 0x0EAE, true}, {0x0EB0, 0x0EB0, true},
      {0x0EB1, 0x0EB1, false}, {0x0EB2, 0x0EB3, true}, {0x0EB4, 0x0EB9, false}, {0x0EBB, 0x0EBC, false},
      {0x0EBD, 0x0EBD, true}, {0x0EC0, 0x0EC4, true}, {0x0EC6, 0x0EC6, false}, {0x0EC8, 0x0ECD, false},
      {0x0ED0, 0x0ED9, false}, {0x0F18, 0x0F19, false}, {0x0F20, 0x0F29, false}, {0x0F35, 0x0F35, false},
      {0x0F37, 0x0F37, false}, {0x0F39, 0x0F39, false}, {0x0F3E, 0x0F3F, false}, {0x0F40, 0x0F47, true},
      {0x0F49, 0x0F69, true}, {0x0F71, 0x0F84, false}, {0x0F86, 0x0F8B, false}, {0x0F90, 0x0F95, false},
      {0x0F97, 0x0F97, false}, {0x0F99, 0x0FAD, false}, {0x0FB1, 0x0FB7, false}, {0x0FB9, 0x0FB9, false},
      {0x10A0, 0x10C5, true}, {0x10D0, 0x10F6, true}, {0x1100, 0x1100, true}, {0x1102, 0x1103, true},
      {0x1105, 0x1107, true}, {0x1109, 0x1109, true}, {0x110B, 0x110C, true}, {0x110E, 0x1112, true},
      {0x113C, 0x113C, true}, {0x113E, 0x113E, true}, {0x1140, 0x1140, true}, {0x114C, 0x114C, true},
      {0x114E, 0x114E, true}, {0x1150, 0x1150, true}, {0x1154, 0x1155, true}, {0x1159, 0x1159, true},
      {0x115F, 0x1161, true}, {0x1163, 0x1163, true}, {0x1165, 0x1165, true}, {0x1167, 0x1167, true},
      {0x1169, 0x1169, true}, {0x116D, 0x116E, true}, {0x1172, 0x1173, true}, {0x1175, 0x1175, true},
      {0x119E, 0x119E, true}, {0x11A8, 0x11A8, true}, {0x11AB, 0x11AB, true}, {0x11AE, 0x11AF, true},
      {0x11B7, 0x11B8, true}, {0x11BA, 0x11BA, true}, {0x11BC, 0x11C2, true}, {0x11EB, 0x11EB, true},
      {0x11F0, 0x11F0, true}, {0x11F9, 0x11F9, true}, {0x1E00, 0x1E9B, true}, {0x1EA0, 0x1EF9, true},
      {0x1F00, 0x1F15, true}, {0x1F18, 0x1F1D, true}, {0x1F20, 0x1F45, true}, {0x1F48, 0x1F4D, true},
      {0x1F50, 0x1F57, true}, {0x1F59, 0x1F59, true}, {0x1F5B, 0x1F5B, true}, {0x1F5D, 0x1F5D, true},
      {0x1F5F, 0x1F7D, true}, {0x1F80, 0x1FB4, true}, {0x1FB6, 0x1FBC, true}, {0x1FBE, 0x1FBE, true},
      {0x1FC2, 0x1FC4, true}, {0x1FC6, 0x1FCC, true}, {0x1FD0, 0x1FD3, true}, {0x1FD6, 0x1FDB, true},
      {0x1FE0, 0x1FEC, true}, {0x1FF2, 0x1FF4, true}, {0x1FF6, 0x1FFC, true}, {0x20D0, 0x20DC, false},
      {0x20E1, 0x20E1, false}, {0x2126, 0x2126, true}, {0x212A, 0x212B, true}, {0x212E, 0x212E, true},
      {0x2180, 0x2182, true}, {0x3005, 0x3005, false}, {0x3007, 0x3007, true}, {0x3021, 0x3029, true},
      {0x302A, 0x302F, false}, {0x3031, 0x3035, false}, {0x3041, 0x3094, true}, {0x3099, 0x309A, false},
      {0x309D, 0x309E, false}, {0x30A1, 0x30FA, true}, {0x30FC, 0x30FE, false}, {0x3105, 0x312C, true},
      {0x4E00, 0x9FA5, true}, {0xAC00, 0xD7A3, true},
  };
  const Range* const r =
      std::upper_bound(std::begin(kRanges), std::end(kRanges), c, [](std::uint32_t v, const Range& x) { return v < x.from; });
  if (r == std::begin(kRanges)) return false;
  const Range& in = *(r - 1);
  return c <= in.to && (in.start || !first);
}

size_t Sax_Name_Character(const char* p, const char* end, bool first) {
  std::uint32_t c = 0;
  const size_t length = Read_Utf8(p, end, c);
  return length > 0 && Sax_Name_Code(c, first) ? length : 0;
}

std::string_view SaxTexts::Keep_Apart(std::string_view text) {
  constexpr size_t kBlock = 64 * 1024;
  if (text.empty()) return {};
  if (text.size() > kBlock / 4) {
    // A long one in a block of its own, the one being filled kept for the short.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
    std::memcpy(blocks_.back().get(), text.data(), text.size());
    return {blocks_.back().get(), text.size()};
  }
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
  next_ = blocks_.back().get();
  left_ = kBlock;
  return Keep(text);
}

std::uint32_t Sax_Keyed_Hash(std::string_view bytes) {
  return Folded(qHash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QHashSeed::globalSeed()));
}

bool Sax_Names_Apart(std::vector<std::pair<std::string_view, std::string_view>>& names) {
  constexpr size_t kLookedOver = 8;
  if (names.size() <= kLookedOver) {
    for (size_t i = 1; i < names.size(); ++i)
      if (std::find(names.begin(), names.begin() + std::ptrdiff_t(i), names[i]) != names.begin() + std::ptrdiff_t(i)) return false;
    return true;
  }
  // By hash, as the parser tells them apart: each looked for from the slot of its hash
  // (FNV-1a of its namespace, a byte UTF-8 never holds and its local name) to the first free
  // one, the table half full at most. Names a stranger wrote to fall on a few slots make a
  // look run long: they are then told apart by sorting, in n log n time however they were
  // written.
  thread_local std::vector<std::uint32_t> places;
  const size_t mask = std::bit_ceil(2 * names.size()) - 1;
  places.assign(mask + 1, 0);
  bool crowded = false;
  for (size_t i = 0; i < names.size() && !crowded; ++i) {
    const std::uint32_t h = Sax_Pair_Hash(names[i].first, names[i].second);
    for (size_t at = h & mask, look = 0;; at = (at + 1) & mask) {
      if (places[at] == 0) {
        places[at] = std::uint32_t(i + 1);
        break;
      }
      if (names[places[at] - 1] == names[i]) return false;
      if (++look == kSaxLongestLook) {
        crowded = true;
        break;
      }
    }
  }
  if (!crowded) return true;
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) == names.end();
}

bool Sax_Name(std::string_view name) {
  const char* const begin = name.data();
  const char* const end = begin + name.size();
  for (const char* p = begin; p < end;) {
    if (static_cast<unsigned char>(*p) < 0x80) {
      if (!Sax_Name_Byte(*p, p == begin)) return false;
      ++p;
      continue;
    }
    const size_t length = Sax_Name_Character(p, end, p == begin);
    if (length == 0) return false;
    p += length;
  }
  return !name.empty();
}

bool Sax_Encoding_Table(const char* name, int (&map)[256]) {
  if (!name) return false;
  // Windows-1252 documents, common among older exchange files, by the program's own table.
  if (QByteArray(name).compare("windows-1252", Qt::CaseInsensitive) == 0 ||
      QByteArray(name).compare("cp1252", Qt::CaseInsensitive) == 0) {
    for (int b = 0; b < 256; ++b) map[b] = ansi::toUnicode(std::uint8_t(b)).unicode();
    return true;
  }
  // Made once a name: a file is read by several parsers, and parts by several threads.
  struct Known {
    QByteArray name;
    bool table;
    int map[256];
  };
  static std::mutex mutex;
  static std::vector<Known> known;
  const QByteArray key = QByteArray(name).toLower();
  std::lock_guard<std::mutex> lock(mutex);
  auto it = std::find_if(known.begin(), known.end(), [&](const Known& k) { return k.name == key; });
  if (it == known.end()) {
    // A few names: documents declare what their writers name.
    constexpr size_t kMostNames = 32;
    if (known.size() == kMostNames) known.erase(known.begin());
    Known k{key, false, {}};
    k.table = Converter_Table(name, k.map);
    known.push_back(k);
    it = known.end() - 1;
  }
  if (it->table) std::copy(std::begin(it->map), std::end(it->map), map);
  return it->table;
}

namespace {

// The encoding a declaration names (null: none), with its table where it is one.
void Take_Encoding(SaxProlog& prolog, const XML_Char* name) {
  prolog.encoding = Declared_Encoding(name);
  if (prolog.encoding == SaxEncoding::Other && Sax_Encoding_Table(name, prolog.table)) prolog.encoding = SaxEncoding::Table;
}

// A parse given its input in UTF-8 reads a document in UTF-16 (see Utf16_As_Utf8): one that
// declares another name than "UTF-16" is left to the parse in its own encoding, which tells
// whether that name may stand there.
bool Declares_Other_Than_Utf16(const XML_Char* encoding) {
  return encoding && qstricmp(encoding, "utf-16") != 0;
}

void XMLCALL On_Xml_Declaration(void* data, const XML_Char*, const XML_Char* encoding, int) {
  auto& s = *static_cast<ParseState*>(data);
  if (!s.encodingGiven) {
    Take_Encoding(s.prolog, encoding);
    return;
  }
  if (Declares_Other_Than_Utf16(encoding)) Need_Namespaces(s);
}

// A default namespace changes nothing the handler is given (see Take_Declarations).
void XMLCALL On_Namespace_Declaration(void* data, const XML_Char* prefix, const XML_Char* uri) {
  if (!prefix) return;
  std::string& names = static_cast<ParseState*>(data)->pendingDeclarations;
  names.append(prefix).append(1, '\0').append(uri ? uri : "").append(1, '\0');
}

void XMLCALL On_Entity_Declaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                   const XML_Char*, const XML_Char*, const XML_Char*,
                                   const XML_Char*) {
  Refuse(*static_cast<ParseState*>(data), QStringLiteral("Entity declarations are not accepted"));
}

int XMLCALL On_Unknown_Encoding(void*, const XML_Char* name, XML_Encoding* info) {
  if (!Sax_Encoding_Table(name, info->map)) return XML_STATUS_ERROR;
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

SaxResult Locate(const QString& path, std::int64_t stopAt, const QString& why);

// A handler given the events of a parse but for its first `tags` tags, start or end, and
// then `text` bytes of text (and any text before those tags are passed): what another parse,
// or the open elements given before a part, handed over already.
class Handed_After : public SaxContentHandler {
 public:
  Handed_After(SaxContentHandler& to, std::int64_t tags, std::int64_t text) : to_(to), tags_(tags), text_(text) {}
  void endDocument() override { to_.endDocument(); }
  bool startElement(std::string_view name, const char* const* atts) override {
    if (tags_ > 0) return --tags_, true;
    return Passed(to_.startElement(name, atts));
  }
  bool endElement(std::string_view name) override {
    if (tags_ > 0) return --tags_, true;
    return Passed(to_.endElement(name));
  }
  void characters(std::string_view text) override {
    if (tags_ > 0) return;
    if (text_ > 0) {
      const std::int64_t skipped = std::min<std::int64_t>(text_, std::int64_t(text.size()));
      text_ -= skipped;
      text.remove_prefix(size_t(skipped));
      if (text.empty()) return;
    }
    to_.characters(text);
  }

 private:
  bool Passed(bool taken) {
    if (!taken) failure_ = to_.failure();
    return taken;
  }
  SaxContentHandler& to_;
  std::int64_t tags_, text_;
};

class Parser {
 public:
  // `plain`: without namespace processing, as far as the document allows (see One_Run), the
  // events given to `work` first when there is one.
  // `encoding`: the name of the document's encoding, for a parse that begins inside it.
  explicit Parser(SaxContentHandler& handler, bool plain = false, SaxPartWork* work = nullptr,
                  const char* encoding = nullptr) {
    state_.handler = &handler;
    state_.plain = plain;
    state_.work = plain ? work : nullptr;
    if (state_.work) state_.work->Begin_Part();
    state_.parser = plain ? XML_ParserCreate(encoding) : XML_ParserCreateNS(encoding, kNamespaceSeparator);
    // An encoding given at the start is the document's, whatever it declares.
    if (encoding) {
      Take_Encoding(state_.prolog, encoding);
      state_.encodingGiven = true;
      state_.wide = Utf16_Named(encoding);
    }
    XML_SetUserData(state_.parser, &state_);
    if (plain) {
      Colon_Stop<ParseState, Need_Namespaces>::Set(state_.parser);
      Declarations_Taken<ParseState>::Set(state_.parser);
      XML_SetXmlDeclHandler(state_.parser, On_Xml_Declaration);
    }
    XML_SetElementHandler(state_.parser, On_Start, On_End);
    XML_SetCharacterDataHandler(state_.parser, On_Characters);
    XML_SetEntityDeclHandler(state_.parser, On_Entity_Declaration);
    XML_SetUnknownEncodingHandler(state_.parser, On_Unknown_Encoding, nullptr);
    XML_SetParamEntityParsing(state_.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~Parser() { XML_ParserFree(state_.parser); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  void Begin() { state_.handler->startDocument(); }
  // Feeds one piece; false once the parse has failed.
  bool Feed(const char* data, int length, bool last) {
    fed_ += length;
    if (XML_Parse(state_.parser, data, length, last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK) return true;
    Fail();
    return false;
  }
  // Room for the next piece in the parser's own buffer, so that the bytes are not copied
  // again; null (the parse failed) when there is none.
  char* Buffer(int length) {
    if (void* room = XML_GetBuffer(state_.parser, length)) return static_cast<char*>(room);
    Fail(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(state_.parser))));
    return nullptr;
  }
  // Parses the piece put into Buffer; false once the parse has failed.
  bool Parse_Buffer(int length, bool last) {
    if (XML_ParseBuffer(state_.parser, length, last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK) return true;
    Fail();
    return false;
  }
  SaxResult Finish() {
    if (state_.work) Hand_Over_Taken(state_);
    if (result_.ok) state_.handler->endDocument();
    return result_;
  }
  void Fail(const QString& message) {
    result_.ok = false;
    result_.message = message;
  }
  void Set_Quiet(bool quiet) { state_.quiet = quiet; }
  // A plain parse whose work may read items ahead (see Feed_Reading_Ahead).
  bool Reads_Ahead() const { return state_.work != nullptr; }
  // Whether it was given its input in UTF-8 whatever the document declares.
  bool Given_Utf8() const { return state_.encodingGiven && state_.prolog.encoding == SaxEncoding::Utf8; }
  // Leaves the document to the parse with namespace processing, as Need_Namespaces does.
  void Leave_To_Namespaces() { state_.needsNamespaces = true; }
  // Whether the input fed so far ends with an item's end tag and `raw` bytes of blanks after
  // it, handed over as `text` characters (line ends made one): the parser then stands
  // between two items.
  bool Between_Items(std::int64_t raw, std::int64_t text) const {
    const ParseState& s = state_;
    return result_.ok && !s.refused && !s.needsNamespaces && s.afterItem && s.itemEndedAt >= 0 &&
           s.itemEndedAt + raw == fed_ && std::int64_t(s.textAfter.size()) == text;
  }
  // Where it stands between two items: the items the work reads ahead from `bytes`, taken as
  // the parser's own; the bytes they span, which the parser is not fed.
  size_t Take_Ahead(std::string_view bytes) {
    ParseState& s = state_;
    // The text before them, as before any item that begins.
    if (!s.textAfter.empty()) {
      if (s.taken == 0 || !s.work->Between_Items(s.textAfter)) s.handler->characters(s.textAfter);
      s.textAfter.clear();
    }
    const SaxPartWork::Ahead ahead = s.work->Items_Ahead(bytes, Plain_Scope(s.root), s.prolog);
    if (ahead.items == 0) return 0;
    s.events += ahead.events;
    s.textGiven = 0;
    s.afterItem = true;
    s.itemEndedAt = fed_;
    s.taken += ahead.items;
    if (s.taken >= kTakenRun) {
      s.work->Hand_Over(s.taken);
      s.taken = 0;
    }
    skipped_ += std::int64_t(ahead.bytes);
    return ahead.bytes;
  }
  // The parser's lines and columns leave out what the work read ahead: a refusal after it
  // is placed by a plain parse of the file up to it. (A fault the parser finds makes the
  // document be read again without the work.)
  void Relocate(const QString& path) {
    if (skipped_ == 0 || !state_.refused) return;
    const SaxResult r = Locate(path, state_.events, state_.refusal);
    result_.line = r.line;
    result_.column = r.column;
  }
  // A plain parse that stopped where namespace processing is needed, or at a fault that
  // parse might tell otherwise.
  bool Needs_Namespaces() const {
    return state_.plain && (state_.needsNamespaces || (!result_.ok && result_.damaged && !state_.refused));
  }
  // What this parse handed over, for the parse after it not to hand it again: the items its
  // work took, and the text after them, are handed over first.
  void Pass_On(Parser& next) {
    if (state_.work) Hand_Over_Taken(state_);
    next.state_.skipTags = state_.events;
    next.state_.skipText = state_.textGiven;
  }
  // Keeps the open elements up to `depth` as written (see ParseState::tracked).
  void Track(size_t depth) {
    state_.tracked = depth;
    XML_SetStartNamespaceDeclHandler(state_.parser, On_Namespace_Declaration);
  }
  // The open elements tracked now are those given to every part: what they declare is kept,
  // for Between_Parts.
  void Keep_Given() {
    given_.clear();
    for (const ParseState::Written& w : state_.written) given_.push_back(w.declared);
  }
  // True when the input read so far ends just after a tag, with these elements open as
  // written, each but the first declaring the prefixes the one given there declares: a part
  // cut there parses as it would in one run.
  bool Between_Parts(std::int64_t inputRead, const std::vector<std::string>& names) const {
    if (!result_.ok || state_.refused || state_.lastTagEnd != inputRead) return false;
    if (state_.open.size() != names.size() || state_.written.size() != names.size() || given_.size() != names.size())
      return false;
    for (size_t i = 0; i < names.size(); ++i)
      if (state_.written[i].name.empty() || state_.written[i].name != names[i] ||
          (i > 0 && state_.written[i].declared != given_[i]))
        return false;
    return true;
  }
  std::int64_t Events() const { return state_.events; }
  // What a parse passed on to (see Pass_On) has still to pass over: tags, then bytes of text.
  std::pair<std::int64_t, std::int64_t> Left_To_Skip() const { return {state_.skipTags, state_.skipText}; }
  bool Refused() const { return state_.refused; }
  const SaxResult& Result() const { return result_; }

 private:
  void Fail() {
    result_.ok = false;
    result_.damaged = true;
    result_.line = long(Line_Number(state_.parser));
    result_.column = long(Column_Number(state_.parser)) + 1;
    if (state_.refused)
      result_.message = state_.refusal;
    else
      result_.message = QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(state_.parser)));
  }

  ParseState state_;
  SaxResult result_;
  std::int64_t fed_ = 0;      // bytes the parser was fed
  std::int64_t skipped_ = 0;  // bytes the work read ahead, not fed
  std::vector<std::string> given_;  // see Keep_Given
};


// Feeds a file from `from` into a parser, piece by piece into the parser's own buffer:
// `length` bytes, or (length < 0) to its end, the last piece. False once the parse or the
// read has failed.
bool Feed_File(Parser& parser, QFile& file, qint64 from, qint64 length = -1) {
  if (from >= 0 && !file.seek(from)) {
    parser.Fail(file.errorString());
    return false;
  }
  constexpr int kPiece = 1 << 18;
  for (;;) {
    const int want = length < 0 ? kPiece : int(std::min<qint64>(kPiece, length));
    if (want == 0) return true;
    char* room = parser.Buffer(want);
    if (!room) return false;
    const qint64 n = file.read(room, want);
    if (n < 0) {
      parser.Fail(file.errorString());
      return false;
    }
    if (length >= 0) {
      if (n == 0) {
        parser.Fail(QStringLiteral("The file changed while it was read"));
        return false;
      }
      length -= n;
    }
    if (!parser.Parse_Buffer(int(n), length < 0 && n == 0)) return false;
    if (length < 0 && n == 0) return true;
  }
}

// The local name of the item whose closing tag is `cutAfter` ("</trkpt>": "trkpt"); empty
// when it is not a closing tag.
std::string_view Item_Name(std::string_view cutAfter) {
  const bool closing = cutAfter.size() >= 4 && cutAfter.starts_with("</") && cutAfter.ends_with('>');
  return closing ? cutAfter.substr(2, cutAfter.size() - 3) : std::string_view();
}

inline bool Blank_Byte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A tag of the item's name `name` written at a hit of the name at `at` in `bytes`, under any
// prefix: where its "<" is (npos: the hit is no such tag's name) and whether it is an end tag.
// What the bytes hold there is for the parser to tell: a cut or a reading ahead placed by it
// is checked against the parse.
struct Item_Tag {
  size_t open = std::string_view::npos;
  bool end = false;
};
// The longest prefix an item's tag is looked for under: a plain name of a few bytes.
constexpr size_t kLongestItemPrefix = 64;

Item_Tag Item_Tag_At(std::string_view bytes, size_t at, size_t nameSize) {
  Item_Tag tag;
  const size_t after = at + nameSize;
  if (after >= bytes.size()) return tag;
  const char next = bytes[after];
  if (!Blank_Byte(next) && next != '>' && next != '/') return tag;
  size_t i = at;
  if (i > 0 && bytes[i - 1] == ':') {
    // A prefix: a plain name of a few bytes.
    size_t p = i - 1;
    while (p > 0 && i - p < kLongestItemPrefix && Sax_Name_Byte(bytes[p - 1], false)) --p;
    if (!Plain_Name(bytes.substr(p, i - 1 - p))) return tag;
    i = p;
  }
  if (i >= 1 && bytes[i - 1] == '<') {
    tag.open = i - 1;
  } else if (i >= 2 && bytes[i - 1] == '/' && bytes[i - 2] == '<') {
    tag.open = i - 2;
    tag.end = true;
  }
  return tag;
}

// The first tag of the item's name `name` in `bytes` (see Item_Tag_At) whose "<" stands at
// `lt` or after and its name at `from` or after, and where its name stands (npos: none).
// Looked for by the "<" that begins each tag, not by the name's first byte: a type may be
// most of a file and hold that byte every few bytes, and few "<".
struct Item_Hit {
  Item_Tag tag;
  size_t at = std::string_view::npos;
};
Item_Hit Next_Item_Tag(std::string_view bytes, size_t lt, size_t from, std::string_view name) {
  if (name.empty()) return {};
  // Most "<" begin a tag of another name, or a declaration: told by their first byte.
  auto tag_of = [&](size_t open, size_t hit) {
    if (hit < from || hit >= bytes.size() || bytes[hit] != name.front() || bytes.substr(hit, name.size()) != name)
      return Item_Tag();
    const Item_Tag tag = Item_Tag_At(bytes, hit, name.size());
    return tag.open == open ? tag : Item_Tag();
  };
  for (; (lt = bytes.find('<', lt)) != std::string_view::npos; ++lt) {
    size_t at = lt + 1;
    if (at < bytes.size() && bytes[at] == '/') ++at;
    if (const Item_Tag tag = tag_of(lt, at); tag.open != std::string_view::npos) return {tag, at};
    // Under a prefix: a plain name of a few bytes, then a colon.
    size_t colon = at;
    while (colon < bytes.size() && colon - at < kLongestItemPrefix && Sax_Name_Byte(bytes[colon], colon == at)) ++colon;
    if (colon == at || colon >= bytes.size() || bytes[colon] != ':') continue;
    if (const Item_Tag tag = tag_of(lt, colon + 1); tag.open != std::string_view::npos) return {tag, colon + 1};
  }
  return {};
}
// The first tag of the item's name whose name stands at `from` or after, wherever its "<".
Item_Hit Item_Tag_From(std::string_view bytes, size_t from, std::string_view name) {
  // A tag's name stands at most this far after its "<": "</", a prefix and its colon.
  constexpr size_t kFarthest = 2 + kLongestItemPrefix;
  return Next_Item_Tag(bytes, from > kFarthest ? from - kFarthest : 0, from, name);
}

// Where the first item ending in `bytes` from `from` ends: after an end tag of the item's
// name, or after a start tag of it that closes itself; npos when none ends within them.
size_t Item_End(std::string_view bytes, size_t from, std::string_view name) {
  for (Item_Hit h = Next_Item_Tag(bytes, from, 0, name); h.at != std::string_view::npos;
       h = Next_Item_Tag(bytes, h.at + name.size(), 0, name)) {
    const size_t close = bytes.find('>', h.at + name.size());
    if (close == std::string_view::npos) return close;
    if (h.tag.end || bytes[close - 1] == '/') return close + 1;
  }
  return std::string_view::npos;
}

// Text in UTF-8 as UTF-16, little-endian or big, without a byte order mark.
std::string As_Utf16(std::string_view utf8, bool big) {
  QStringEncoder encoder(big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
  const QByteArray out = encoder(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
  return out.toStdString();
}

// A document in UTF-16, from after its byte order mark, read as UTF-8: a plain parse is
// given it so, and its work reads the items from those bytes as from any other document's
// (see Sax_Parse_File). A unit that makes no character (a surrogate without its other half,
// an odd byte at the end) ends what it gives, and Bad() says so: the parse is then left to
// one in the document's own encoding, which tells the fault as it would.
class Utf16_As_Utf8 {
 public:
  // At most `limit` bytes of the file from where it stands (< 0: to its end).
  Utf16_As_Utf8(QFile& file, bool bigEndian, qint64 limit = -1) : file_(file), big_(bigEndian), left_(limit) {}

  // Up to `room` bytes (at least four); 0 at the end, -1 where the file could not be read.
  qint64 read(char* out, qint64 room) {
    char* o = out;
    char* const last = out + room - 4;  // room for one more character of four bytes
    // Units of ASCII, nearly all of a GPX file, four at a time.
    constexpr unsigned char kLittle[8] = {0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF},
                            kBig[8] = {0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80};
    std::uint64_t beyond;  // the bits no unit of ASCII sets, as the bytes stand
    std::memcpy(&beyond, big_ ? kBig : kLittle, 8);
    const size_t low = big_ ? 1 : 0;
    while (o <= last && !bad_) {
      if (end_ - at_ < 8 && !eof_ && !Refill()) return -1;
      for (; o + 4 <= last && end_ - at_ >= 8; o += 4, at_ += 8) {
        std::uint64_t w;
        std::memcpy(&w, raw_.data() + at_, 8);
        if (w & beyond) break;
        for (size_t k = 0; k < 4; ++k) o[k] = raw_[at_ + 2 * k + low];
      }
      const size_t left = end_ - at_;
      if (left < 2) {
        bad_ = left == 1;
        break;
      }
      std::uint32_t u = Unit(at_);
      size_t used = 2;
      if (u >= 0xD800 && u <= 0xDFFF) {
        const std::uint32_t low = left >= 4 ? Unit(at_ + 2) : 0;
        if (u >= 0xDC00 || low < 0xDC00 || low > 0xDFFF) {
          bad_ = true;
          break;
        }
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        used = 4;
      }
      at_ += used;
      o += Put_Utf8(o, u);
    }
    return o - out;
  }
  QString errorString() const { return file_.errorString(); }
  bool Bad() const { return bad_; }
  // Whether the file ended before the bytes it was to give.
  bool Short() const { return left_ > 0; }

 private:
  std::uint32_t Unit(size_t i) const {
    const auto a = static_cast<unsigned char>(raw_[i]), b = static_cast<unsigned char>(raw_[i + 1]);
    return big_ ? std::uint32_t(a) << 8 | b : std::uint32_t(b) << 8 | a;
  }
  // The bytes not yet read to the front, and more after them; false on a read error.
  bool Refill() {
    if (raw_.empty()) raw_.resize(1 << 16);
    std::memmove(raw_.data(), raw_.data() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
    while (!eof_ && end_ < raw_.size()) {
      const qint64 want = left_ < 0 ? qint64(raw_.size() - end_) : std::min(left_, qint64(raw_.size() - end_));
      const qint64 n = want > 0 ? file_.read(raw_.data() + end_, want) : 0;
      if (n < 0) return false;
      eof_ = n == 0;
      end_ += size_t(n);
      if (left_ > 0) left_ -= n;
    }
    return true;
  }

  QFile& file_;
  const bool big_;
  qint64 left_;
  std::vector<char> raw_;
  size_t at_ = 0, end_ = 0;
  bool eof_ = false, bad_ = false;
};

// Whether an item's start tag (see Item_Tag_At) begins in `bytes` after the one at `at`.
bool Item_Start_After(std::string_view bytes, size_t at, std::string_view name) {
  for (Item_Hit h = Next_Item_Tag(bytes, at + 1, 0, name); h.at != std::string_view::npos;
       h = Next_Item_Tag(bytes, h.at + name.size(), 0, name))
    if (!h.tag.end) return true;
  return false;
}

// Whether the tag at `at` in `piece` closes itself, as far as its first ">" tells (one in a
// value may stand before a "/>").
bool Closes_Itself(std::string_view piece, size_t at) {
  const size_t close = piece.find('>', at);
  return close != std::string_view::npos && piece[close - 1] == '/';
}

// Feeds a file from where it stands (`length` bytes, or to its end; `last` ends the input)
// into a plain parse whose work reads items ahead (see SaxPartWork::Items_Ahead), through
// `buffer`: up to each place where an item's start tag (the name of `cutAfter`, the item's
// closing tag, under any prefix) follows the end of a tag and blanks or line ends, where the
// work reads what it can ahead when the parser stands between two items, and on from after
// what it read. Where nothing is read ahead, the next try comes only further on, from
// `retryBytes` and further each time, so that a file whose items the work cannot take is
// fed to the parser in long pieces. The last item a piece begins, where the work takes
// nothing of it, is kept for the next (up to a piece's length), as the piece may end within
// it: a file of long items is not left to the parser at every piece's end.
// False once the parse or the read has failed. `buffer` (made where too small) may serve
// again. `file` is a QFile, or any source that reads and tells its errors as one does.
// `settings`: how far on the work is asked again, and the pieces' length (see SaxParts).
struct Piece_Buffer {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  explicit operator bool() const { return size > 0; }
};
template <class P, class Source>
bool Feed_Reading_Ahead(P& parser, Source& file, qint64 length, bool last, std::string_view cutAfter,
                        Piece_Buffer& buffer, const SaxParts& settings) {
  // Nothing is read ahead without the item's name.
  const std::string_view name = Item_Name(cutAfter);
  const size_t retryBytes = settings.retryBytes;
  // A piece holds an item's start tag at least.
  constexpr size_t kFewestPieceBytes = 64;
  const qint64 pieceBytes = qint64(std::max(settings.pieceBytes, kFewestPieceBytes));
  // Not zeroed: the reads fill it. Room for a kept item before a piece.
  if (buffer.size < size_t(2 * pieceBytes)) {
    buffer.bytes = std::make_unique_for_overwrite<char[]>(size_t(2 * pieceBytes));
    buffer.size = size_t(2 * pieceBytes);
  }
  size_t skip = 0, skipTo = 0;  // after the work took nothing: how far on it is asked again
  // The bytes kept at the buffer's start from the tag's end before the kept item, and of
  // them those fed already (to its start). The parser stood between two items there, and
  // has been fed nothing since: it still does, though it may have handed over the text
  // before the item.
  size_t kept = 0, keptFed = 0;
  for (;;) {
    qint64 n = 0;
    if (length != 0) {
      n = file.read(buffer.bytes.get() + kept, length < 0 ? pieceBytes : std::min(pieceBytes, length));
      if (n < 0) {
        parser.Fail(file.errorString());
        return false;
      }
      if (n == 0 && length > 0) {
        parser.Fail(QStringLiteral("The file changed while it was read"));
        return false;
      }
      if (length > 0) length -= n;
    }
    if (n == 0 && kept == 0) break;
    // Whether more may follow: the last piece keeps nothing.
    const bool more = n > 0 && length != 0;
    const std::string_view piece(buffer.bytes.get(), kept + size_t(n));
    size_t fed = keptFed, from = kept > 0 ? keptFed : std::min(skipTo, piece.size());
    const size_t keptAt = kept > 0 ? keptFed : std::string_view::npos;
    if (kept == 0) skipTo -= from;
    kept = keptFed = 0;
    for (Item_Hit h; !name.empty() && (h = Item_Tag_From(piece, from, name)).at != std::string_view::npos;) {
      from = h.at + name.size();
      const size_t at = h.tag.open;
      if (h.tag.end || at < fed) continue;
      // The blanks before it, after a tag's end, and what the parser makes of them: a CR LF
      // is one line end.
      size_t b = at;
      while (b > 0 && Blank_Byte(piece[b - 1])) --b;
      if (b == 0 || piece[b - 1] != '>') continue;
      std::int64_t text = 0;
      for (size_t k = b; k < at; ++k) text += piece[k] == '\r' && k + 1 < at && piece[k + 1] == '\n' ? 0 : 1;
      if (!parser.Feed(piece.data() + fed, int(at - fed), false)) return false;
      fed = at;
      const bool between = at == keptAt || parser.Between_Items(std::int64_t(at - b), text);
      // An item whose end the piece does not hold (no later tag of its name, its start tag
      // not closing itself) is not read to the piece's end, which a large one would mostly be
      // twice: it is kept for the next piece unread, or left to the parser.
      const bool cut =
          between && more && Item_Tag_From(piece, from, name).at == std::string_view::npos && !Closes_Itself(piece, at);
      const size_t taken = between && !cut ? parser.Take_Ahead(piece.substr(at)) : 0;
      if (taken == 0) {
        // The piece's last item kept, from the tag's end before it, where it fits (once: a
        // source that reads a few bytes at a time would have it read again and again).
        if (between && more && at != keptAt && piece.size() - (b - 1) <= size_t(pieceBytes) &&
            !Item_Start_After(piece, at, name)) {
          kept = piece.size() - (b - 1);
          keptFed = at - (b - 1);
          std::memmove(buffer.bytes.get(), piece.data() + (b - 1), kept);
          break;
        }
        skip = std::min(std::max(2 * skip, retryBytes), size_t(pieceBytes));
        from = std::max(from, at + skip);
        if (from > piece.size()) {
          skipTo = from - piece.size();
          break;
        }
        continue;
      }
      skip = 0;
      fed += taken;
      from = fed;
    }
    if (kept > 0) continue;
    if (!parser.Feed(piece.data() + fed, int(piece.size() - fed), false)) return false;
    if (n == 0) break;
  }
  return !last || parser.Feed(nullptr, 0, true);
}

// ---- Reading a large document in parts side by side ----
//
// The document is cut after chosen closing tags. The head (up to the first cut) is parsed
// as it is; every later part is parsed by a parser of its own that is first given the
// start tags open at the first cut, as written in the head, and after the part their
// closing tags: a part parses only when the elements open at its end are those same
// elements, so a cut inside a comment, a section or a value, or between parts whose open
// elements differ, makes the part fail. Each part records its events on a tape, less the
// items the handler's part work (if any) takes whole on the same thread, which leave one
// record per run of items; the tapes are handed to the handler in document order on the
// calling thread, each run of items by the work that took it. When a part
// fails, everything before it has been handed over and the document is parsed in one run
// from that cut, as a resumed parse, up to the next cut that ends a tag with the elements
// of the first cut open as written there (no namespace declared on them): the parts take
// over from there, so one comment or one track with a namespace of its own does not
// leave the rest of a large file to one core. A position in a fault is found by a plain
// parse of the file up to it, so messages, lines and columns are those of reading in one
// run.

// Tape records: 'S' u32 length, local name, u32 count, count × (u32 name length, u32 value
// length, name NUL value NUL), the lengths so that the hand-over need not measure them;
// 'E' u32 length, local name; 'C' u32 length, text (runs merged); 'T' u32 8, u32 items,
// u32 events: items the part's work took, and the start and end tags they stand for (runs
// merged).
struct Tape {
  std::string bytes;
  size_t begin = 0, end = 0;  // the part's own events, after the open elements given first
  size_t lastText = std::string::npos;  // where the last record's length is, when it is text
  size_t takenEnd = std::string::npos;  // where the last 'T' record ends

  void Put_Length(size_t n) {
    const std::uint32_t v = std::uint32_t(n);
    bytes.append(reinterpret_cast<const char*>(&v), 4);
  }
  void Start(std::string_view local, const char* const* atts) {
    bytes.push_back('S');
    Put_Length(local.size());
    bytes.append(local);
    const size_t countAt = bytes.size();
    Put_Length(0);
    std::uint32_t count = 0;
    for (; atts[2 * count]; ++count) {
      const size_t name = std::strlen(atts[2 * count]), value = std::strlen(atts[2 * count + 1]);
      Put_Length(name);
      Put_Length(value);
      bytes.append(atts[2 * count], name + 1);
      bytes.append(atts[2 * count + 1], value + 1);
    }
    std::memcpy(bytes.data() + countAt, &count, 4);
    lastText = std::string::npos;
  }
  void End(std::string_view local) {
    bytes.push_back('E');
    Put_Length(local.size());
    bytes.append(local);
    lastText = std::string::npos;
  }
  void Text(const char* text, int length) {
    if (lastText != std::string::npos) {
      std::uint32_t n;
      std::memcpy(&n, bytes.data() + lastText, 4);
      n += std::uint32_t(length);
      std::memcpy(bytes.data() + lastText, &n, 4);
    } else {
      bytes.push_back('C');
      lastText = bytes.size();
      Put_Length(size_t(length));
    }
    bytes.append(text, size_t(length));
  }
  // More items the work took (one, or `items`, and the tags they hold): a 'T' record, one
  // with the 'T' before when nothing lies between or only text the work takes too.
  void Take(std::uint32_t events, SaxPartWork& work, std::uint32_t items = 1);
};

std::uint32_t Read_Length(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Tape::Take(std::uint32_t events, SaxPartWork& work, std::uint32_t items) {
  size_t mark = bytes.size();
  if (takenEnd != std::string::npos && takenEnd < mark && bytes[takenEnd] == 'C' &&
      takenEnd + 5 + Read_Length(bytes.data() + takenEnd + 1) == mark &&
      work.Between_Items(std::string_view(bytes.data() + takenEnd + 5, mark - takenEnd - 5)))
    mark = takenEnd;
  bytes.resize(mark);
  lastText = std::string::npos;
  if (takenEnd == mark) {
    const std::uint32_t counts[2] = {Read_Length(bytes.data() + mark - 8) + items, Read_Length(bytes.data() + mark - 4) + events};
    std::memcpy(bytes.data() + mark - 8, counts, 8);
    return;
  }
  bytes.push_back('T');
  const std::uint32_t record[3] = {8, items, events};
  bytes.append(reinterpret_cast<const char*>(record), 12);
  takenEnd = bytes.size();
}

// One record of a tape, read from `at`; `at` moves past it.
struct Record {
  char kind;
  std::string_view name;  // or the text
};
Record Next_Record(const std::string& bytes, size_t& at, std::vector<const char*>* atts) {
  const char* p = bytes.data() + at;
  Record r{p[0], std::string_view(p + 5, Read_Length(p + 1))};
  p += 5 + r.name.size();
  if (r.kind == 'S') {
    const std::uint32_t count = Read_Length(p);
    p += 4;
    if (atts) atts->clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t name = Read_Length(p), value = Read_Length(p + 4);
      p += 8;
      if (atts) atts->push_back(p);
      p += name + 1;
      if (atts) atts->push_back(p);
      p += value + 1;
    }
    if (atts) atts->push_back(nullptr);
  }
  at = size_t(p - bytes.data());
  return r;
}

struct TapeState {
  XML_Parser parser = nullptr;
  Tape* tape = nullptr;
  bool failed = false;  // a declaration refused, or a document that can't be taken in parts
  // The document's encoding and what its type gives: as the head declares them, and as
  // every later part is read; the name the head declares (empty: none).
  SaxProlog prolog;
  Declared_Lists lists;  // its attribute lists taken (see Take_Attribute_List)
  std::string encodingName;
  struct Open {
    std::uint32_t offset, length;
    std::int64_t tagAt;  // the start tag in the input (the head only)
    int tagLength;
  };
  Open_Stack<Open> open;
  bool head = false;
  std::int64_t lastEventEnd = 0;  // the head: where the last tag read ends
  // Parts are read without namespace processing, as far as the document allows (see
  // Plain_Start): where it does not, the part is read again in one run, with it.
  Plain_Root root;
  // What each open element given to a part first declares (see Declared_At), outermost first.
  std::vector<std::string> openDeclared;
  // The part's work, and the item it has begun: the depth of its element (npos: none), and
  // its start and end tags so far.
  SaxPartWork* work = nullptr;
  size_t itemDepth = std::string::npos;
  std::uint32_t itemEvents = 0;
  // Where the last item's end tag ends in the input, and the text after it since (-1: a tag
  // came after it): see TapeParser::Between_Items.
  std::int64_t itemEndedAt = -1, textSince = -1;
  // The head: where its document type's internal subset begins, and where the type ends
  // (-1: none); whether it declares itself standalone.
  std::int64_t doctypeAt = -1, doctypeEnd = -1;
  bool standalone = false;
  bool encodingGiven = false;  // the head's, whatever the document declares
};

// The document can't be taken in parts: the parse stops.
void Give_Up(TapeState& s) {
  s.failed = true;
  XML_StopParser(s.parser, XML_FALSE);
}

void XMLCALL Tape_Start(void* data, const XML_Char* name, const XML_Char** atts) {
  auto& s = *static_cast<TapeState*>(data);
  if (s.failed) return;
  s.textSince = -1;
  std::string_view local;
  const char* const* given = nullptr;
  const size_t depth = s.open.size();
  if (!Plain_Start(s.root, depth, name, atts, local, given)) return Give_Up(s);
  if (s.prolog.skipsUndeclared && Tag_May_Skip_Colon(s.parser)) return Give_Up(s);
  // An element that may stand open at a later cut, as trk or trkseg do, declares there what
  // the open elements given to the later parts declare, or the later parts would read otherwise.
  if (depth > 0 && depth < s.openDeclared.size() && Declared_At(s.root, depth) != s.openDeclared[depth]) return Give_Up(s);
  TapeState::Open& o = s.open.push();
  o.offset = std::uint32_t(local.data() - name);
  o.length = std::uint32_t(local.size());
  o.tagAt = 0;
  o.tagLength = 0;
  if (s.head) {
    o.tagAt = Byte_Index(s.parser);
    o.tagLength = int(Byte_Count(s.parser));
    s.lastEventEnd = o.tagAt + o.tagLength;
  }
  if (s.work) {
    const bool outside = s.itemDepth == std::string::npos;
    const bool item = s.work->startElement(local, given);
    if (!outside && !item) return Give_Up(s);
    if (outside && item) {
      s.itemDepth = depth;
      s.itemEvents = 0;
    }
    if (!outside || item) {
      ++s.itemEvents;
      return;
    }
  }
  s.tape->Start(local, given);
}

void XMLCALL Tape_End(void* data, const XML_Char* name) {
  auto& s = *static_cast<TapeState*>(data);
  // The end of an empty element comes even after its start stopped the parse.
  if (s.failed) return;
  if (s.open.empty()) {
    s.tape->End(SaxContentHandler::Local_Part(name));
    return;
  }
  const std::string_view local(name + s.open.back().offset, s.open.back().length);
  s.open.pop_back();
  Plain_End(s.root, s.open.size());
  if (s.head) s.lastEventEnd = Byte_Index(s.parser) + Byte_Count(s.parser);
  s.textSince = -1;
  if (!s.work) return s.tape->End(local);
  s.work->endElement(local);
  if (s.itemDepth == std::string::npos) return s.tape->End(local);
  ++s.itemEvents;
  if (s.open.size() > s.itemDepth) return;
  s.tape->Take(s.itemEvents, *s.work);
  s.itemDepth = std::string::npos;
  s.itemEndedAt = Byte_Index(s.parser) + Byte_Count(s.parser);
  s.textSince = 0;
}

void XMLCALL Tape_Text(void* data, const XML_Char* text, int length) {
  auto& s = *static_cast<TapeState*>(data);
  if (length <= 0 || s.failed) return;
  if (s.itemDepth != std::string::npos) return s.work->characters(std::string_view(text, size_t(length)));
  if (s.textSince >= 0) s.textSince += length;
  s.tape->Text(text, length);
}

void XMLCALL Tape_Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto& s = *static_cast<TapeState*>(data);
  s.doctypeAt = Byte_Index(s.parser);
}

void Tape_Doctype_End(TapeState& s) { s.doctypeEnd = Byte_Index(s.parser) + Byte_Count(s.parser); }

void XMLCALL Tape_Refuse(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                         const XML_Char*, const XML_Char*) {
  Give_Up(*static_cast<TapeState*>(data));
}

// An encoding the parser neither knows nor is given a table for keeps the document in one
// run.
void XMLCALL Tape_Xml_Declaration(void* data, const XML_Char*, const XML_Char* encoding, int standalone) {
  auto& s = *static_cast<TapeState*>(data);
  s.standalone = standalone == 1;
  if (s.encodingGiven) {
    // The head of a document in UTF-16, as one run reads it.
    if (Declares_Other_Than_Utf16(encoding)) Give_Up(s);
    return;
  }
  Take_Encoding(s.prolog, encoding);
  s.encodingName = encoding ? encoding : "";
  if (s.prolog.encoding == SaxEncoding::Other) Give_Up(s);
}

// The name a parser that begins inside a document is given for its encoding, as the head
// of the document declares it (see TapeState); empty for UTF-8.
std::string Encoding_Name(const TapeState& head) {
  switch (head.prolog.encoding) {
    case SaxEncoding::Latin1: return "ISO-8859-1";
    case SaxEncoding::Ascii: return "US-ASCII";
    case SaxEncoding::Table: return head.encodingName;
    default: return {};
  }
}

class TapeParser {
 public:
  // A later part is read in the encoding the head declared (see Encoding_Name; null for
  // UTF-8).
  TapeParser(Tape& tape, bool head, SaxPartWork* work = nullptr, const char* encoding = nullptr) {
    state_.tape = &tape;
    state_.head = head;
    state_.work = work;
    // A head given an encoding (UTF-8, a document in UTF-16 read so) reads in it whatever
    // it declares.
    state_.encodingGiven = head && encoding;
    if (!head || encoding) Take_Encoding(state_.prolog, encoding);
    if (work) work->Begin_Part();
    state_.parser = XML_ParserCreate(encoding ? encoding : head ? nullptr : "UTF-8");
    XML_SetUserData(state_.parser, &state_);
    Colon_Stop<TapeState, Give_Up>::Set(state_.parser);
    XML_SetElementHandler(state_.parser, Tape_Start, Tape_End);
    XML_SetCharacterDataHandler(state_.parser, Tape_Text);
    XML_SetEntityDeclHandler(state_.parser, Tape_Refuse);
    Declarations_Taken<TapeState, Tape_Doctype_End>::Set(state_.parser);
    XML_SetStartDoctypeDeclHandler(state_.parser, Tape_Doctype);
    XML_SetXmlDeclHandler(state_.parser, Tape_Xml_Declaration);
    XML_SetUnknownEncodingHandler(state_.parser, On_Unknown_Encoding, nullptr);
    XML_SetParamEntityParsing(state_.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~TapeParser() { XML_ParserFree(state_.parser); }
  TapeParser(const TapeParser&) = delete;
  TapeParser& operator=(const TapeParser&) = delete;

  bool Feed(const char* data, qint64 length, bool last) {
    fed_ += length;
    constexpr qint64 kMost = qint64(1) << 30;
    do {
      const qint64 n = std::min(length, kMost);
      length -= n;
      if (XML_Parse(state_.parser, data, int(n), last && length == 0 ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) return false;
      data += n;
    } while (length > 0);
    return !state_.failed;
  }
  // Feeds `length` bytes of a file from where it stands, or (length < 0) all to its end,
  // through the parser's own buffer; `last` ends the input. `file` is a QFile, or any source
  // that reads as one does.
  template <class Source>
  bool Feed_File(Source& file, qint64 length, bool last) {
    constexpr int kPiece = 1 << 18;
    while (length != 0) {
      const int want = length < 0 ? kPiece : int(std::min<qint64>(kPiece, length));
      void* room = XML_GetBuffer(state_.parser, want);
      if (!room) return false;
      const qint64 n = file.read(static_cast<char*>(room), want);
      if (n < 0 || (n == 0 && length > 0)) return false;  // shorter than when it was cut
      if (n == 0) break;
      if (length > 0) length -= n;
      if (XML_ParseBuffer(state_.parser, int(n), XML_FALSE) != XML_STATUS_OK || state_.failed) return false;
    }
    if (last && XML_ParseBuffer(state_.parser, 0, XML_TRUE) != XML_STATUS_OK) return false;
    return !state_.failed;
  }
  const TapeState& State() const { return state_; }
  // What each open element given first declares (see TapeState::openDeclared).
  void Given_Declare(const std::vector<std::string>& declared) { state_.openDeclared = declared; }
  // The prefixes in scope at the cut, as the head found them, for the `depth` open elements
  // given first, whose tags are then given without their declarations (see
  // Without_Declarations): a stranger's thousands on the root are not parsed again in every
  // part. Until Scope_Taken, their tags' declarations (a type's defaults among them) are
  // none of the part's.
  void Given_Scope(const Plain_Root& head, size_t depth) {
    state_.root.Take_Scope(head);
    state_.root.given = depth;
  }
  void Scope_Taken() { state_.root.given = 0; }
  // As Parser's (see Feed_Reading_Ahead); a part that can't be read is read again in one run.
  void Fail(const QString&) {}
  bool Between_Items(std::int64_t raw, std::int64_t text) const {
    const TapeState& s = state_;
    return !s.failed && s.work && s.itemDepth == std::string::npos && s.itemEndedAt + raw == fed_ && s.textSince == text;
  }
  size_t Take_Ahead(std::string_view bytes) {
    const SaxPartWork::Ahead ahead = state_.work->Items_Ahead(bytes, Plain_Scope(state_.root), state_.prolog);
    if (ahead.items == 0) return 0;
    state_.tape->Take(std::uint32_t(ahead.events), *state_.work, std::uint32_t(ahead.items));
    state_.itemEndedAt = fed_;
    state_.textSince = 0;
    return ahead.bytes;
  }

 private:
  TapeState state_;
  std::int64_t fed_ = 0;
};

// The open elements at the first cut: their start tags, as the head wrote them, and their
// closing tags.
struct Wrapper {
  std::string opening, closing;
  // The start tags without their prefixed declarations, for the parts, and the prefixes in
  // scope within them (see TapeParser::Given_Scope).
  std::string partOpening;
  Plain_Root scope;
  std::vector<std::string> locals;  // outermost first
  std::vector<std::string> names;   // as written, outermost first
  std::vector<std::string> declared;  // the prefixes each declares (see Declared_At)
};

// A start tag the head read (so well formed) as written, without its prefixed namespace
// declarations.
std::string Without_Declarations(std::string_view tag) {
  constexpr std::string_view kBlanks = " \t\r\n";
  size_t at = tag.find_first_of(" \t\r\n/>", 1);
  if (at == std::string_view::npos) return std::string(tag);
  std::string out(tag.substr(0, at));
  for (;;) {
    const size_t name = tag.find_first_not_of(kBlanks, at);
    if (name == std::string_view::npos || tag[name] == '/' || tag[name] == '>') break;
    const size_t nameEnd = tag.find_first_of(" \t\r\n=", name), open = tag.find_first_of("\"'", nameEnd);
    const size_t close = open == std::string_view::npos ? open : tag.find(tag[open], open + 1);
    if (close == std::string_view::npos) return std::string(tag);
    // Blanks, name, equals sign, quoted value: a value may hold any other byte.
    if (!tag.substr(name, nameEnd - name).starts_with(kDeclaresPrefix)) out.append(tag.substr(at, close + 1 - at));
    at = close + 1;
  }
  out.append(tag.substr(at));
  return out;
}

// The attribute lists a document type gives that change what the parser hands over for a
// tag (those SaxDefault::Changes_Tags, the first of each name, in the order declared), as
// the declarations of an internal subset: all a part needs of a type, however much else it
// declares or says between. A tokenized type is written as one (the parser reads no other
// difference between them), a value by character references where the parser would read
// its bytes otherwise (a reference, a quote, a blank other than space, or beyond ASCII, in
// any encoding a part reads). Names beyond ASCII are written as they stand where `utf8`,
// the parts reading UTF-8; otherwise, nothing (std::nullopt), as for more than `most`
// bytes.
std::optional<std::string> Written_Lists(const SaxDefaults& defaults, bool utf8, size_t most) {
  std::string out;
  auto ascii = [](std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  char reference[16];
  const SaxDefault* last = nullptr;
  for (const SaxDefault& d : defaults) {
    if (!d.Changes_Tags()) continue;
    if (!utf8 && (!ascii(d.element) || !ascii(d.attribute))) return std::nullopt;
    // One list an element, as long as its attributes follow one another.
    if (!last || last->element != d.element) out.append(last ? "><!ATTLIST " : "<!ATTLIST ").append(d.element);
    last = &d;
    out.append(" ").append(d.attribute).append(d.tokenized ? " NMTOKENS " : " CDATA ");
    if (!d.given) {
      out.append("#IMPLIED");
    } else {
      out.push_back('"');
      const char* p = d.value.data();
      const char* const end = p + d.value.size();
      while (p < end) {
        const auto b = static_cast<unsigned char>(*p);
        std::uint32_t c = b;
        size_t n = 1;
        if (b >= 0x80 && (n = Read_Utf8(p, end, c)) == 0) return std::nullopt;
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '&' && c != '<')
          out.push_back(char(c));
        else
          out.append(reference, size_t(std::snprintf(reference, sizeof reference, "&#x%X;", unsigned(c))));
        p += n;
      }
      out.push_back('"');
    }
    if (out.size() >= most) return std::nullopt;
  }
  if (last) out.push_back('>');
  return out;
}

bool Read_Range(QFile& file, qint64 from, qint64 length, std::string& into) {
  into.resize(size_t(length));
  if (!file.seek(from)) return false;
  qint64 got = 0;
  while (got < length) {
    const qint64 n = file.read(into.data() + got, length - got);
    if (n <= 0) break;
    got += n;
  }
  into.resize(size_t(got));
  return got == length;
}

// The cuts: just after the end of an item whose closing tag is `after` (see Item_End), the
// first at least `head` bytes in, then one at least every `part` bytes, and every quarter of
// that over the last `threads` parts' worth, so that the threads end together. The file's
// size is the last. In UTF-16 the tags are looked for among the units of ASCII, each read
// as its byte (any other unit as one that makes no tag).
std::vector<qint64> Find_Cuts(QFile& file, qint64 size, std::string_view after, qint64 head, qint64 part, int threads,
                              Utf16_File wide = {}) {
  std::vector<qint64> cuts{0};
  const std::string_view name = Item_Name(after);
  if (name.empty()) return {0, size};
  std::string bytes;
  // The item mostly ends within a few hundred bytes: a small window first, wider while none
  // is found; each window reaches a tag's length into the next.
  constexpr qint64 kFirstWindow = 1 << 12, kWidestWindow = 1 << 16, kReach = 1 << 9;
  // Parts this many times smaller over the last stretch.
  constexpr qint64 kEndSplit = 4;
  const qint64 endFrom = size - threads * part;
  const qint64 unit = wide.on ? 2 : 1;
  qint64 target = std::max<qint64>(head, 1);
  while (target < size) {
    qint64 at = target - target % unit, found = -1, window = kFirstWindow;
    while (found < 0 && at < size) {
      if (!Read_Range(file, at, std::min(unit * (window + kReach), size - at), bytes)) return {0, size};
      if (wide.on) Narrow_Units(bytes, wide.big);
      const size_t end = Item_End(bytes, 0, name);
      if (end != std::string_view::npos) found = at + unit * qint64(end);
      at += unit * window;
      window = std::min(2 * window, kWidestWindow);
    }
    if (found < 0 || found >= size) break;
    cuts.push_back(found);
    target = found + std::max<qint64>(found < endFrom ? part : part / kEndSplit, 1);
  }
  cuts.push_back(size);
  return cuts;
}

// A parse of the whole file in one run with a handler that only counts, to find where a
// fault lies: the `stopAt`-th start or end tag is refused with `why`, or (stopAt 0) the
// parser's own fault is found. A refusal that the parse with namespaces cannot reach, for a
// fault before it in what one run read without them (a name in the type they refuse), is
// found by a parse without them.
SaxResult Locate(const QString& path, std::int64_t stopAt, const QString& why) {
  struct Counting : SaxContentHandler {
    std::int64_t stopAt = 0, seen = 0;
    bool startElement(std::string_view, const char* const*) override { return ++seen != stopAt; }
    bool endElement(std::string_view) override { return ++seen != stopAt; }
  };
  auto locate = [&](bool plain, bool& refused) {
    Counting counting;
    counting.stopAt = stopAt;
    Parser parser(counting, plain);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
      parser.Fail(file.errorString());
      return parser.Result();
    }
    Feed_File(parser, file, 0);
    refused = parser.Refused();
    return parser.Result();
  };
  bool refused = false;
  SaxResult r = locate(false, refused);
  if (stopAt > 0 && !refused && !r.ok) {
    bool plainRefused = false;
    const SaxResult plain = locate(true, plainRefused);
    if (plainRefused) r = plain, refused = true;
  }
  if (refused) r.message = why;
  if (r.ok) {  // the file changed under the read
    r.ok = false;
    r.message = why.isEmpty() ? QStringLiteral("The file changed while it was read") : why;
  }
  return r;
}

class PartedRead {
 public:
  PartedRead(const QString& path, SaxContentHandler& handler, std::vector<qint64> cuts, std::string_view cutAfter,
             Utf16_File wide = {})
      : path_(path), handler_(handler), cuts_(std::move(cuts)), cutAfter_(cutAfter), wide_(wide), slots_(cuts_.size() - 1) {}

  // Empty when the head does not allow parts: the caller reads in one run.
  std::optional<SaxResult> Run(const SaxParts& settings) {
    if (!Read_Head()) return std::nullopt;
    settings_ = settings;
    const int cores = settings.Threads();
    Join_Parts(settings.givenTimes * qint64(wrapper_.partOpening.size()), cores);
    // Far enough ahead that the workers do not wait while the calling thread parses a part
    // of its own before it hands the next one over.
    window_ = size_t(4 * cores + 2);
    // As many works as parts may be parsed and not yet handed over; a part finds none only
    // after a part read again, and is then taped whole.
    for (size_t i = 0; i <= window_ && settings.work; ++i) {
      std::unique_ptr<SaxPartWork> work = handler_.Part_Work();
      if (!work) break;
      works_.push_back(std::move(work));
    }
    std::vector<std::thread> workers;
    for (int i = 1; i < cores && size_t(i) < slots_.size(); ++i) {
      try {
        workers.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // the calling thread parses what no worker takes
      }
    }
    auto end = [&] {
      Stop();
      for (std::thread& t : workers) t.join();
    };
    try {
      const SaxResult r = Hand_Over();
      end();
      return r;
    } catch (...) {
      end();
      throw;
    }
  }

 private:
  struct Slot {
    bool claimed = false, done = false, ok = false;
    Tape tape;
    std::unique_ptr<SaxPartWork> work;  // what it took, when it had one
  };

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
  }

  // The parts after the head joined to be `least` bytes at least, where one is shorter: as
  // near one length as the cuts allow, and as many as a multiple of the `threads` reading
  // them where there are more, so that the threads end together rather than one long last
  // part running alone.
  void Join_Parts(qint64 least, int threads) {
    if (least <= 0 || cuts_.size() <= 3) return;
    bool shorter = false;
    for (size_t k = 2; k < cuts_.size() && !shorter; ++k) shorter = cuts_[k] - cuts_[k - 1] < least;
    if (!shorter) return;
    const qint64 from = cuts_[1], end = cuts_.back(), length = end - from;
    qint64 parts = std::max<qint64>(1, length / least);
    if (parts > threads) parts -= parts % threads;
    std::vector<qint64> kept(cuts_.begin(), cuts_.begin() + 2);
    size_t at = 2;
    for (qint64 i = 1; i < parts; ++i) {
      const qint64 target = from + length / parts * i, earliest = kept.back() + least;
      while (at + 1 < cuts_.size() && cuts_[at] < target) ++at;
      // The cut nearest the target of those `least` past the last kept.
      qint64 cut = cuts_[at];
      if (cuts_[at - 1] >= earliest && target - cuts_[at - 1] < cut - target) cut = cuts_[at - 1];
      while (cut < earliest && at + 1 < cuts_.size()) cut = cuts_[++at];
      if (end - cut < least) break;
      kept.push_back(cut);
    }
    kept.push_back(end);
    cuts_ = std::move(kept);
    slots_.resize(cuts_.size() - 1);
  }

  bool Read_Head() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    std::string bytes;
    if (wide_.on) {
      // Every part of a document in UTF-16 is read as UTF-8, as one run reads it.
      if (!file.seek(wide_.mark)) return false;
      Utf16_As_Utf8 source(file, wide_.big, cuts_[1] - wide_.mark);
      // A unit of two bytes makes at most three in UTF-8, a pair of four at most four.
      bytes.resize(size_t(cuts_[1]) / 2 * 3 + 8);
      size_t got = 0;
      for (qint64 n; (n = source.read(bytes.data() + got, qint64(bytes.size() - got))) > 0;) got += size_t(n);
      bytes.resize(got);
      if (source.Bad() || source.Short()) return false;
    } else if (!Read_Range(file, 0, cuts_[1], bytes) || bytes.size() < 2) {
      return false;
    } else {
      // Zero bytes of another encoding (UTF-32) are read in one run.
      const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
      if (b0 == 0xFE || b0 == 0xFF || b0 == 0 || b1 == 0) return false;
    }
    Slot& slot = slots_[0];
    TapeParser parser(slot.tape, true, nullptr, wide_.on ? "UTF-8" : nullptr);
    if (!parser.Feed(bytes.data(), qint64(bytes.size()), false)) return false;
    const TapeState& s = parser.State();
    if (s.open.empty() || s.lastEventEnd != qint64(bytes.size())) return false;
    encoding_ = Encoding_Name(s);
    for (size_t i = 0; i < s.open.size(); ++i) {
      const TapeState::Open& o = s.open[i];
      if (o.tagAt < 0 || o.tagLength < 2 || o.tagAt + o.tagLength > qint64(bytes.size())) return false;
      const std::string_view tag(bytes.data() + o.tagAt, size_t(o.tagLength));
      const size_t nameEnd = tag.find_first_of(" \t\r\n/>", 1);
      if (tag[0] != '<' || nameEnd == std::string_view::npos) return false;
      wrapper_.opening.append(tag);
      wrapper_.partOpening.append(Without_Declarations(tag));
      wrapper_.names.emplace_back(tag.substr(1, nameEnd - 1));
      wrapper_.closing.insert(0, "</" + wrapper_.names.back() + ">");
    }
    // Attributes the document type gives defaults or types are given them in every part
    // too: the parts are given its lists that change tags (see Written_Lists) before their
    // open elements, in a document that stands alone as this one does; and where an
    // undeclared reference is no fault, an external subset by a name never read, which
    // makes it none in every part.
    const bool typed = s.prolog.unread || std::any_of(s.prolog.defaults.begin(), s.prolog.defaults.end(),
                                                      [](const SaxDefault& d) { return d.Changes_Tags(); });
    if (typed || s.prolog.skipsUndeclared) {
      std::string type = "<!DOCTYPE " + wrapper_.names.front() + (s.prolog.skipsUndeclared ? " SYSTEM \"\"" : "");
      if (typed) {
        // What every part parses again, however long the type it stands for: a stranger's
        // of more is read in one run.
        constexpr size_t kMostDeclared = 64 << 10;
        const std::optional<std::string> lists =
            s.prolog.unread ? std::nullopt
                            : Written_Lists(s.prolog.defaults, wide_.on || s.prolog.encoding == SaxEncoding::Utf8, kMostDeclared);
        if (lists) {
          type += " [" + *lists + "]>";
        } else {
          // As the type stands, where its lists are not all known or not to be written so.
          const std::int64_t at = s.doctypeAt, length = s.doctypeEnd - s.doctypeAt;
          if (at < 0 || length < 2 || length > std::int64_t(kMostDeclared) || at + length > qint64(bytes.size())) return false;
          const std::string_view subset(bytes.data() + at, size_t(length));
          if (!subset.starts_with('[') || !subset.ends_with('>')) return false;
          type += " " + std::string(subset);
        }
      } else {
        type += ">";
      }
      if (s.standalone) {
        const std::string name = encoding_.empty() ? "UTF-8" : encoding_;
        type.insert(0, "<?xml version=\"1.0\" encoding=\"" + name + "\" standalone=\"yes\"?>");
      }
      wrapper_.opening.insert(0, type);
      wrapper_.partOpening.insert(0, type);
    }
    // Local names of the open elements, from the tape's start records still open.
    std::vector<std::string> stack;
    for (size_t at = 0; at < slot.tape.bytes.size();) {
      const Record r = Next_Record(slot.tape.bytes, at, nullptr);
      if (r.kind == 'S') stack.emplace_back(r.name);
      else if (r.kind == 'E' && !stack.empty()) stack.pop_back();
    }
    if (stack.size() != s.open.size()) return false;
    wrapper_.locals = std::move(stack);
    for (size_t d = 0; d < s.open.size(); ++d) wrapper_.declared.push_back(Declared_At(s.root, d));
    // Every part being parsed holds a copy of the prefixes in scope: a stranger's root of
    // more than this many is read in one run, where one copy serves.
    constexpr size_t kMostGiven = size_t(1) << 16;
    if (s.root.prefixes.size() > kMostGiven) return false;
    wrapper_.scope.Take_Scope(s.root);
    slot.tape.begin = 0;
    slot.tape.end = slot.tape.bytes.size();
    slot.claimed = slot.done = slot.ok = true;
    return true;
  }

  // Parses part k (1 and on) onto its tape, with `work` when not null; false when it can't
  // be taken as a part.
  bool Parse_Part(size_t k, Tape& tape, SaxPartWork* work, Piece_Buffer& buffer) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    const bool last = k + 1 == slots_.size();
    if (!file.seek(cuts_[k])) return false;
    const qint64 length = cuts_[k + 1] - cuts_[k];
    tape.bytes.reserve(size_t(length + length / 2 + 4096));
    TapeParser parser(tape, false, work, Given_Encoding());
    parser.Given_Declare(wrapper_.declared);
    const size_t depth = wrapper_.locals.size();
    // Each given tag is one record, in order; anything else and the part is not taken.
    auto given = [&](size_t from, char kind) {
      size_t at = from;
      for (size_t i = 0; i < depth; ++i) {
        if (at >= tape.bytes.size()) return false;
        const Record r = Next_Record(tape.bytes, at, nullptr);
        if (r.kind != kind || r.name != wrapper_.locals[kind == 'S' ? i : depth - 1 - i]) return false;
      }
      return at == tape.bytes.size();
    };
    parser.Given_Scope(wrapper_.scope, depth);
    if (!parser.Feed(wrapper_.partOpening.data(), qint64(wrapper_.partOpening.size()), false) || !given(0, 'S')) return false;
    parser.Scope_Taken();
    tape.begin = tape.bytes.size();
    // Whatever the file holds beyond the size first seen belongs to the last part.
    if (wide_.on) {
      Utf16_As_Utf8 source(file, wide_.big, last ? -1 : length);
      const bool fed = work ? Feed_Reading_Ahead(parser, source, -1, last, cutAfter_, buffer, settings_)
                            : parser.Feed_File(source, -1, last);
      if (!fed || source.Bad() || source.Short()) return false;
    } else if (work) {
      if (!Feed_Reading_Ahead(parser, file, last ? -1 : length, last, cutAfter_, buffer, settings_)) return false;
    } else if (!parser.Feed_File(file, last ? -1 : length, last)) {
      return false;
    }
    tape.end = tape.bytes.size();
    if (last) return true;
    const TapeState& s = parser.State();
    if (s.open.size() != depth) return false;
    return parser.Feed(wrapper_.closing.data(), qint64(wrapper_.closing.size()), true) && given(tape.end, 'E');
  }

  // Keeps a tape's room for a later part (the mutex held), as many as may be in use at once;
  // the tape is left empty.
  void Keep_Spare(Tape& tape) {
    Tape gone = std::move(tape);  // assigning an empty one would keep the room
    if (spare_.size() < window_ + 1 && gone.bytes.capacity() > 0) spare_.push_back(std::move(gone.bytes));
  }
  // A slot handed over or read again: its tape's room and its work are kept (the mutex held).
  void Release(Slot& slot) {
    Keep_Spare(slot.tape);
    if (slot.work) works_.push_back(std::move(slot.work));
  }

  void Work() {
    for (;;) {
      size_t k;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return stop_ || next_ >= slots_.size() || next_ < handed_ + window_; });
        if (stop_ || next_ >= slots_.size()) return;
        k = next_++;
        slots_[k].claimed = true;
      }
      Finish_Part(k);
    }
  }

  void Finish_Part(size_t k) {
    Tape tape;
    std::unique_ptr<SaxPartWork> work;
    Piece_Buffer buffer;
    {
      // A tape already handed over keeps its room (and its pages) for this part.
      std::lock_guard<std::mutex> lock(mutex_);
      if (!spare_.empty()) {
        tape.bytes = std::move(spare_.back());
        spare_.pop_back();
      }
      if (!works_.empty()) {
        work = std::move(works_.back());
        works_.pop_back();
      }
      if (!buffers_.empty()) {
        buffer = std::move(buffers_.back());
        buffers_.pop_back();
      }
    }
    tape.bytes.clear();
    bool ok = false;
    try {
      ok = Parse_Part(k, tape, work.get(), buffer);
    } catch (const std::bad_alloc&) {
      ok = false;  // the rest is read in one run, from here
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      slots_[k].tape = std::move(tape);
      slots_[k].work = std::move(work);
      if (k < handed_) Release(slots_[k]);  // read again in one run already
      slots_[k].ok = ok;
      slots_[k].done = true;
      if (buffer) buffers_.push_back(std::move(buffer));
    }
    changed_.notify_all();
  }

  // Hands the tapes to the handler in order. A part that failed is read again in one run,
  // from its cut to the first cut after it where parts may take over again.
  SaxResult Hand_Over() {
    handler_.startDocument();
    std::int64_t events = 0;
    int handedParts = 0, reread = 0;
    std::vector<const char*> atts;
    for (size_t k = 0; k < slots_.size();) {
      bool ok;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // While the part to hand over is not ready, this thread parses the next part that
        // no worker has taken, rather than wait: with as many workers as cores but one, the
        // cores stay busy whichever side is ahead.
        while (!slots_[k].done) {
          const bool mine = !slots_[k].claimed && next_ == k;
          if (mine || (next_ > k && next_ < slots_.size() && next_ < handed_ + window_)) {
            const size_t m = next_++;
            slots_[m].claimed = true;
            lock.unlock();
            Finish_Part(m);
            lock.lock();
            continue;
          }
          changed_.wait(lock);
        }
        ok = slots_[k].ok;
      }
      if (!ok) {
        SaxResult r;
        const size_t resumeAt = Read_Again(k, events, r);
        reread += int(resumeAt - k);
        if (resumeAt == slots_.size()) {
          r.parts = handedParts;
          r.partsReread = reread;
          return r;
        }
        {
          std::lock_guard<std::mutex> lock(mutex_);
          for (size_t m = k; m < resumeAt; ++m) Release(slots_[m]);
          handed_ = resumeAt;
          next_ = std::max(next_, resumeAt);
        }
        changed_.notify_all();
        k = resumeAt;
        continue;
      }
      Tape& tape = slots_[k].tape;
      for (size_t at = tape.begin; at < tape.end;) {
        const Record r = Next_Record(tape.bytes, at, &atts);
        bool taken = true;
        if (r.kind == 'S') {
          ++events;
          taken = handler_.startElement(r.name, atts.data());
        } else if (r.kind == 'E') {
          ++events;
          taken = handler_.endElement(r.name);
        } else if (r.kind == 'T') {
          events += Read_Length(r.name.data() + 4);
          slots_[k].work->Hand_Over(Read_Length(r.name.data()));
        } else {
          handler_.characters(r.name);
        }
        if (!taken) {
          Stop();
          SaxResult r = Locate(path_, events, handler_.failure());
          r.parts = handedParts;
          r.partsReread = reread;
          return r;
        }
      }
      ++handedParts;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        Release(slots_[k]);
        handed_ = k + 1;
      }
      changed_.notify_all();
      ++k;
    }
    handler_.endDocument();
    SaxResult done;
    done.parts = handedParts;
    done.partsReread = reread;
    return done;
  }

  // The rest of the document from cut k, where namespace processing refuses what the head
  // read without it before the first cut: a name in the type as it stands (given with the
  // open elements where the head could not take its lists), or an open element's. One run's
  // plain parse hands over all it reads up to its own fault, and its parse with namespaces
  // then refuses the document there, before any item: so the rest is read without them
  // here, to where one run's plain parse ends, and the fault then told as a parse with them
  // tells it. `opening`: the open elements, as Read_Again gives them.
  size_t Read_Rest_Plain(size_t k, std::int64_t events, const std::string& opening, SaxResult& r) {
    Stop();
    const size_t given = wrapper_.names.size();
    Handed_After after(handler_, std::int64_t(given), 0);
    Parser parser(after, true, nullptr, wide_.on ? wide_.Name() : Given_Encoding());
    const bool opened = parser.Feed(opening.data(), int(opening.size()), false);
    QFile file(path_);
    if (opened && file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && Feed_File(parser, file, cuts_[k]) &&
        !parser.Needs_Namespaces()) {
      r = parser.Result();
      handler_.endDocument();
    } else if (parser.Refused()) {
      r = Locate(path_, events + parser.Events() - std::int64_t(given), parser.Result().message);
    } else {
      r = Locate(path_, 0, QString());
    }
    return slots_.size();
  }

  // Reads the document from cut k in one run, after the open elements given quietly, up to
  // the first later cut where the parts may take over: returns that cut's part, with
  // `events` counted on. At the end of the document (the part count), `r` is the result.
  size_t Read_Again(size_t k, std::int64_t& events, SaxResult& r) {
    // A document in UTF-16 is read again as it stands, to tell a unit that makes no
    // character as one run tells it, its open elements given in UTF-16 too.
    Parser parser(handler_, false, nullptr, wide_.on ? wide_.Name() : Given_Encoding());
    const std::string opening = wide_.on ? As_Utf16(wrapper_.opening, wide_.big) : wrapper_.opening;
    parser.Track(wrapper_.names.size());
    parser.Set_Quiet(true);
    const bool opened = parser.Feed(opening.data(), int(opening.size()), false);
    parser.Set_Quiet(false);
    parser.Keep_Given();
    auto fail = [&] {
      Stop();
      r = parser.Result();
      if (r.damaged) {
        if (parser.Refused()) r = Locate(path_, events + parser.Events(), r.message);
        else r = Locate(path_, 0, QString());
      }
      return slots_.size();
    };
    if (!opened) return Read_Rest_Plain(k, events, opening, r);
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
      parser.Fail(file.errorString());
      return fail();
    }
    // Where the file's bytes begin in the parser's input.
    const std::int64_t given = std::int64_t(opening.size());
    for (size_t m = k + 1; m < slots_.size(); ++m) {
      if (!Feed_File(parser, file, m == k + 1 ? cuts_[k] : -1, cuts_[m] - cuts_[m - 1])) return fail();
      if (parser.Between_Parts(given + cuts_[m] - cuts_[k], wrapper_.names)) {
        events += parser.Events();
        return m;
      }
    }
    if (!Feed_File(parser, file, slots_.size() == k + 1 ? cuts_[k] : -1)) return fail();
    r = parser.Result();
    handler_.endDocument();
    return slots_.size();
  }

  QString path_;
  SaxContentHandler& handler_;
  std::vector<qint64> cuts_;
  std::string cutAfter_;
  Utf16_File wide_;
  std::vector<Slot> slots_;  // one per part; the head is the first
  Wrapper wrapper_;
  std::string encoding_;  // as the head declares it (see Encoding_Name)
  const char* Given_Encoding() const { return encoding_.empty() ? nullptr : encoding_.c_str(); }
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 1;    // the next part to claim
  size_t handed_ = 1;  // parts handed to the handler
  size_t window_ = 2;  // parts parsed ahead at most
  SaxParts settings_;  // those it was run by
  bool stop_ = false;
  std::vector<std::string> spare_;  // rooms of tapes handed over
  std::vector<Piece_Buffer> buffers_;  // the pieces' buffers of parts read
  std::vector<std::unique_ptr<SaxPartWork>> works_;  // the handler's works not in use
};

}  // namespace

std::string_view SaxContentHandler::Local_Part(std::string_view name) {
  const void* last = name.empty() ? nullptr : memrchr(name.data(), kNamespaceSeparator, name.size());
  if (!last) return name;
  const char* local = static_cast<const char*>(last) + 1;
  return std::string_view(local, size_t(name.data() + name.size() - local));
}


// Reads a document in one run, `feed` giving a parser all of it: first without namespace
// processing, which costs expat a tenth of its time, and when the document turns out to need
// it, again with it from the start; the handler gets each event once. The handler's work
// takes its items in the plain parse: one it cannot finish (a fault or an element it cannot
// take within it) is read again from its start in that second parse.
// `plainEncoding`: what the plain parse is given where it has a work (see Sax_Parse_File).
template <class Feed>
SaxResult One_Run(SaxContentHandler& handler, Feed feed, const char* plainEncoding = nullptr) {
  Parser parser(handler);
  bool worked = false;
  {
    const std::unique_ptr<SaxPartWork> work = Sax_Parts().work ? handler.Part_Work() : nullptr;
    Parser plain(handler, true, work.get(), work ? plainEncoding : nullptr);
    plain.Begin();
    feed(plain);
    if (!plain.Needs_Namespaces()) return plain.Finish();
    worked = work != nullptr;
    plain.Pass_On(parser);
  }
  const auto [tags, text] = parser.Left_To_Skip();
  feed(parser);
  // The parse with namespaces refused the document before it got to where the plain parse,
  // which had a work, stopped (for a name in the prolog that only namespace processing
  // refuses): the handler alone would have had what the plain parse read, the items the work
  // held at its stop among them, so the rest is read as it reads it, without namespaces nor
  // the work, after what was handed over; a fault is then told as with namespaces.
  if (worked && !parser.Result().ok) {
    const auto [tagsLeft, textLeft] = parser.Left_To_Skip();
    if (tagsLeft > 0 || textLeft > 0) {
      Handed_After rest(handler, tags, text);
      Parser again(rest, true);
      feed(again);
      if (!again.Needs_Namespaces()) return again.Finish();
    }
  }
  return parser.Finish();
}

SaxResult Sax_Parse_Bytes(const QByteArray& document, SaxContentHandler& handler) {
  return One_Run(handler, [&document](Parser& parser) {
    // Pieces of at most 1 GiB keep every length within expat's int.
    qsizetype offset = 0;
    const qsizetype piece = qsizetype(1) << 30;
    do {
      const qsizetype n = std::min(piece, document.size() - offset);
      const bool last = offset + n >= document.size();
      if (!parser.Feed(document.constData() + offset, int(n), last)) break;
      offset += n;
    } while (offset < document.size());
  });
}

int SaxParts::Threads() const {
  // Beyond eight the handler on the calling thread is what sets the pace.
  return threads > 0 ? threads : std::clamp(Usable_Cores(), 1, 8);
}

SaxParts& Sax_Parts() {
  static SaxParts parts;
  return parts;
}

// Whether a file is in UTF-16, little-endian or big: it begins with its byte order mark, or
// without one with a "<" in it, as the parser finds it.
Utf16_File Utf16_Mark(QFile& file) {
  char mark[2] = {};
  if (!file.seek(0) || file.read(mark, 2) != 2) return {};
  if (mark[0] == '<' && mark[1] == '\0') return {true, false, 0};
  if (mark[0] == '\0' && mark[1] == '<') return {true, true, 0};
  const bool big = mark[0] == '\xFE' && mark[1] == '\xFF';
  return {big || (mark[0] == '\xFF' && mark[1] == '\xFE'), big};
}

int Sax_Utf16_Mark(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const Utf16_File wide = Utf16_Mark(file);
  return wide.on ? wide.mark : -1;
}

SaxResult Sax_Parse_File(const QString& path, SaxContentHandler& handler, std::string_view cutAfter) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    Parser parser(handler);
    parser.Fail(file.errorString());
    return parser.Finish();
  }
  // A document in UTF-16 is read as UTF-8, in parts and by the plain parse, for the work to
  // read items from those bytes (see Utf16_As_Utf8).
  const Utf16_File wide = cutAfter.empty() ? Utf16_File{} : Utf16_Mark(file);
  if (!cutAfter.empty()) {
    const SaxParts& settings = Sax_Parts();
    if (settings.Threads() > 1 && file.size() >= settings.smallestFile) {
      std::vector<qint64> cuts =
          Find_Cuts(file, file.size(), cutAfter, settings.headBytes, settings.partBytes, settings.Threads(), wide);
      if (cuts.size() > 2) {
        PartedRead parted(path, handler, std::move(cuts), cutAfter, wide);
        if (std::optional<SaxResult> r = parted.Run(settings)) return *r;
      }
    }
  }
  return One_Run(
      handler,
      [&](Parser& parser) {
        if (cutAfter.empty() || !parser.Reads_Ahead()) return Feed_File(parser, file, 0), void();
        Piece_Buffer buffer;
        if (wide.on && parser.Given_Utf8()) {
          if (!file.seek(wide.mark)) return parser.Fail(file.errorString());
          Utf16_As_Utf8 source(file, wide.big);
          Feed_Reading_Ahead(parser, source, -1, true, cutAfter, buffer, Sax_Parts());
          if (source.Bad()) parser.Leave_To_Namespaces();
        } else {
          if (!file.seek(0)) return parser.Fail(file.errorString());
          Feed_Reading_Ahead(parser, file, -1, true, cutAfter, buffer, Sax_Parts());
        }
        parser.Relocate(path);
      },
      wide.on ? "UTF-8" : nullptr);
}
