#include "formats/exchange/gpx_parts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "formats/exchange/exchange_common.h"
#include "formats/xml_sax_class.h"

namespace gpx {

namespace {

// Xml_Units without a call for the short ASCII texts of nearly every tag and text of a point.
inline std::int64_t Units(std::string_view t) { return Xml_Plain(t, false) ? std::int64_t(t.size()) : Xml_Units(t); }

// An ASCII name against an upper-case one.
bool Named(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if ((c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c) != upper[i]) return false;
  }
  return true;
}

class Track_Points final : public SaxPartWork {
 public:
  explicit Track_Points(Point_Sink& sink) : sink_(sink) {}

  void Begin_Part() override {
    points_.clear();
    handed_ = 0;
    depth_ = path_ = level_ = 0;
  }

  bool startElement(std::string_view local, const char* const* atts) override {
    if (level_ == 0) {
      const bool item = path_ == kPathDepth && depth_ == kPathDepth && local == "trkpt";
      if (path_ == depth_ && depth_ < kPathDepth && local == kPath[depth_]) ++path_;
      ++depth_;
      if (!item) return false;
      level_ = 1;
      lat_ = lon_ = 0;
      ele_ = 0;
      time_ = 0;
      chars_ = 0;
      child_ = Child::Other;
      tag(local, atts, true);
      return true;
    }
    // The reader refuses elements nested deeper than it keeps.
    if (depth_ >= xmlSaxClass::kMaxOpen) return false;
    ++depth_;
    ++level_;
    text_.clear();
    controls_ = false;
    const XmlName name = tag(local, atts, false);
    if (level_ == 2) child_ = name == XmlName::Ele ? Child::Ele : name == XmlName::Time ? Child::Time : Child::Other;
    return true;
  }

  void characters(std::string_view text) override {
    if (level_ == 0) return;
    if (level_ != 2 || child_ == Child::Other) {
      chars_ += Units(text);
      return;
    }
    text_.append(text);
    // One look at the kept text: beyond ASCII too the blanks are then looked for, which
    // finds none.
    if (Xml_Plain(text, true)) {
      chars_ += std::int64_t(text.size());
    } else {
      chars_ += Xml_Units(text);
      controls_ = true;
    }
  }

  void endElement(std::string_view local) override {
    --depth_;
    if (level_ == 0) {
      path_ = std::min(path_, depth_);
      return;
    }
    // An end tag names its element as the start tag did.
    chars_ += endUnits_[size_t(level_)] + 2;
    if (level_ == 2 && child_ != Child::Other) {
      // The text as the reader collects it: line feeds and tabs as blanks, blanks trimmed.
      if (controls_)
        for (char& c : text_) c = c == '\n' || c == '\t' ? ' ' : c;
      std::string_view t(text_);
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      if (child_ == Child::Ele) ele_ = Altitude_Value(t);
      else time_ = Time_Value(t);
    }
    text_.clear();
    controls_ = false;
    if (level_ == 2) child_ = Child::Other;
    if (--level_ > 0) return;
    exchange::Clean_Wgs84(lat_, lon_);
    points_.push_back({lat_, lon_, ele_, time_, chars_});
  }

  // Points that stand in the common form, read from their bytes: the start tag's
  // attributes, lat and lon mostly the first two (see First_Attribute), and namespace
  // declarations (see Read_Point), closing itself or not, and elements within of texts and
  // elements or closing themselves, their attributes declaring namespaces or of other names
  // (see Read_Attributes), the names those the parser takes (see Read_Any_Name) with a
  // prefix in scope or none, the texts as Read_Text takes them (those the reader keeps as
  // the parser hands them over). Such bytes are well formed, and the events the parser
  // would make of them are those read here.
  Ahead Items_Ahead(std::string_view bytes, const SaxScope& declared, const SaxProlog& prolog) override {
    if (prolog_ != &prolog || prologSerial_ != prolog.serial) Take_Prolog(prolog);
    // None to look up where every declaration changes nothing (see Index_Defaults).
    defaults_ = byElement_.empty() ? nullptr : &prolog.defaults;
    Ahead ahead;
    // Where a point is an item (Read_Element keeps the depth within what the reader keeps),
    // and its type's elements could be told apart (see Index_Defaults).
    if (level_ != 0 || path_ != kPathDepth || depth_ != kPathDepth || prolog.unread || !elementsHashed_) return ahead;
    // The defaults' names beyond ASCII as the tags of a document of one-byte characters
    // write them, or none where they can't be (see Write_Defaults).
    if (wideDefaults_ && prolog.encoding != SaxEncoding::Utf8) {
      if (!writtenOk_) return ahead;
      defaults_ = &writtenDefaults_;
    }
    return Points_Ahead(bytes, declared);
  }

  // What the prolog's defaults hold, looked at once a prolog (a part's is its own).
  [[gnu::noinline]] void Take_Prolog(const SaxProlog& prolog) {
    prolog_ = &prolog;
    prologSerial_ = prolog.serial;
    const SaxDefaults& given = prolog.defaults;
    tokenized_ = std::any_of(given.begin(), given.end(), [](const SaxDefault& d) { return d.tokenized; });
    wideDefaults_ = std::any_of(given.begin(), given.end(),
                                [](const SaxDefault& d) { return d.Changes_Tags() && !Xml_Plain(d.attribute, false); });
    qualified_ = std::any_of(given.begin(), given.end(), [](const SaxDefault& d) { return d.Changes_Tags() && d.qualified; });
    writtenOk_ = wideDefaults_ && prolog.encoding != SaxEncoding::Utf8 && Write_Defaults(prolog);
    Index_Defaults(given, writtenOk_ ? writtenDefaults_ : given);
    sharedDefaults_ = Shared_Defaults(given);
    defaultUnits_.assign(given.size(), -1);
  }

  // Items_Ahead's points, from the first byte: apart, so that what is made ready for them
  // costs the loop over them nothing.
  Ahead Points_Ahead(std::string_view bytes, const SaxScope& declared) {
    Ahead ahead;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    for (;;) {
      const char* q = p;
      // Blanks before every point but the first (handed over before).
      if (ahead.items > 0)
        while (q < end && Blank(*q)) ++q;
      Part_Point point{};
      int elements = 0;
      const char* const after = Read_Point(q, end, declared, point, elements);
      if (!after) break;
      // The blanks between, as Between_Items counts them.
      if (ahead.items > 0) points_.back().chars += Blank_Units(p, q);
      points_.push_back(point);
      ++ahead.items;
      ahead.events += 2 + 2 * std::int64_t(elements);
      p = after;
    }
    ahead.bytes = size_t(p - bytes.data());
    return ahead;
  }

  bool Between_Items(std::string_view text) override {
    points_.back().chars += Xml_Units(text);
    return true;
  }

  void Hand_Over(size_t count) override {
    sink_.Take_Points(points_, handed_, count);
    handed_ += count;
    // A document read in one run hands its points over in runs.
    if (handed_ == points_.size()) {
      points_.clear();
      handed_ = 0;
    }
  }

 private:
  enum class Child : std::uint8_t { Other, Ele, Time };
  static constexpr std::string_view kPath[] = {"gpx", "trk", "trkseg"};
  static constexpr int kPathDepth = int(std::size(kPath));

  static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  // The characters the parser hands over for the blanks from p to end: a CR LF is one line
  // end. (A blank run ends before a byte that is no blank, so never between the two.)
  static std::int64_t Blank_Units(const char* p, const char* end) {
    std::int64_t units = end - p;
    for (; p + 1 < end; ++p) units -= *p == '\r' && p[1] == '\n';
    return units;
  }
  // A byte of an attribute value that the parser hands over as it stands: no reference, no
  // tab or line end to normalize, not the quote; no control but DEL, which XML takes (and
  // last looked for: the loops over texts run faster so).
  static bool Value_Byte(char c, char quote) {
    return (c >= ' ' && c < 0x7F && c != '<' && c != '&' && c != quote) || c == 0x7F;
  }
  // Whether the "]" at p may stand in a text: where "]]>", a fault, does not begin there,
  // the bytes after it within what is read.
  static bool Bracket_In_Text(const char* p, const char* end) {
    return end - p >= 3 && (p[1] != ']' || p[2] != '>');
  }
  static bool Text_Byte(char c) {
    return (c >= ' ' && c < 0x7F && c != '<' && c != '&' && c != ']') || c == '\t' || c == '\n' || c == 0x7F;
  }

  // An attribute's name in a start tag read from bytes: its local name, and its prefix (by
  // length, 0: none) with its colon before it.
  struct Name {
    const char* local;
    std::uint32_t localLength, prefixLength;
    std::string_view Local() const { return std::string_view(local, localLength); }
    std::string_view Prefix() const { return std::string_view(local - prefixLength - 1, prefixLength); }
  };
  static constexpr Name kPosition[] = {{"lat", 3, 0}, {"lon", 3, 0}};
  // The prolog's defaults of one element (see Index_Defaults), by their places in
  // defaults_: in order_, those that give a value, and those of a tokenized type; in locals_,
  // those that give a value under a prefix, but declarations, in order by local name, and
  // found by it in byLocal (`hashed`: unless they fall on a few slots even by the keyed hash,
  // see SaxDeclaredNames, where its tags of many attributes are left to the parser).
  struct Element_Defaults {
    std::string element;
    std::uint32_t first = 0, count = 0;
    std::uint32_t tokenizedFirst = 0, tokenizedCount = 0;
    // Tags looked up among those of a tokenized type while they stood in the order declared:
    // past kTokenizedLooksUnsorted they are sorted by name (see Tokenized).
    mutable std::uint32_t tokenizedLooks = 0;
    std::uint32_t localsFirst = 0, localsCount = 0;
    SaxDeclaredNames byLocal;
    bool hashed = false;
  };
  // One of those under a prefix: its local name and prefix, and its place among the
  // element's that give a value.
  struct Default_Local {
    std::string_view local, prefix;
    std::uint32_t at;
  };
  // The kth of an element's, by its local name (as SaxDeclaredNames views them).
  struct Local_At {
    std::span<const Default_Local> locals;
    std::string_view operator()(size_t k) const { return locals[k].local; }
  };
  struct Element_Name_At {
    const std::vector<Element_Defaults>& elements;
    std::string_view operator()(size_t k) const { return elements[k].element; }
  };
  // The defaults that give a value of one element (Of_Element): their places in defaults_,
  // in the order declared.
  struct Element_Of {
    std::span<const std::uint32_t> given;
    const Element_Defaults* element = nullptr;
    auto begin() const { return given.begin(); }
    auto end() const { return given.end(); }
    size_t size() const { return given.size(); }
  };
  // A tag mostly holds one attribute or none, and extensions a dozen at most: more than
  // this many are told apart by hashing their names, as the parser does, and kept in
  // many_.
  static constexpr size_t kLookedOver = 16;
  // An element's attributes of a tokenized type are looked over for a name, as the parser
  // looks over an element's own: always where they are this few, and where more, for its
  // first kTokenizedLooksUnsorted tags, after which they are sorted by name, so that a tag
  // costs their number's logarithm. A type of thousands of elements of a few dozen each,
  // whose tags name each a few times, is then not sorted whole, nor is a tag of an element
  // of many, named in every point, looked up over them all.
  static constexpr size_t kTokenizedLookedOver = 8;
  static constexpr std::uint32_t kTokenizedLooksUnsorted = 8;

