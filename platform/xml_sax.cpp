#include "platform/xml_sax.h"

#include <QFile>
#include <cstdint>
#include <cstring>
#include <expat.h>
#include <string>
#include <vector>

#include "platform/ansi.h"

namespace {

constexpr char kNamespaceSeparator = '\x01';

struct ParseState {
  XML_Parser parser = nullptr;
  SaxContentHandler* handler = nullptr;
  bool refused = false;
  QString refusal;
  // Where the local name lies in the parser's name of each open element: an end tag names
  // its element exactly as the start tag did, so it is not searched again.
  struct Local {
    std::uint32_t offset, length;
  };
  std::vector<Local> open;
  // The parser's namespace part, separator included, of the last element name: a
  // document's elements mostly share one, so it is compared rather than searched.
  std::string uri;
};

void Refuse(ParseState& s, const QString& why) {
  if (s.refused) return;
  s.refused = true;
  s.refusal = why;
  XML_StopParser(s.parser, XML_FALSE);
}

void XMLCALL On_Start(void* data, const XML_Char* name, const XML_Char** atts) {
  auto& s = *static_cast<ParseState*>(data);
  if (s.refused) return;
  const char* from = name;
  if (!s.uri.empty() && std::strncmp(name, s.uri.data(), s.uri.size()) == 0) from = name + s.uri.size();
  const std::string_view local = SaxContentHandler::Local_Part(from);
  if (from == name || local.data() != from) s.uri.assign(name, size_t(local.data() - name));
  s.open.push_back({std::uint32_t(local.data() - name), std::uint32_t(local.size())});
  if (!s.handler->startElement(local, atts)) Refuse(s, s.handler->failure());
}

void XMLCALL On_End(void* data, const XML_Char* name) {
  auto& s = *static_cast<ParseState*>(data);
  if (s.refused) return;
  std::string_view local;
  if (s.open.empty()) {
    local = SaxContentHandler::Local_Part(name);
  } else {
    local = std::string_view(name + s.open.back().offset, s.open.back().length);
    s.open.pop_back();
  }
  if (!s.handler->endElement(local)) Refuse(s, s.handler->failure());
}

void XMLCALL On_Characters(void* data, const XML_Char* text, int length) {
  auto& s = *static_cast<ParseState*>(data);
  if (s.refused || length <= 0) return;
  s.handler->characters(std::string_view(text, size_t(length)));
}

void XMLCALL On_Entity_Declaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                   const XML_Char*, const XML_Char*, const XML_Char*,
                                   const XML_Char*) {
  Refuse(*static_cast<ParseState*>(data), QStringLiteral("Entity declarations are not accepted"));
}

// Windows-1252 documents, common among older exchange files.
int XMLCALL On_Unknown_Encoding(void*, const XML_Char* name, XML_Encoding* info) {
  const QString encoding = QString::fromUtf8(name).toLower();
  if (encoding != QLatin1String("windows-1252") && encoding != QLatin1String("cp1252")) return XML_STATUS_ERROR;
  for (int b = 0; b < 256; ++b) info->map[b] = ansi::toUnicode(std::uint8_t(b)).unicode();
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

class Parser {
 public:
  explicit Parser(SaxContentHandler& handler) {
    state_.handler = &handler;
    state_.parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    XML_SetUserData(state_.parser, &state_);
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
    if (result_.ok) state_.handler->endDocument();
    return result_;
  }
  void Fail(const QString& message) {
    result_.ok = false;
    result_.message = message;
  }

 private:
  void Fail() {
    result_.ok = false;
    result_.damaged = true;
    result_.line = long(XML_GetCurrentLineNumber(state_.parser));
    result_.column = long(XML_GetCurrentColumnNumber(state_.parser)) + 1;
    if (state_.refused)
      result_.message = state_.refusal;
    else
      result_.message = QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(state_.parser)));
  }

  ParseState state_;
  SaxResult result_;
};

}  // namespace

std::string_view SaxContentHandler::Local_Part(const char* name) {
  const char* local = name;
  const char* p = name;
  for (; *p; ++p)
    if (*p == kNamespaceSeparator) local = p + 1;
  return std::string_view(local, size_t(p - local));
}

SaxResult Sax_Parse_Bytes(const QByteArray& document, SaxContentHandler& handler) {
  Parser parser(handler);
  parser.Begin();
  // Pieces of at most 1 GiB keep every length within expat's int.
  qsizetype offset = 0;
  const qsizetype piece = qsizetype(1) << 30;
  do {
    const qsizetype n = std::min(piece, document.size() - offset);
    const bool last = offset + n >= document.size();
    if (!parser.Feed(document.constData() + offset, int(n), last)) break;
    offset += n;
  } while (offset < document.size());
  return parser.Finish();
}

SaxResult Sax_Parse_File(const QString& path, SaxContentHandler& handler) {
  Parser parser(handler);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    parser.Fail(file.errorString());
    return parser.Finish();
  }
  parser.Begin();
  constexpr int kPiece = 1 << 18;
  for (;;) {
    char* room = parser.Buffer(kPiece);
    if (!room) break;
    const qint64 n = file.read(room, kPiece);
    if (n < 0) {
      parser.Fail(file.errorString());
      break;
    }
    if (!parser.Parse_Buffer(int(n), n == 0)) break;
    if (n == 0) break;
  }
  return parser.Finish();
}