  // The attributes the document type gives an element (`of` them) where its tag leaves them
  // out, after the tag's own `count` (`names`), counted as the reader counts the first four;
  // those under a prefix by their local names, their prefixes in scope (`declared` and
  // inner_). False where the parser may find fault or read them otherwise: a prefix not in
  // scope, a local name the tag holds under another prefix (the two may be one attribute in
  // one namespace), two it gives of one local name under prefixes of one namespace.
  [[gnu::noinline]] bool Count_Defaults(Element_Of of, const Name* names, size_t count, std::int64_t& chars,
                      const SaxScope& declared) {
    size_t counted = count;
    defaultsExpanded_.clear();
    // A tag of many attributes: its names under a prefix looked up among the element's
    // defaults under one, by local name, rather than each of those over all the names, so
    // that the tag is read in its names' time. Past the first four, one without a prefix
    // changes nothing counted.
    const bool many = count > kLookedOver && of.element && of.element->localsCount > 0;
    if (many && !Name_Defaults(*of.element, names, count)) return false;
    // Once four are counted, only those under a prefix change anything.
    const bool prefixed = !of.element || of.element->localsCount > 0;
    for (size_t k = 0; k < of.size(); ++k) {
      if (counted >= 4 && !prefixed) break;
      const SaxDefault& d = (*defaults_)[of.given[k]];
      if (!d.qualified && counted >= 4) continue;
      std::string_view local = d.attribute;
      if (d.qualified) {
        // Declarations are none of the attributes handed over (see Declare_Defaults).
        if (Sax_Declares_Namespace(local)) continue;
        const size_t colon = local.find(':');
        const std::string_view prefix = local.substr(0, colon);
        local.remove_prefix(colon + 1);
        bool named = many && namedDefaults_[k];
        for (size_t i = 0; !many && i < count; ++i) {
          if (names[i].prefixLength == 0 || names[i].Local() != local) continue;
          if (names[i].Prefix() != prefix) return false;
          named = true;
        }
        if (named) continue;
        if (!sharedDefaults_) {
          if (!In_Scope(prefix, declared)) return false;
        } else {
          const std::optional<std::string_view> uri = Namespace_Of(prefix, declared);
          if (!uri) return false;
          defaultsExpanded_.emplace_back(*uri, local);
        }
      } else {
        bool named = false;
        for (size_t i = 0; i < count; ++i) named |= names[i].prefixLength == 0 && names[i].Local() == local;
        if (named) continue;
      }
      if (counted >= 4) continue;
      ++counted;
      // A name beyond ASCII is counted upper-cased, as the reader resolves it.
      const std::int64_t units = wideDefaults_ ? Default_Units(d, local) : std::int64_t(local.size());
      chars += units + 5 + Units(d.value);
    }
    return defaultsExpanded_.size() < 2 || Sax_Names_Apart(defaultsExpanded_);
  }
  // Which of the element's defaults under a prefix the tag's `count` names hold, in
  // namedDefaults_ by their places among those that give a value; false where it holds one's
  // local name under another prefix (see Count_Defaults), or where they could not be hashed.
  bool Name_Defaults(const Element_Defaults& e, const Name* names, size_t count) {
    if (!e.hashed) return false;
    namedDefaults_.assign(e.count, false);
    const std::span<const Default_Local> locals(locals_.data() + e.localsFirst, e.localsCount);
    for (size_t i = 0; i < count; ++i) {
      const Name& n = names[i];
      if (n.prefixLength == 0) continue;
      // The last of that local name (the innermost, as they were declared in order), then
      // those before it.
      for (size_t k = e.byLocal.Find(n.Local(), locals.size(), Local_At{locals});
           k != SaxDeclaredNames::kNone && locals[k].local == n.Local(); k = k == 0 ? SaxDeclaredNames::kNone : k - 1) {
        if (locals[k].prefix != n.Prefix()) return false;
        namedDefaults_[locals[k].at] = true;
      }
    }
    return true;
  }

  // The namespaces the document type declares on an element (`of` its defaults) where its
  // tag leaves them out (the tag's own in inner_ from `first` on): each prefix put in scope,
  // as one written. False where the parser may find fault or read them otherwise: the
  // namespaces of xml and xmlns, the prefixes xml and xmlns, or a prefix undeclared as empty.
  [[gnu::noinline]] bool Declare_Defaults(Element_Of of, size_t first) {
    for (const std::uint32_t at : of) {
      const SaxDefault& d = (*defaults_)[at];
      if (!d.qualified || !Sax_Declares_Namespace(d.attribute)) continue;
      if (d.value == kXmlNamespace || d.value == kXmlnsNamespace) return false;
      // A default namespace changes nothing the reader is given.
      if (d.attribute.size() == kXmlns.size()) continue;
      const std::string_view prefix = std::string_view(d.attribute).substr(kXmlns.size() + 1);
      if (prefix == "xml" || prefix == "xmlns" || d.value.empty()) return false;
      if (!Declared_From(prefix, first) && !Declare(prefix, d.value)) return false;
    }
    return true;
  }

  // Where a point's tag (`of` its defaults) holds fewer than two attributes (the `count`
  // first), the position the reader takes from those the document type gives after them, in
  // the order it declares them, up to two in all. False where one declares a namespace or
  // stands under a prefix.
  [[gnu::noinline]] bool Position_Defaults(Element_Of of, const Name* first, size_t count, std::string_view& latText,
                         std::string_view& lonText) {
    const bool one = count == 1;  // written
    for (const std::uint32_t at : of) {
      const SaxDefault& d = (*defaults_)[at];
      if (d.qualified) return false;
      const std::string_view name = d.attribute;
      if (one && first[0].prefixLength == 0 && first[0].Local() == name) continue;
      if (count == 2) break;
      ++count;
      std::int64_t units = 0;
      const XmlName code = resolve(Handed_Name(d), units);
      if (code == XmlName::Lat) latText = d.value;
      else if (code == XmlName::Lon) lonText = d.value;
    }
    return true;
  }

  // The characters of the default `d`'s name, of local part `local`, as the reader counts
  // them, upper-cased: resolved once a work, as every tag of its element counts it. A local
  // name beyond ASCII is resolved as handed over.
  [[gnu::noinline]] std::int64_t Default_Units(const SaxDefault& d, std::string_view local) {
    std::int64_t& units = defaultUnits_[size_t(&d - defaults_->data())];
    if (units < 0) {
      units = std::int64_t(local.size());
      std::string_view handed = Handed_Name(d);
      if (d.qualified) handed.remove_prefix(handed.find(':') + 1);
      if (!Xml_Plain(local, false)) resolve(handed, units);
    }
    return units;
  }
  // The name of the default `d` (one of defaults_) as the parser hands it over, in UTF-8,
  // where defaults_ may hold it as a document of one-byte characters writes it.
  std::string_view Handed_Name(const SaxDefault& d) const { return prolog_->defaults[size_t(&d - defaults_->data())].attribute; }

  // The attributes a document type gives, which the parser hands over named in UTF-8, named
  // as the tags of a document of one-byte characters write them, in writtenDefaults_ (each
  // where it stands in the prolog's, whose names serve where the reader resolves them);
  // false where a name holds a character the encoding has no byte for.
  bool Write_Defaults(const SaxProlog& prolog) {
    writtenDefaults_ = prolog.defaults;
    writtenTexts_ = SaxTexts();
    const bool latin1 = prolog.encoding == SaxEncoding::Latin1;
    for (SaxDefault& d : writtenDefaults_) {
      if (!d.Changes_Tags() || Xml_Plain(d.attribute, false)) continue;
      std::string written;
      const char* p = d.attribute.data();
      const char* const end = p + d.attribute.size();
      while (p < end) {
        std::uint32_t c = static_cast<unsigned char>(*p);
        const size_t length = c < 0x80 ? 1 : Read_Utf8(p, end, c);
        if (length == 0) return false;
        p += length;
        int byte = c < 0x80 || (latin1 && c <= 0xFF) ? int(c) : -1;
        for (int b = 0x80; byte < 0 && !latin1 && b < 0x100; ++b)
          if (prolog.table[b] == int(c)) byte = b;
        if (byte < 0) return false;
        written.push_back(char(byte));
      }
      d.attribute = writtenTexts_.Keep(written);
    }
    return true;
  }

  // Whether the document type gives the attribute `name` (as written, under its prefix or
  // none) of the element `written` a tokenized type: the parser then hands its value over
  // trimmed, each run of blanks made one (see Tokenized_Units).
  [[gnu::noinline]] bool Tokenized(std::string_view written, std::string_view name) {
    const Element_Defaults* e = Element(written);
    if (!e) return false;
    // One declaration a name (the first), in the order declared, or in order by name once
    // sorted (see kTokenizedLookedOver).
    const std::span<std::uint32_t> of(order_.data() + e->tokenizedFirst, e->tokenizedCount);
    auto name_of = [this](std::uint32_t at) { return std::string_view((*defaults_)[at].attribute); };
    if (of.size() <= kTokenizedLookedOver || e->tokenizedLooks < kTokenizedLooksUnsorted) {
      if (of.size() > kTokenizedLookedOver) ++e->tokenizedLooks;
      return std::any_of(of.begin(), of.end(), [&](std::uint32_t at) { return name_of(at) == name; });
    }
    if (e->tokenizedLooks == kTokenizedLooksUnsorted) {
      std::sort(of.begin(), of.end(), [&](std::uint32_t a, std::uint32_t b) { return name_of(a) < name_of(b); });
      ++e->tokenizedLooks;
    }
    const auto it =
        std::lower_bound(of.begin(), of.end(), name, [&](std::uint32_t at, std::string_view n) { return name_of(at) < n; });
    return it != of.end() && name_of(*it) == name;
  }

  // The prolog's defaults by element, made once a prolog: every tag is looked up among its
  // element's alone. Each element's that give a value, in the order declared, then those of
  // a tokenized type, in the order declared until Tokenized sorts them; the names of those
  // under a prefix as the tags write them (`names`: the prolog's or writtenDefaults_).
  [[gnu::noinline]] void Index_Defaults(const SaxDefaults& given, const SaxDefaults& names) {
    byElement_.clear();
    elementNames_.Clear();
    order_.clear();
    locals_.clear();
    for (Element_Seen& seen : seen_) seen.length = kUnseen;
    // Each list's element, numbered in the order first declared, found among those before by
    // where its name is kept, as the lists of an element share it (see Take_Attribute_List),
    // else by the names of their first lists (elementNames_, which then finds byElement_'s,
    // of the same names in the same order); the lists then laid out by element in one pass.
    std::vector<std::uint32_t> groupOf(given.size()), firsts, starts;
    const auto first_name = [&](size_t k) { return given[firsts[k]].element; };
    SaxByAddress<std::uint32_t> byAddress;  // a group by where its element's name is kept
    for (std::uint32_t i = 0; i < given.size(); ++i) {
      if (!given[i].Changes_Tags()) continue;
      const std::string_view element = given[i].element;
      if (const std::uint32_t* g = byAddress.Find(element.data());
          g && given[firsts[*g]].element.size() == element.size()) {
        groupOf[i] = *g;
        ++starts[*g];
        continue;
      }
      size_t g = elementNames_.Find(element, firsts.size(), first_name);
      if (g == SaxDeclaredNames::kNone) {
        g = firsts.size();
        firsts.push_back(i);
        starts.push_back(0);
        // Names that crowd the table even by the keyed hash: nothing is read ahead.
        if (!elementNames_.Add(firsts.size(), first_name)) {
          elementsHashed_ = false;
          return;
        }
      }
      byAddress.Set(element.data(), std::uint32_t(g));
      groupOf[i] = std::uint32_t(g);
      ++starts[g];
    }
    std::uint32_t laid = 0;
    for (std::uint32_t& start : starts) laid += std::exchange(start, laid);
    std::vector<std::uint32_t> lists(laid);
    for (std::uint32_t i = 0; i < given.size(); ++i)
      if (given[i].Changes_Tags()) lists[starts[groupOf[i]]++] = i;
    byElement_.reserve(firsts.size());
    for (size_t g = 0, from = 0; g < firsts.size(); from = starts[g++]) {
      const std::span<const std::uint32_t> changing(lists.data() + from, starts[g] - from);
      Element_Defaults e;
      e.element = given[changing.front()].element;
      e.first = std::uint32_t(order_.size());
      e.localsFirst = std::uint32_t(locals_.size());
      for (const std::uint32_t at : changing)
        if (given[at].given) order_.push_back(at);
      e.count = std::uint32_t(order_.size()) - e.first;
      for (std::uint32_t k = 0; k < e.count; ++k) {
        const std::string_view name = names[order_[e.first + k]].attribute;
        const size_t colon = name.find(':');
        if (!given[order_[e.first + k]].qualified || Sax_Declares_Namespace(name) || colon == std::string_view::npos) continue;
        locals_.push_back({name.substr(colon + 1), name.substr(0, colon), k});
      }
      e.localsCount = std::uint32_t(locals_.size()) - e.localsFirst;
      std::sort(locals_.begin() + e.localsFirst, locals_.end(),
                [](const Default_Local& a, const Default_Local& b) { return a.local < b.local; });
      const std::span<const Default_Local> locals(locals_.data() + e.localsFirst, e.localsCount);
      e.hashed = true;
      for (size_t k = 0; k < locals.size() && e.hashed; ++k) e.hashed = e.byLocal.Add(k + 1, Local_At{locals});
      e.tokenizedFirst = std::uint32_t(order_.size());
      for (const std::uint32_t at : changing)
        if (given[at].tokenized) order_.push_back(at);
      e.tokenizedCount = std::uint32_t(order_.size()) - e.tokenizedFirst;
      byElement_.push_back(std::move(e));
    }
    elementsHashed_ = true;
  }
  // Whether the document type gives an element two attributes of one local name under
  // prefixes, one attribute where the two stand for one namespace (a fault).
  bool Shared_Defaults(const SaxDefaults& given) const {
    std::vector<std::string_view> locals;
    for (const Element_Defaults& e : byElement_) {
      locals.clear();
      for (std::uint32_t i = e.first; i < e.first + e.count; ++i)
        if (const SaxDefault& d = given[order_[i]]; d.qualified && !Local_Of(d.attribute).empty())
          locals.push_back(Local_Of(d.attribute));
      std::sort(locals.begin(), locals.end());
      if (std::adjacent_find(locals.begin(), locals.end()) != locals.end()) return true;
    }
    return false;
  }
  // The local name of an attribute's name under a prefix, but of a declaration; empty for any
  // other.
  static std::string_view Local_Of(std::string_view name) {
    const size_t colon = name.find(':');
    return Sax_Declares_Namespace(name) || colon == std::string_view::npos ? std::string_view() : name.substr(colon + 1);
  }
  // The defaults of the element `written` (as its document type names it), null for none.
  // Points repeat a few names, looked up at every tag and at every attribute of a tokenized
  // type: those are kept in mind.
  [[gnu::noinline]] const Element_Defaults* Element(std::string_view written) {
    const bool kept = written.size() <= sizeof(Element_Seen::name);
    if (kept)
      for (const Element_Seen& seen : seen_)
        if (seen.length == written.size() && std::memcmp(seen.name, written.data(), written.size()) == 0) return seen.of;
    const Element_Defaults* const of = Find_Element(written);
    if (kept) {
      Element_Seen& seen = seen_[nextSeen_++ % seen_.size()];
      std::memcpy(seen.name, written.data(), written.size());
      seen.length = std::uint8_t(written.size());
      seen.of = of;
    }
    return of;
  }
  // Those of them that give a value: their places in defaults_, in the order declared.
  Element_Of Of_Element(std::string_view written) {
    const Element_Defaults* const e = Element(written);
    return e ? Element_Of{{order_.data() + e->first, e->count}, e} : Element_Of();
  }
  // Of_Element's, or none where the document type gives none.
  Element_Of Defaults_Of(std::string_view written) { return defaults_ ? Of_Element(written) : Element_Of(); }
  const Element_Defaults* Find_Element(std::string_view written) const {
    const size_t at = elementNames_.Find(written, byElement_.size(), Element_Name());
    return at == SaxDeclaredNames::kNone ? nullptr : &byElement_[at];
  }
  // The kth element's name (as SaxDeclaredNames views them).
  Element_Name_At Element_Name() const { return {byElement_}; }

  // The UTF-16 units of the value the parser hands over for `raw`, a value of a tokenized
  // type as Read_Counted_Value takes it: its blanks, tabs and line ends (a CR LF one) and
  // references to a blank made one blank in each run, none at either end; references to a
  // tab or a line end are kept as they stand.
  std::int64_t Tokenized_Units(std::string_view raw) {
    const char* p = raw.data();
    const char* const end = p + raw.size();
    std::int64_t units = 0;
    bool any = false, blank = false;  // a character kept; a blank after it
    while (p < end) {
      const auto c = static_cast<unsigned char>(*p);
      std::int64_t u = 1;
      bool isBlank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
      if (c == '\r') {
        p += end - p >= 2 && p[1] == '\n' ? 2 : 1;
      } else if (c == '&') {
        u = 0;
        reference_.clear();
        p = Read_Reference(p, end, *prolog_, u, &reference_);
        // One skipped: nothing at all.
        if (u == 0) continue;
        isBlank = reference_ == " ";
      } else if (c >= 0x80) {
        const size_t length = Beyond_Ascii(p, end, *prolog_);
        u = Units_Of(length);
        p += length;
      } else {
        ++p;
      }
      if (isBlank) {
        blank = any;
        continue;
      }
      units += u + (blank ? 1 : 0);
      blank = false;
      any = true;
    }
    return units;
  }

  // A value of a tokenized type, as the parser hands it over but for that (plain bytes, or
  // see Handed_Value), as it hands it over, in `out`: trimmed, each run of blanks made one.
  static std::string_view Tokenized_Text(std::string_view raw, std::string& out) {
    out.clear();
    for (const char c : raw)
      if (c != ' ' || (!out.empty() && out.back() != ' ')) out.push_back(c);
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

  // A value as Read_Counted_Value takes it (`raw`, its bytes as written) as the parser hands
  // it over, in `out`: references as their characters (none for one skipped), tabs and
  // line ends as blanks (a CR LF one), characters beyond ASCII in UTF-8.
  std::string_view Handed_Value(std::string_view raw, std::string& out) const {
    out.clear();
    const char* p = raw.data();
    const char* const end = p + raw.size();
    while (p < end) {
      const auto c = static_cast<unsigned char>(*p);
      if (c == '&') {
        std::int64_t units = 0;
        p = Read_Reference(p, end, *prolog_, units, &out);
      } else if (c == '\t' || c == '\n' || c == '\r') {
        out.push_back(' ');
        p += c == '\r' && end - p >= 2 && p[1] == '\n' ? 2 : 1;
      } else {
        const size_t length = c >= 0x80 ? Beyond_Ascii(p, end, *prolog_) : 1;
        Keep(&out, p, length, *prolog_);
        p += length;
      }
    }
    return out;
  }

  // A name of plain ASCII bytes from p; null when none stands there.
  static const char* Read_Name(const char* p, const char* end) {
    if (p == end || !Sax_Name_Byte(*p, true)) return nullptr;
    ++p;
    while (p < end && Sax_Name_Byte(*p, false)) ++p;
    return p;
  }

  // A name from p of plain ASCII bytes or of characters beyond ASCII too that the parser
  // takes in names (Sax_Name_Code, Sax_Latin1_Name_Byte), in UTF-8, ISO-8859-1 or an
  // encoding by table. `wide` is set where it holds one, and the name is then among wide_.
  // Null when none stands there, or one of other characters.
  [[gnu::always_inline]] const char* Read_Any_Name(const char* p, const char* end, bool& wide) {
    wide = false;
    const char* const q = Read_Name(p, end);
    const char* const stop = q ? q : p;
    if (stop == end || static_cast<unsigned char>(*stop) < 0x80) [[likely]] return q;
    return Read_Wide_Name(p, stop, end, wide);
  }

  // Read_Any_Name's name from p, of ASCII up to `stop`, where a byte beyond ASCII stands.
  [[gnu::noinline]] const char* Read_Wide_Name(const char* p, const char* stop, const char* end, bool& wide) {
    // One met lately is known to be one.
    const char* const nameEnd = Wide_Name_End(stop, end);
    const std::string_view name(p, size_t(nameEnd - p));
    if (!Known_Wide(name)) {
      std::string_view given;
      if (!Name_Taken(name, *prolog_, given_, given)) return nullptr;
      Wide_Name& learnt = wide_[nextWide_++ % wide_.size()];
      learnt.bytes.assign(name);
      learnt.code = resolve(given, learnt.upper);
      learnt.given = Xml_Units(given);
    }
    wide = true;
    return nameEnd;
  }

  // A name beyond ASCII met lately: its bytes, its code and its characters upper-cased (as
  // a start tag's are counted) and as given (an end tag's).
  struct Wide_Name {
    std::string bytes;
    XmlName code = XmlName::Other;
    std::int64_t upper = 0, given = 0;
  };
  const Wide_Name* Known_Wide(std::string_view name) const {
    for (const Wide_Name& w : wide_)
      if (w.bytes == name) return &w;
    return nullptr;
  }

  // Where a name from p that may hold bytes beyond ASCII runs to: the first byte no name
  // holds.
  static const char* Wide_Name_End(const char* p, const char* end) {
    while (p < end && (static_cast<unsigned char>(*p) >= 0x80 || Sax_Name_Byte(*p, false))) ++p;
    return p;
  }
  // A name from p that may hold characters beyond ASCII (as a processing instruction's
  // target or a skipped reference's), where the parser takes it as one (see Name_Taken):
  // after it, or null.
  [[gnu::noinline]] static const char* Taken_Wide_Name(const char* p, const char* end, const SaxProlog& prolog) {
    const char* const q = Wide_Name_End(p, end);
    std::string out;
    std::string_view given;
    return Name_Taken(std::string_view(p, size_t(q - p)), prolog, out, given) ? q : nullptr;
  }
  // Whether the parser takes `name`, of the document's bytes, as a name: in UTF-8 as
  // Sax_Name takes it, in ISO-8859-1 as Sax_Latin1_Name_Byte, in an encoding by table its
  // characters as Sax_Name; none in another encoding. `given` is then the name as the parser
  // hands it over, in UTF-8 (made in `out` for a one-byte encoding).
  static bool Name_Taken(std::string_view name, const SaxProlog& prolog, std::string& out, std::string_view& given) {
    given = name;
    switch (prolog.encoding) {
      case SaxEncoding::Utf8:
        return Sax_Name(name);
      case SaxEncoding::Latin1:
        for (size_t i = 0; i < name.size(); ++i)
          if (!Sax_Latin1_Name_Byte(static_cast<unsigned char>(name[i]), i == 0)) return false;
        Given_Name(name, prolog, out);
        given = out;
        return !name.empty();
      case SaxEncoding::Table:
        if (!Given_Name(name, prolog, out)) return false;
        given = out;
        return Sax_Name(given);
      default:
        return false;
    }
  }

  // A name of a document in a one-byte encoding as the parser hands it over, in UTF-8, into
  // `out`; false where a byte has no character.
  bool To_Given(std::string_view name, std::string& out) const { return Given_Name(name, *prolog_, out); }
  static bool Given_Name(std::string_view name, const SaxProlog& prolog, std::string& out) {
    out.clear();
    const bool latin1 = prolog.encoding == SaxEncoding::Latin1;
    for (const char b : name) {
      const auto c = static_cast<unsigned char>(b);
      const int code = c < 0x80 || latin1 ? c : prolog.table[c];
      if (code < 0) return false;
      Put_Utf8(out, std::uint32_t(code));
    }
    return true;
  }
  // An element's name as written, as its document type names it (in UTF-8) where it gives
  // defaults: made in written_, which serves while its tag is read.
  std::string_view Typed_Name(std::string_view written) {
    if (!defaults_ || prolog_->encoding == SaxEncoding::Utf8 || Xml_Plain(written, false) || !To_Given(written, written_))
      return written;
    return written_;
  }

  // The next thing in a start tag after p (its name or its last attribute): the tag's ">"
  // or "/" (`name` empty), or an attribute's name after a blank (`name` set to it, `wide`
  // where it holds characters beyond ASCII); where it stands, or null for anything else.
  const char* Next_Attribute(const char* p, const char* end, std::string_view& name, bool& wide) {
    const char* q = p;
    while (q < end && Blank(*q)) ++q;
    if (q == end) return nullptr;
    name = {};
    wide = false;
    if (*q == '>' || *q == '/') return q;
    if (q == p) return nullptr;
    const char* const nameEnd = Read_Any_Name(q, end, wide);
    if (!nameEnd) return nullptr;
    name = std::string_view(q, size_t(nameEnd - q));
    return q;
  }

  // The UTF-16 units, as the reader counts characters, of a character of `length` bytes in
  // a text: a character of four bytes in UTF-8 is two; a line end of two bytes is one.
  static int Units_Of(size_t length) { return length == 4 ? 2 : 1; }

  // The bytes of one character beyond ASCII at p, one XML takes: in UTF-8 of two to four
  // bytes (see Read_Utf8), in ISO-8859-1 every byte, in an encoding by table every byte
  // the table gives a character (each of the first plane); 0 for anything else.
  static size_t Beyond_Ascii(const char* p, const char* end, const SaxProlog& prolog) {
    const SaxEncoding encoding = prolog.encoding;
    if (encoding == SaxEncoding::Latin1) return 1;
    if (encoding == SaxEncoding::Table) return prolog.table[static_cast<unsigned char>(*p)] >= 0 ? 1 : 0;
    std::uint32_t c = 0;
    return encoding == SaxEncoding::Utf8 ? Read_Utf8(p, end, c) : 0;
  }

  // The bytes of one character at p of a comment or a section: printable ASCII, a tab, a
  // line feed, a line end of CR LF or CR alone (one line feed, as the parser hands it over),
  // or a character beyond ASCII as Beyond_Ascii takes it; 0 for anything else.
  static size_t Plain_Character(const char* p, const char* end, const SaxProlog& prolog) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80) return Beyond_Ascii(p, end, prolog);
    if (c == '\r') return end - p >= 2 && p[1] == '\n' ? 2 : 1;
    if (c < ' ' && c != '\t' && c != '\n') return 0;
    return 1;
  }

  // A comment from its "<!--" at p: after its "-->", or null where it stands otherwise. Its
  // characters are those Plain_Character takes; no "--" within. The parser hands nothing over for it.
  static const char* Skip_Comment(const char* p, const char* end, const SaxProlog& prolog) {
    p += 4;
    while (p < end) {
      if (*p == '-' && end - p >= 2 && p[1] == '-') return end - p >= 3 && p[2] == '>' ? p + 3 : nullptr;
      const size_t length = Plain_Character(p, end, prolog);
      if (length == 0) return nullptr;
      p += length;
    }
    return nullptr;
  }
  // A processing instruction from its "<?" at p: after its "?>", or null where it stands
  // otherwise. Its target a name but "xml" in any case (the parser finds fault with those),
  // then "?>", or a blank and characters Plain_Character takes up to the first "?>".
  // The parser hands nothing over for it either.
  static const char* Skip_Instruction(const char* p, const char* end, const SaxProlog& prolog) {
    const char* const target = p + 2;
    p = Read_Name(target, end);
    if (const char* const stop = p ? p : target; stop < end && static_cast<unsigned char>(*stop) >= 0x80)
      p = Taken_Wide_Name(target, end, prolog);
    if (!p || p == end || Named(std::string_view(target, size_t(p - target)), "XML")) return nullptr;
    if (*p == '?') return end - p >= 2 && p[1] == '>' ? p + 2 : nullptr;
    if (!Blank(*p)) return nullptr;
    while (p < end) {
      if (*p == '?' && end - p >= 2 && p[1] == '>') return p + 2;
      const size_t length = Plain_Character(p, end, prolog);
      if (length == 0) return nullptr;
      p += length;
    }
    return nullptr;
  }
  // A comment or a processing instruction at p, of which the parser hands nothing over.
  static bool Silent_At(const char* p, const char* end) {
    return end - p >= 2 && p[0] == '<' && (p[1] == '?' || (end - p >= 4 && Is(std::string_view(p, 4), "<!--")));
  }
  // After the comment or the processing instruction at p (see Silent_At), or null.
  static const char* Skip_Silent(const char* p, const char* end, const SaxProlog& prolog) {
    return p[1] == '?' ? Skip_Instruction(p, end, prolog) : Skip_Comment(p, end, prolog);
  }

  // A character's bytes in UTF-8 (see ::Put_Utf8) after `out`.
  static void Put_Utf8(std::string& out, std::uint32_t c) {
    char bytes[4];
    out.append(bytes, size_t(::Put_Utf8(bytes, c)));
  }

  // Appends to `kept` (when there is one) the character of `length` bytes at p as the parser
  // hands it over: a line end as a line feed, a character of a one-byte encoding in UTF-8.
  static void Keep(std::string* kept, const char* p, size_t length, const SaxProlog& prolog) {
    if (!kept) return;
    const auto c = static_cast<unsigned char>(*p);
    if (c == '\r') kept->push_back('\n');
    else if (c >= 0x80 && prolog.encoding == SaxEncoding::Latin1) Put_Utf8(*kept, c);
    else if (c >= 0x80 && prolog.encoding == SaxEncoding::Table) Put_Utf8(*kept, std::uint32_t(prolog.table[c]));
    else kept->append(p, length);
  }

  // The text of an element within a point, from p to the byte after it: printable ASCII as
  // Text_Byte takes it and "]" where Bracket_In_Text takes it, the five references every
  // document has (one character each; the parser refuses declarations of others) and, where
  // the parser skips them, others (see Read_Reference), character references, characters
  // beyond ASCII as Beyond_Ascii takes them, line ends (a CR LF one character, as the parser
  // hands it over), comments and processing instructions (nothing handed over) and sections
  // whose characters are those, with "]" and "<" and "&" as they stand; its characters as
  // the reader counts them are added to `chars`, and the text the parser hands over for them
  // to `kept` when there is one. Null where a reference, a section, a comment, a processing
  // instruction or a byte beyond ASCII stands otherwise.
  static const char* Read_Text(const char* p, const char* end, const SaxProlog& prolog, std::int64_t& chars,
                               std::string* kept = nullptr) {
    constexpr std::string_view kSection = "<![CDATA[";
    while (p < end) {
      const auto c = static_cast<unsigned char>(*p);
      size_t length = 1;
      if (c == '<') {
        if (Silent_At(p, end)) {
          p = Skip_Silent(p, end, prolog);
          if (!p) return nullptr;
          continue;
        }
        if (size_t(end - p) < kSection.size() || std::string_view(p, kSection.size()) != kSection) return p;
        p = Read_Section(p + kSection.size(), end, prolog, chars, kept);
        if (!p) return nullptr;
        continue;
      }
      if (c == '&') {
        p = Read_Reference(p, end, prolog, chars, kept);
        if (!p) return nullptr;
        continue;
      }
      if (c >= 0x80) {
        length = Beyond_Ascii(p, end, prolog);
        if (length == 0) return nullptr;
      } else if (c == '\r') {
        // A line end: the parser hands a CR LF or a CR alone over as one line feed.
        length = end - p >= 2 && p[1] == '\n' ? 2 : 1;
      } else if (!Text_Byte(char(c)) && (c != ']' || !Bracket_In_Text(p, end))) {
        return p;
      }
      Keep(kept, p, length, prolog);
      p += length;
      chars += Units_Of(length);
    }
    return p;
  }

  // One of the five references every document has (one character each; the parser refuses
  // declarations of others) or a character reference, from its "&" at p: after its ";", its
  // UTF-16 units added to `chars` and its character in UTF-8 to `kept` when there is one; or
  // null. Where the prolog says the parser skips references never declared, a reference to
  // any other entity too, of a name the parser takes (see Skipped_Wide), of which nothing is
  // handed over.
  static const char* Read_Reference(const char* p, const char* end, const SaxProlog& prolog, std::int64_t& chars,
                                    std::string* kept = nullptr) {
    constexpr std::string_view kReferences[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    constexpr char kReferenced[] = {'&', '<', '>', '"', '\''};
    for (size_t r = 0; r < std::size(kReferences); ++r)
      if (size_t(end - p) >= kReferences[r].size() && std::string_view(p, kReferences[r].size()) == kReferences[r]) {
        if (kept) kept->push_back(kReferenced[r]);
        ++chars;
        return p + kReferences[r].size();
      }
    if (prolog.skipsUndeclared && end - p >= 2 && p[1] != '#') {
      const char* const nameEnd = Read_Name(p + 1, end);
      if (nameEnd && nameEnd < end && *nameEnd == ';') return nameEnd + 1;
      return Skipped_Wide(p + 1, end, prolog);
    }
    return Read_Character_Reference(p, end, chars, kept);
  }

  // A skipped reference's name from p, holding characters beyond ASCII, in UTF-8, ISO-8859-1
  // or an encoding by table, as the parser takes names (as Read_Wide_Name): after its ";",
  // or null. No colon: the parse without namespace processing takes one, but where a
  // document turns out to need that processing (a fault after it among them), the parse
  // with it refuses the name, and what was read ahead must be what that parse reads.
  [[gnu::noinline]] static const char* Skipped_Wide(const char* p, const char* end, const SaxProlog& prolog) {
    const char* const q = Taken_Wide_Name(p, end, prolog);
    return q && q < end && *q == ';' ? q + 1 : nullptr;
  }

  // A character reference from its "&" at p ("&#233;", "&#xE9;"), of a character XML takes,
  // in at most eight digits: after its ";", its UTF-16 units added to `chars` and its
  // character in UTF-8 to `kept` when there is one; or null.
  static const char* Read_Character_Reference(const char* p, const char* end, std::int64_t& chars, std::string* kept) {
    if (end - p < 4 || p[1] != '#') return nullptr;
    const bool hex = p[2] == 'x';
    p += hex ? 3 : 2;
    std::uint32_t value = 0;
    int digits = 0;
    for (; p < end && *p != ';'; ++p, ++digits) {
      const char c = *p;
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0 || digits == 8) return nullptr;
      value = value * (hex ? 16 : 10) + std::uint32_t(d);
    }
    if (p == end || digits == 0) return nullptr;
    const bool character = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                           (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
    if (!character) return nullptr;
    chars += value >= 0x10000 ? 2 : 1;
    if (kept) Put_Utf8(*kept, value);
    return p + 1;
  }

  // A section's characters from p (after its "<![CDATA["), counted into `chars` and kept as
  // Keep keeps them: after its "]]>", or null. Its characters are those Plain_Character takes.
  static const char* Read_Section(const char* p, const char* end, const SaxProlog& prolog, std::int64_t& chars,
                                  std::string* kept) {
    while (p < end) {
      if (*p == ']' && end - p >= 3 && p[1] == ']' && p[2] == '>') return p + 3;
      const size_t length = Plain_Character(p, end, prolog);
      if (length == 0) return nullptr;
      Keep(kept, p, length, prolog);
      p += length;
      chars += Units_Of(length);
    }
    return nullptr;
  }

  // "=" and the opening quote after an attribute's name at p, blanks around the "=": after
  // the quote (`quote` set to it), or null.
  [[gnu::always_inline]] static const char* Value_Start(const char* p, const char* end, char& quote) {
    while (p < end && Blank(*p)) ++p;
    if (p == end || *p != '=') return nullptr;
    ++p;
    while (p < end && Blank(*p)) ++p;
    if (p == end || (*p != '"' && *p != '\'')) return nullptr;
    quote = *p;
    return p + 1;
  }

  // "=" and a quoted value after an attribute's name at p, blanks around the "=", the value
  // as Value_Byte takes it: after its closing quote (`value` set to it), or null.
  [[gnu::always_inline]] static const char* Read_Value(const char* p, const char* end, std::string_view& value) {
    char quote = 0;
    p = Value_Start(p, end, quote);
    if (!p) return nullptr;
    const char* const from = p;
    while (p < end && Value_Byte(*p, quote)) ++p;
    if (p == end || *p != quote) return nullptr;
    value = std::string_view(from, size_t(p - from));
    return p + 1;
  }

  // An element's name from p, with a prefix or none: after it, or null; `local` is set to
  // the part after the prefix, `prefix` to the prefix (empty for none), `wide` where the
  // local name holds characters beyond ASCII.
  [[gnu::always_inline]] const char* Read_Qualified(const char* p, const char* end, std::string_view& prefix, std::string_view& local,
                             bool& wide) {
    const char* nameEnd = Read_Any_Name(p, end, wide);
    if (!nameEnd) return nullptr;
    prefix = {};
    local = std::string_view(p, size_t(nameEnd - p));
    if (nameEnd < end && *nameEnd == ':') {
      prefix = local;
      const char* const localStart = nameEnd + 1;
      nameEnd = Read_Any_Name(localStart, end, wide);
      if (!nameEnd) return nullptr;
      local = std::string_view(localStart, size_t(nameEnd - localStart));
    }
    return nameEnd;
  }

  static constexpr std::string_view kXmlns = "xmlns";

  // Whether a prefix may stand before a name here: one in scope, declared by the document's
  // open elements or by elements of the point around it, or xml, always in scope.
  bool In_Scope(std::string_view prefix, const SaxScope& declared) {
    if (prefix == "xml") return true;
    // Those declared within the point as written; those of the open elements as the parser
    // handed them over, in UTF-8, where another prefix's bytes in a one-byte encoding may
    // spell one.
    if (Inner_Find(prefix) != kNone) return true;
    if (prolog_->encoding != SaxEncoding::Utf8) [[unlikely]] return Declared_Given(prefix, declared);
    return declared.Namespace(prefix) != nullptr;
  }
  // In_Scope's look among the prefixes of the open elements, for one written in a one-byte
  // encoding.
  [[gnu::noinline]] bool Declared_Given(std::string_view prefix, const SaxScope& declared) {
    if (!Xml_Plain(prefix, false)) {
      if (!To_Given(prefix, given_)) return false;
      prefix = given_;
    }
    return declared.Namespace(prefix) != nullptr;
  }

  // A namespace declaration of the element `written` (as its type names it) from the byte
  // after its "xmlns" at p: ":prefix" or nothing, then "=" and the value as
  // Read_Counted_Value takes it, the namespace the parser hands over for it; after its
  // closing quote, the prefix put in scope (inner_), or null where the parser finds fault
  // with it or may read it otherwise: a prefix declared twice in the tag (inner_ from
  // `first` on), xmlns, xml (but to its own namespace), a second default (`defaulted`), the
  // namespaces of xml and xmlns, a prefix undeclared as empty, or one a stranger wrote to
  // fall on a few slots (see Declare). Other prefixes beginning with "xml" ("xmlp",
  // "XMLNS") are as any other.
  const char* Read_Declaration(const char* p, const char* end, size_t first, bool& defaulted, std::string_view written) {
    const char* const name = p - kXmlns.size();
    std::string_view prefix;
    if (p < end && *p == ':') {
      bool wide = false;
      const char* const prefixEnd = Read_Any_Name(p + 1, end, wide);
      if (!prefixEnd) return nullptr;
      prefix = std::string_view(p + 1, size_t(prefixEnd - p - 1));
      if (prefix == "xmlns" || Declared_From(prefix, first)) return nullptr;
      p = prefixEnd;
    } else if (defaulted) {
      return nullptr;
    }
    std::string_view uri;
    // Mostly plain bytes, of a type that keeps them as they stand.
    const bool tokenized = tokenized_ && Tokenized(written, std::string_view(name, size_t(p - name)));
    const char* const value = p;
    p = tokenized ? nullptr : Read_Value(p, end, uri);
    if (!p) p = Read_Namespace(value, end, tokenized, uri);
    // The prefix xml may be declared to its own namespace alone.
    if (p && prefix == "xml" && uri == kXmlNamespace) return Declare(prefix, uri) ? p : nullptr;
    if (!p || prefix == "xml" || uri == kXmlNamespace || uri == kXmlnsNamespace || (!prefix.empty() && uri.empty())) return nullptr;
    if (prefix.empty()) defaulted = true;
    else if (!Declare(prefix, uri)) return nullptr;
    return p;
  }

  // A declaration's value as Read_Counted_Value takes it, from p: after it, or null; the
  // namespace as the parser hands it over (see Handed_Value, Tokenized_Text), in UTF-8, in
  // `uri`, which holds while the point is read.
  [[gnu::noinline]] const char* Read_Namespace(const char* p, const char* end, bool tokenized, std::string_view& uri) {
    std::int64_t units = 0;
    std::string_view raw;
    p = Read_Counted_Value(p, end, units, raw);
    if (!p) return nullptr;
    if (uris_.size() == urisHeld_) uris_.emplace_back();
    std::string& held = uris_[urisHeld_++];
    const std::string_view handed = Handed_Value(raw, value_);
    if (tokenized) Tokenized_Text(handed, held);
    else held.assign(handed);
    uri = held;
    return p;
  }

  // How a name stands among those before it in slots_ (see Place).
  enum class Placed : std::uint8_t { Free, Same, Crowded };
  // Whether one of the `count` names before, `looked` or more, is the attribute's name as
  // written: all are kept in a table by hash (slots_), so that a tag of thousands is read in
  // their number's time.
  Placed Unseen(const Name& attribute, const Name* names, size_t count, size_t looked) {
    // Half full at most, so that a look ends soon at a free slot.
    if (count == looked || 2 * count >= slots_.size()) {
      slots_.assign(std::max<size_t>(4 * count, 64), 0);
      for (size_t i = 0; i < count; ++i)
        if (const Placed placed = Place(names, i); placed != Placed::Free) return placed;
    }
    return Place(names, count, &attribute);
  }
  static bool Same_Name(const Name& a, const Name& b) {
    // Mostly told apart by their lengths or their last bytes (lat, lon), without a call.
    const std::uint32_t n = a.localLength;
    return n == b.localLength && a.local[n - 1] == b.local[n - 1] && (a.prefixLength > 0) == (b.prefixLength > 0) &&
           a.Local() == b.Local();
  }
  // Whether two names alike (Same_Name) are one written twice, a fault, rather than one
  // local name under two prefixes, one attribute only where they stand for one namespace:
  // such a pair is noted (shared_), for Namespaces_Apart once the tag is read.
  bool Twice(const Name& a, const Name& b) {
    if (a.prefixLength == 0 || a.Prefix() == b.Prefix()) return true;
    shared_ = true;
    return false;
  }
  // Whether the names under prefixes among the `count` are each in their namespace once, as
  // the parser finds them. The namespaces compare as the parser hands them over, in UTF-8;
  // the local names as written, in the document's one encoding.
  [[gnu::noinline]] bool Namespaces_Apart(const Name* names, size_t count, const SaxScope& declared) {
    expanded_.clear();
    for (size_t i = 0; i < count; ++i) {
      if (names[i].prefixLength == 0) continue;
      const std::optional<std::string_view> uri = Namespace_Of(names[i].Prefix(), declared);
      if (!uri) return false;
      expanded_.emplace_back(*uri, names[i].Local());
    }
    return Sax_Names_Apart(expanded_);
  }
  // The namespace a prefix written here stands for, in UTF-8, by its innermost declaration:
  // within the point (prefixes as written, or of ASCII where a document type gives them), or
  // on the open elements (as the parser handed them over); none where there is none.
  std::optional<std::string_view> Namespace_Of(std::string_view prefix, const SaxScope& declared) {
    if (prefix == "xml") return kXmlNamespace;
    if (const size_t i = Inner_Find(prefix); i != kNone) return innerUris_[i];
    if (prolog_->encoding != SaxEncoding::Utf8 && !Xml_Plain(prefix, false)) {
      if (!To_Given(prefix, given_)) return std::nullopt;
      prefix = given_;
    }
    if (const std::string* uri = declared.Namespace(prefix)) return std::string_view(*uri);
    return std::nullopt;
  }
  // The ith prefix declared within the point being read.
  auto Inner_Name() const {
    return [this](size_t i) { return inner_[i]; };
  }
  // A prefix declared within the point being read, and its namespace: false where its
  // prefixes fall on a few slots even by the keyed hash (see SaxDeclaredNames), and the point
  // is left to the parser.
  [[nodiscard]] bool Declare(std::string_view prefix, std::string_view uri) {
    inner_.push_back(prefix);
    innerUris_.push_back(uri);
    return innerNames_.Add(inner_.size(), Inner_Name());
  }
  // At every element's end, those of the elements from the `scope`th on leave the scope: in
  // line where it declared nothing.
  [[gnu::always_inline]] void Leave_Scope(size_t scope) {
    if (inner_.size() != scope) [[unlikely]] Leave_Declared(scope);
  }
  [[gnu::noinline]] void Leave_Declared(size_t scope) {
    innerNames_.Leave(inner_.size(), scope, Inner_Name());
    inner_.resize(scope);
    innerUris_.resize(scope);
  }
  // The innermost declaration within the point of a prefix, by its place in inner_ (kNone:
  // none), as the parser looks it up; and whether it is one from the `first`th on (one of a
  // tag's own).
  static constexpr size_t kNone = SaxDeclaredNames::kNone;
  size_t Inner_Find(std::string_view prefix) const { return innerNames_.Find(prefix, inner_.size(), Inner_Name()); }
  bool Declared_From(std::string_view prefix, size_t first) const {
    const size_t at = Inner_Find(prefix);
    return at != kNone && at >= first;
  }
  // Puts the `index`th name (`name`, or names[index]) in slots_, where none is the same: from
  // the slot of its hash (Sax_Hash of its name as written) to the first free one. (Two of
  // one local name under two prefixes seldom meet so: see Read_Attributes.) Names written
  // to fall on one slot can't make it slow: a look that runs long ends (Crowded), and the
  // tag's names are told apart by order instead (All_Unlike).
  [[gnu::always_inline]] Placed Place(const Name* names, size_t index, const Name* name = nullptr) {
    const Name& n = name ? *name : names[index];
    // The name as written: its prefix and colon, and its local name.
    const size_t before = n.prefixLength > 0 ? n.prefixLength + 1 : 0;
    const std::uint32_t h = Sax_Hash(std::string_view(n.local - before, before + n.localLength));
    const size_t mask = slots_.size() - 1;
    for (size_t at = h & mask, look = 0;; at = (at + 1) & mask) {
      const std::uint32_t held = slots_[at];
      if (held == 0) {
        slots_[at] = std::uint32_t(index + 1);
        return Placed::Free;
      }
      if (Same_Name(names[held - 1], n) && Twice(names[held - 1], n)) return Placed::Same;
      if (++look == kSaxLongestLook) return Placed::Crowded;
    }
  }
  // Whether none of the `count` names is written twice (see Twice), told by sorting them: in
  // n log n time, however they were written.
  bool All_Unlike(const Name* names, size_t count) {
    sorted_.assign(names, names + count);
    auto key = [](const Name& n) { return std::tuple(n.prefixLength > 0, n.Local(), n.Prefix()); };
    std::sort(sorted_.begin(), sorted_.end(), [&](const Name& a, const Name& b) { return key(a) < key(b); });
    return std::adjacent_find(sorted_.begin(), sorted_.end(),
                              [&](const Name& a, const Name& b) { return Same_Name(a, b) && Twice(a, b); }) == sorted_.end();
  }

  // An attribute's name in a start tag read from bytes, from q, whose first part `name` runs
  // to nameEnd: after it, the name in `taken` (`wide` where its local name holds characters
  // beyond ASCII), or null. Names beginning with "xml" ("xmlid", "p:xmlns", "xmlp:a") are
  // the element's own, as the parser hands them over; "xmlns" alone and before a colon
  // declares (see Read_Declaration).
  [[gnu::always_inline]] const char* Attribute_Name(const char* q, const char* nameEnd, const char* end,
                                                    std::string_view name, bool& wide, Name& taken) {
    taken = {q, std::uint32_t(name.size()), 0};
    if (nameEnd == end || *nameEnd != ':') return nameEnd;
    std::string_view prefix, local;
    nameEnd = Read_Qualified(q, end, prefix, local, wide);
    if (!nameEnd) return nullptr;
    taken = {local.data(), std::uint32_t(local.size()), std::uint32_t(prefix.size())};
    return nameEnd;
  }

  // The attributes a start tag within a point may hold, from the blank after its name, up to
  // its ">" or the "/" of its "/>" (or null where it holds anything else), each after a
  // blank: namespace declarations as Read_Declaration takes them; and attributes named as
  // Attribute_Name takes them, without a prefix or with one in scope (declared anywhere in
  // the tag too) or the prefix xml, each name once and each local name once in
  // a namespace (see Twice), their values as Read_Counted_Value takes them, which the
  // reader counts by their local names as it counts a start tag's first four (`chars`) and
  // otherwise leaves. With `position` (the names of the first two), those of a point's own
  // tag after its first two (see Read_Point), from the end of the second, `defaulted` where
  // a default namespace stood before them. Those the document type gives the element (named
  // `written`) follow.
  const char* Read_Attributes(const char* p, const char* end, const SaxScope& declared, std::int64_t& chars,
                              std::string_view written, const Name* position = nullptr, bool defaulted = false) {
    // Left unset until used.
    Name few[kLookedOver];
    Name* names = few;
    size_t count = 0;
    if (position) names[count++] = position[0], names[count++] = position[1];
    // The point's own declarations are all in inner_; an inner element's follow its
    // elders'.
    const size_t before = position ? 0 : inner_.size();
    // Names that fell on one place of slots_: told apart once all are read. Names under
    // prefixes, two of one local name under two being one attribute where they stand for one
    // namespace: among more than are looked over, told apart by their namespaces where they
    // stand under more than one prefix (the first in `prefix`).
    bool crowded = false, prefixes = false;
    std::string_view prefix;
    if (!position) shared_ = false;
    for (;;) {
      std::string_view name;
      bool wide = false;
      const char* const q = Next_Attribute(p, end, name, wide);
      if (!q) return nullptr;
      if (*q == '>' || *q == '/') {
        if (*q == '/' && (end - q < 2 || q[1] != '>')) return nullptr;
        if (crowded && !All_Unlike(names, count)) return nullptr;
        if (count > kLookedOver && prefixes) shared_ = true;
        // Prefixes are looked up once the tag's own declarations, and those its type gives,
        // are all known.
        const Element_Of of = Defaults_Of(written);
        if (qualified_ && !Declare_Defaults(of, before)) return nullptr;
        for (size_t i = 0; i < count; ++i)
          if (names[i].prefixLength > 0 && !In_Scope(names[i].Prefix(), declared)) return nullptr;
        if (shared_ && !Namespaces_Apart(names, count, declared)) return nullptr;
        if (defaults_ && !Count_Defaults(of, names, count, chars, declared)) return nullptr;
        return q;
      }
      const char* nameEnd = q + name.size();
      if (name == kXmlns) {
        p = Read_Declaration(nameEnd, end, before, defaulted, written);
        if (!p) return nullptr;
        continue;
      }
      // An attribute of the element's own.
      Name attribute;
      nameEnd = Attribute_Name(q, nameEnd, end, name, wide, attribute);
      if (!nameEnd) return nullptr;
      if (attribute.prefixLength > 0) {
        if (prefix.empty()) prefix = attribute.Prefix();
        else prefixes |= attribute.Prefix() != prefix;
      }
      // Each name once; one local name under two prefixes may be one attribute too.
      if (count < kLookedOver) {
        for (size_t i = 0; i < count; ++i)
          if (Same_Name(names[i], attribute) && Twice(names[i], attribute)) return nullptr;
      } else if (!crowded) {
        const Placed placed = Unseen(attribute, names, count, kLookedOver);
        if (placed == Placed::Same) return nullptr;
        crowded = placed == Placed::Crowded;
      }
      if (count == kLookedOver) many_.assign(few, few + count);
      if (count >= kLookedOver) {
        many_.push_back(attribute);
        names = many_.data();
      } else {
        names[count] = attribute;
      }
      ++count;
      std::int64_t units = 0;
      std::string_view raw;
      p = Read_Counted_Value(nameEnd, end, units, raw);
      if (!p) return nullptr;
      if (tokenized_ && count <= 4 && Tokenized(written, std::string_view(q, size_t(nameEnd - q))))
        units = Tokenized_Units(raw);
      if (count <= 4) {
        // A name beyond ASCII is counted upper-cased, as the reader resolves it.
        const std::int64_t nameUnits = wide ? Known_Wide(attribute.Local())->upper : attribute.localLength;
        chars += nameUnits + 5 + units;
      }
    }
  }

  // "=" and a quoted value after an attribute's name at p, blanks around the "=", of which
  // the reader only counts the characters the parser hands over (`units`): printable ASCII
  // but "<", "&" and the quote, the five references and character references (their
  // characters), blanks, tabs and line ends (each a blank, a CR LF one), characters beyond
  // ASCII as Beyond_Ascii takes them. After its closing quote (`raw`: its bytes as written),
  // or null.
  [[gnu::always_inline]] const char* Read_Counted_Value(const char* p, const char* end, std::int64_t& units,
                                                        std::string_view& raw) const {
    char quote = 0;
    p = Value_Start(p, end, quote);
    if (!p) return nullptr;
    const char* const start = p;
    for (;;) {
      // Mostly plain bytes to the quote.
      const char* const from = p;
      while (p < end && Value_Byte(*p, quote)) ++p;
      units += p - from;
      if (p == end) return nullptr;
      const auto c = static_cast<unsigned char>(*p);
      if (c == static_cast<unsigned char>(quote)) {
        raw = std::string_view(start, size_t(p - start));
        return p + 1;
      }
      if (c == '&') {
        p = Read_Reference(p, end, *prolog_, units);
        if (!p) return nullptr;
      } else if (c == '\t' || c == '\n' || c == '\r') {
        p += c == '\r' && end - p >= 2 && p[1] == '\n' ? 2 : 1;
        ++units;
      } else if (c >= 0x80) {
        const size_t length = Beyond_Ascii(p, end, *prolog_);
        if (length == 0) return nullptr;
        p += length;
        units += Units_Of(length);
      } else {
        return nullptr;
      }
    }
  }

  // One of the first two attributes of a point's own tag, from its name at q, of its
  // first part `name` (`wide` where it holds characters beyond ASCII) up to p: after its
  // value, or null; the attribute's name in `taken`. Lat and lon are mostly these, in
  // either order, mostly of plain values (see Read_Value), and the reader takes the
  // position from the last of each, by local name; a name of another case is one (LAT, as the reader
  // resolves names). Any other attribute is counted, its value as Read_Counted_Value takes
  // it. Names are those Read_Attributes takes.
  const char* First_Attribute(const char* q, const char* p, const char* end, std::string_view name, bool wide,
                              std::string_view typed, Name& taken, std::string_view& latText, std::string_view& lonText,
                              std::int64_t& chars) {
    taken = {q, std::uint32_t(name.size()), 0};
    std::int64_t units = std::int64_t(name.size());
    XmlName code = Is(name, "lat") ? XmlName::Lat : Is(name, "lon") ? XmlName::Lon : XmlName::Other;
    if (code == XmlName::Other) {
      p = Attribute_Name(q, p, end, name, wide, taken);
      if (!p) return nullptr;
      if (wide) {
        const Wide_Name& w = *Known_Wide(taken.Local());
        code = w.code;
        units = w.upper;
      } else {
        code = resolve(taken.Local(), units);
      }
      name = std::string_view(q, size_t(p - q));
    }
    const bool tokenized = tokenized_ && Tokenized(typed, name);
    const bool position = code == XmlName::Lat || code == XmlName::Lon;
    std::string_view& text = code == XmlName::Lat ? latText : lonText;
    std::string& kept = code == XmlName::Lat ? latToken_ : lonToken_;
    if (position) {
      if (const char* const after = Read_Value(p, end, text)) {
        if (tokenized) text = Tokenized_Text(text, kept);
        chars += units + 5 + std::int64_t(text.size());
        return after;
      }
    }
    // Written otherwise than as handed over, or only counted.
    std::int64_t valueUnits = 0;
    std::string_view raw;
    p = Read_Counted_Value(p, end, valueUnits, raw);
    if (!p) return nullptr;
    if (tokenized) valueUnits = Tokenized_Units(raw);
    if (position) {
      const std::string_view handed = Handed_Value(raw, value_);
      text = tokenized ? Tokenized_Text(handed, kept) : std::string_view(kept.assign(handed));
    }
    chars += units + 5 + valueUnits;
    return p;
  }

  // A point in the common form (see Items_Ahead) from p, read as startElement, characters
  // and endElement read its events, and the elements within it counted: after it, or null
  // where it stands otherwise.
  const char* Read_Point(const char* p, const char* end, const SaxScope& declared, Part_Point& point, int& elements) {
    if (end - p < 2 || *p != '<') return nullptr;
    Leave_Scope(0);
    urisHeld_ = 0;
    shared_ = false;
    const char* const name = p + 1;
    std::string_view prefix, local;
    bool wide = false;
    p = Read_Qualified(name, end, prefix, local, wide);
    if (!p || !Is(local, "trkpt")) return nullptr;
    const std::string_view written(name, size_t(p - name)), typed = Typed_Name(written);
    // As the reader counts a tag: its name and two, and each attribute's name, five and
    // its value; the same name and two for the end tag.
    constexpr std::int64_t kTag = 5 + 2;
    std::int64_t chars = kTag;
    std::string_view latText, lonText;  // null until written
    // The first two attributes, where the reader looks for lat and lon (mostly those two).
    Name first[2] = {kPosition[0], kPosition[1]};
    size_t firsts = 0;
    bool prefixed = false;  // one of them under a prefix
    bool defaulted = false;
    // Attributes, each after a blank: the first two (see First_Attribute), then any others
    // (see Read_Attributes); namespace declarations anywhere.
    for (;;) {
      std::string_view attribute;
      const char* const q = Next_Attribute(p, end, attribute, wide);
      if (!q) return nullptr;
      if (attribute.empty()) {
        // Where fewer stand, the reader may take one the document type gives.
        const Element_Of of = Defaults_Of(typed);
        if (firsts < 2 && defaults_ && !Position_Defaults(of, first, firsts, latText, lonText)) return nullptr;
        p = q;
        if (qualified_ && !Declare_Defaults(of, 0)) return nullptr;
        if (defaults_ && !Count_Defaults(of, first, firsts, chars, declared)) return nullptr;
        break;
      }
      const char* const nameEnd = q + attribute.size();
      if (attribute == kXmlns) {
        p = Read_Declaration(nameEnd, end, 0, defaulted, typed);
        if (!p) return nullptr;
        continue;
      }
      if (firsts == 2) {
        p = Read_Attributes(p, end, declared, chars, typed, first, defaulted);
        if (!p) return nullptr;
        break;
      }
      // Mostly lat and lon, once each, of plain values.
      if (const bool isLat = Is(attribute, "lat"); (isLat || Is(attribute, "lon")) && !tokenized_) {
        std::string_view& text = isLat ? latText : lonText;
        const char* const after = text.data() ? nullptr : Read_Value(nameEnd, end, text);
        if (after) {
          chars += 3 + 5 + std::int64_t(text.size());
          // (Held already where lat comes first.)
          if (isLat != (firsts == 0)) first[firsts] = kPosition[isLat ? 0 : 1];
          ++firsts;
          p = after;
          continue;
        }
      }
      p = First_Attribute(q, nameEnd, end, attribute, wide, typed, first[firsts], latText, lonText, chars);
      // Each once; one local name under two prefixes may be one attribute too.
      if (!p || (firsts == 1 && Same_Name(first[0], first[1]) && Twice(first[0], first[1]))) return nullptr;
      prefixed |= first[firsts++].prefixLength > 0;
    }
    // The point's own prefix may be one it declares, as may those of the first two (the
    // others' are looked up in Read_Attributes).
    if (!prefix.empty() && !In_Scope(prefix, declared)) return nullptr;
    for (size_t i = 0; prefixed && i < firsts; ++i)
      if (first[i].prefixLength > 0 && !In_Scope(first[i].Prefix(), declared)) return nullptr;
    if (shared_ && !Namespaces_Apart(first, firsts, declared)) return nullptr;
    // One the reader does not find is 0.
    point.lat = latText.data() ? Coordinate_Value(latText) : 0;
    point.lon = lonText.data() ? Coordinate_Value(lonText) : 0;
    exchange::Clean_Wgs84(point.lat, point.lon);
    point.ele = 0;
    point.time = 0;
    elements = 0;
    if (*p == '/') {
      if (end - p < 2 || p[1] != '>') return nullptr;
      point.chars = chars + kTag;
      return p + 2;
    }
    ++p;  // '>'
    p = Read_Elements(p, end, 2, declared, point, chars, elements);
    // Its end tag: "</", the name as written, ">".
    if (!p || end - p < std::ptrdiff_t(written.size() + 3) || p[1] != '/' || std::memcmp(p + 2, written.data(), written.size()) != 0 ||
        p[2 + written.size()] != '>')
      return nullptr;
    point.chars = chars + kTag;
    return p + 3 + written.size();
  }

  // An element's content from p: elements at `level` of the point (2: its children), and
  // text before, between and after them as Read_Text takes it (`kept`, when there is one,
  // holds the text after the last element, as the reader keeps it), up to the end tag of
  // the one around them: there, or null where it stands otherwise.
  const char* Read_Elements(const char* p, const char* end, int level, const SaxScope& declared, Part_Point& point,
                            std::int64_t& chars, int& elements, std::string* kept = nullptr) {
    for (;;) {
      if (!kept) {
        // Mostly blanks between elements, or a text alone.
        const char* const q = p;
        while (p < end && Blank(*p)) ++p;
        chars += Blank_Units(q, p);
      }
      if (end - p < 2 || p[0] != '<' || p[1] == '!' || p[1] == '?') {
        p = Read_Text(p, end, *prolog_, chars, kept);
        if (!p || end - p < 2 || *p != '<') return nullptr;
      }
      if (p[1] == '/') return p;
      p = Read_Element(p, end, level, declared, point, chars, elements);
      if (!p) return nullptr;
      if (kept) kept->clear();
    }
  }

  // One element at `level` from its "<" at p: after its end tag, or null.
  const char* Read_Element(const char* p, const char* end, int level, const SaxScope& declared, Part_Point& point,
                           std::int64_t& chars, int& elements) {
    // The reader refuses elements nested deeper than it keeps.
    if (depth_ + level - 1 >= xmlSaxClass::kMaxOpen) return nullptr;
    const char* const name = p + 1;
    std::string_view prefix, local;
    bool wide = false;
    const char* const nameEnd = Read_Qualified(name, end, prefix, local, wide);
    if (!nameEnd || nameEnd == end) return nullptr;
    const std::string_view written(name, size_t(nameEnd - name));
    // What the name is, taken before its attributes' names can make it give way among
    // wide_. The end tag's name is counted as given, the start tag's upper-cased.
    std::int64_t units = 0, endUnits = 0;
    XmlName code = XmlName::Other;
    if (wide) {
      const Wide_Name& w = *Known_Wide(local);
      code = w.code;
      units = w.upper;
      endUnits = w.given;
    } else {
      code = resolve(local, units);
      endUnits = units;
    }
    // Declarations in scope within the element, the name's own prefix among them.
    const size_t scope = inner_.size();
    const bool bare = *nameEnd == '>';
    const std::string_view typed = Typed_Name(written);
    const char* const tagEnd = bare ? nameEnd : Read_Attributes(nameEnd, end, declared, chars, typed);
    if (bare && defaults_) {
      const Element_Of of = Of_Element(typed);
      if (qualified_ && !Declare_Defaults(of, scope)) return nullptr;
      if (!Count_Defaults(of, nullptr, 0, chars, declared)) return nullptr;
    }
    if (!tagEnd || (!prefix.empty() && !In_Scope(prefix, declared))) return nullptr;
    const bool value = level == 2 && (code == XmlName::Ele || code == XmlName::Time);
    chars += units + 2;
    ++elements;
    if (*tagEnd == '/') {
      // Closing itself: its start and end tags, and an empty text.
      if (value) {
        if (code == XmlName::Ele) point.ele = Altitude_Value({});
        else point.time = Time_Value({});
      }
      chars += endUnits + 2;
      Leave_Scope(scope);
      return tagEnd + 2;
    }
    p = tagEnd + 1;
    if (!value) {
      p = Read_Elements(p, end, level + 1, declared, point, chars, elements);
      if (!p) return nullptr;
    } else {
      // An ele's or a time's text as the reader collects it, tabs and line feeds as blanks,
      // blanks trimmed. Mostly ASCII alone, read where it stands; anything else before the
      // end tag is taken as the parser hands it over, and where it holds elements, the text
      // after the last of them, as the reader keeps it.
      const char* const text = p;
      while (p < end && Text_Byte(*p)) ++p;
      std::string_view t(text, size_t(p - text));
      chars += std::int64_t(t.size());
      const bool more = p < end && (*p != '<' || end - p < 2 || p[1] != '/');
      if (more) {
        text_.assign(t);
        p = Read_Elements(p, end, level + 1, declared, point, chars, elements, &text_);
        if (!p) return nullptr;
      }
      if (more || std::any_of(t.begin(), t.end(), [](char c) { return c == '\t' || c == '\n'; })) {
        if (!more) text_.assign(t);
        for (char& c : text_) c = c == '\n' || c == '\t' ? ' ' : c;
        t = text_;
      }
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      if (code == XmlName::Ele) point.ele = Altitude_Value(t);
      else point.time = Time_Value(t);
    }
    // Its end tag: "</", the name as written, ">".
    if (end - p < std::ptrdiff_t(written.size() + 3) || p[0] != '<' || p[1] != '/' ||
        std::memcmp(p + 2, written.data(), written.size()) != 0 || p[2 + written.size()] != '>')
      return nullptr;
    chars += endUnits + 2;
    Leave_Scope(scope);
    return p + 3 + written.size();
  }

  // Whether `name` is `literal`, compared in line wherever it is asked.
  template <size_t N>
  [[gnu::always_inline]] static bool Is(std::string_view name, const char (&literal)[N]) {
    return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
  }
  // A name as the reader resolves it: its code, and its upper-cased length in UTF-16 units.
  XmlName resolve(std::string_view name, std::int64_t& units) {
    units = std::int64_t(name.size());
    // Mostly written in lower case.
    if (Is(name, "ele")) return XmlName::Ele;
    if (Is(name, "time")) return XmlName::Time;
    if (Is(name, "lat")) return XmlName::Lat;
    if (Is(name, "lon")) return XmlName::Lon;
    if (Is(name, "trkpt")) return XmlName::Other;  // as below: only the children's codes are asked for
    if (Xml_Plain(name, false)) {
      if (Named(name, "ELE")) return XmlName::Ele;
      if (Named(name, "TIME")) return XmlName::Time;
      if (Named(name, "LAT")) return XmlName::Lat;
      return Named(name, "LON") ? XmlName::Lon : XmlName::Other;
    }
    units = Xml_Upper(upper_, name);
    return Xml_Name(upper_);
  }

  // A start tag's characters as the reader counts them (its name, the first four
  // attributes), and the point's position from the first two; the element's name.
  XmlName tag(std::string_view local, const char* const* atts, bool point) {
    std::int64_t units = 0;
    const XmlName name = resolve(local, units);
    chars_ += units + 2;
    endUnits_[size_t(level_)] = Units(local);
    for (size_t n = 0; n < 4 && atts[2 * n] && atts[2 * n + 1]; ++n) {
      const std::string_view attribute = SaxContentHandler::Local_Part(atts[2 * n]), value(atts[2 * n + 1]);
      if (point && n < 2) {
        const XmlName code = resolve(attribute, units);
        if (code == XmlName::Lat) lat_ = Coordinate_Value(value);
        else if (code == XmlName::Lon) lon_ = Coordinate_Value(value);
      } else if (Xml_Plain(attribute, false)) {
        // Only counted: an ASCII name's upper case is as long.
        units = std::int64_t(attribute.size());
      } else {
        resolve(attribute, units);
      }
      chars_ += units + 5 + Units(value);
    }
    return name;
  }

  Point_Sink& sink_;
  Part_Points points_;
  size_t handed_ = 0;
  // Open elements, and how many of them from the root are gpx, trk and trkseg in turn.
  int depth_ = 0, path_ = 0;
  // Within the point being read: its open elements (0: none), and what it has.
  int level_ = 0;
  // The characters of each open element's local name as given, by level within the point.
  std::array<std::int64_t, xmlSaxClass::kLevels + 1> endUnits_{};
  Child child_ = Child::Other;
  std::string text_, upper_, given_, written_;
  std::string latToken_, lonToken_, reference_, value_;  // see Tokenized_Text, Tokenized_Units, Handed_Value
  // Prefixes declared within the point being read ahead, and their namespaces.
  std::vector<std::string_view> inner_, innerUris_;
  SaxDeclaredNames innerNames_;
  // Those namespaces written otherwise than as handed over, as handed over: the first
  // urisHeld_ in use (a deque, that they hold where they stand as it grows).
  std::deque<std::string> uris_;
  size_t urisHeld_ = 0;
  std::vector<std::pair<std::string_view, std::string_view>> expanded_;  // see Namespaces_Apart
  std::vector<Name> many_, sorted_;  // the attributes of a tag of many being read ahead; see All_Unlike
  // Their places there (one more; 0: free) by hash (see Unseen): a power of two.
  std::vector<std::uint32_t> slots_;
  // Names beyond ASCII met lately, which points repeat (a work reads one document, in one
  // encoding).
  std::array<Wide_Name, 8> wide_;
  size_t nextWide_ = 0;                  // the next of them to give way
  const SaxProlog* prolog_ = nullptr;  // the document's, while items are read ahead
  std::uint64_t prologSerial_ = 0;     // its serial, where what it holds was looked at
  const SaxDefaults* defaults_ = nullptr;  // its type's defaults, null for none: looked at every tag
  bool tokenized_ = false;                 // some of them of tokenized types
  bool wideDefaults_ = false;              // some named beyond ASCII (see Default_Units)
  std::vector<std::int64_t> defaultUnits_;  // each default's (see Default_Units), -1: not yet resolved
  // The prolog's defaults by element (see Index_Defaults): each element's runs in order_.
  std::vector<Element_Defaults> byElement_;
  // Their names; `elementsHashed_` unless they fall on a few slots even by the keyed hash
  // (see SaxDeclaredNames), where no point is read from bytes.
  SaxDeclaredNames elementNames_;
  bool elementsHashed_ = false;
  std::vector<std::uint32_t> order_;
  std::vector<Default_Local> locals_;
  std::vector<bool> namedDefaults_;  // see Name_Defaults
  bool sharedDefaults_ = false;  // see Shared_Defaults
  std::vector<std::pair<std::string_view, std::string_view>> defaultsExpanded_;  // see Count_Defaults
  // Elements' names lately looked up there, with their defaults (kUnseen: none).
  static constexpr std::uint8_t kUnseen = 0xFF;
  struct Element_Seen {
    char name[15];
    std::uint8_t length = kUnseen;
    const Element_Defaults* of = nullptr;
  };
  std::array<Element_Seen, 4> seen_;
  size_t nextSeen_ = 0;
  // The defaults as written in a document of one-byte characters (see Write_Defaults), made
  // once a prolog; whether they could be.
  SaxDefaults writtenDefaults_;
  SaxTexts writtenTexts_;  // the names writtenDefaults_ views as written
  bool writtenOk_ = false;
  bool qualified_ = false;                 // some declaring namespaces or under prefixes
  bool controls_ = false;  // a line feed, a tab or a byte beyond ASCII in text_
  bool shared_ = false;    // a local name under two prefixes in the tag being read (see Twice)
  double lat_ = 0, lon_ = 0;
  float ele_ = 0;
  std::int32_t time_ = 0;
  std::int64_t chars_ = 0;
};

}  // namespace

std::unique_ptr<SaxPartWork> Track_Point_Work(Point_Sink& sink) { return std::make_unique<Track_Points>(sink); }

}  // namespace gpx
