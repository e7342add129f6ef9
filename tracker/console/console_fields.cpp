#include "tracker/console/console_fields.h"

#include <QLocale>
#include <cmath>

#include "platform/vb.h"
#include "tracker/protocol/status.h"

namespace {

QString T(int n) { return Tracker_UIText(n); }
QString L(const char* s) { return QString::fromLatin1(s); }

}  // namespace

QString Report_Field_Token(int code) {
  return u'<' + QStringLiteral("%1").arg(code & 0xFF, 2, 16, QLatin1Char('0')).toUpper() + u'>';
}

std::vector<ReportField> Report_Field_Catalogue() {
  std::vector<std::pair<int, QString>> f;
  auto add = [&](int code, const QString& name) { f.push_back({code, name}); };
  add(0x01, T(1243));
  add(0x02, T(26) + L("(DM)"));
  add(0x03, T(27) + L("(DM)"));
  add(0x04, T(26) + L("(Long)"));
  add(0x05, T(27) + L("(Long)"));
  add(0x06, T(26) + L("(") + T(1244) + L(")"));
  add(0x07, T(27) + L("(") + T(1244) + L(")"));
  add(0x08, T(1245) + L("(YY)"));
  add(0x09, T(1245) + L("(YYYY)"));
  const char* const parts[] = {"(MM)", "(DD)", "(HH)", "(MM)", "(SS)"};
  for (int i = 0; i < 5; ++i) add(0x0A + i, T(1246 + i) + L(parts[i]));
  add(0x0F, T(30) + L("(m)"));
  add(0x10, T(36) + L("(kt)"));
  add(0x11, T(1251));
  add(0x12, T(1252));
  add(0x13, T(1095));
  add(0x14, T(1253) + L("1"));
  add(0x15, T(1253) + L("2"));
  add(0x16, T(1255));
  add(0x17, T(1096));
  add(0x18, T(1256));
  add(0x19, L("HDOP"));
  add(0x1A, T(1194));
  add(0x1B, T(1257));
  add(0x1C, T(1253) + L("1 (") + T(717) + L(")"));
  add(0x1D, T(1253) + L("2 (") + T(717) + L(")"));
  add(0x1E, T(1343));
  add(0x1F, L("IMEI"));
  add(0x20, T(1360));
  add(0x21, T(1376));
  add(0x22, T(1374));
  add(0x23, T(1377));
  for (int i = 0; i < 5; ++i) add(0x24 + i, T(1253) + QString::number(3 + i));
  for (int i = 0; i < 5; ++i) add(0x29 + i, T(1253) + QString::number(3 + i) + L(" (") + T(717) + L(")"));
  add(0x2E, T(1431) + L(" (") + T(717) + L(")"));
  add(0x2F, T(1438));
  add(0x30, T(1439));
  add(0x31, T(1446));
  add(0x32, T(1447) + L(":") + T(1428));
  add(0x33, T(1448) + L(":") + T(1428));
  for (int i = 0; i < 7; ++i) add(0x34 + i, T(1448) + L(":") + T(1253) + QString::number(1 + i));
  add(0x3B, T(1456));
  add(0x3F, T(1477));
  add(0x40, T(1478));
  add(0x41, T(1479));
  add(0x42, T(1480));
  add(0x43, T(1481));
  add(0x44, T(1482));
  for (int i = 0; i < 4; ++i) add(0x45 + i, T(1514 + i));
  add(0x49, T(1494) + L(" x:y:z"));
  add(0x4A, T(1507));
  add(0x4B, T(1518));
  add(0x4C, T(1519));
  for (int i = 0; i < 5; ++i) add(0xF1 + i, T(1457) + L(" #") + QString::number(1 + i));
  std::vector<ReportField> out;
  out.reserve(f.size());
  for (auto& [code, name] : f) out.push_back({code, Report_Field_Token(code) + u' ' + name});
  return out;
}

std::vector<RelayItem> Relay_Function_List(bool generic) {
  std::vector<RelayItem> items;
  if (generic) {
    for (int n = 1; n <= 4; ++n) {
      const QString relay = T(222 + n - 1) + L(" - ");
      items.push_back({relay + T(318), 2054, 2 * n - 1});
      items.push_back({relay + T(319), 2053, 2 * n});
    }
    return items;
  }
  const int pictures[] = {2056, 2055, 2059, 2060, 2057, 2058, 2048};
  const int keys[] = {2, 1, 3, 4, 5, 6, 7};
  for (int i = 0; i < 7; ++i) items.push_back({T(1211 + i), pictures[i], keys[i]});
  return items;
}

bool Relay_Of_Key(int key, std::uint8_t& relay, std::uint8_t& state) {
  if (key < 1 || key > 8) return false;
  relay = static_cast<std::uint8_t>((key + 1) / 2);
  state = key % 2 == 1 ? 1 : 0;
  return true;
}

namespace {

template <class Keep>
QString keepOnly(const QString& text, Keep keep) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (keep(c.unicode())) out += c;
  return out;
}

}  // namespace

QString Filter_Pin_Text(const QString& text) {
  return keepOnly(text, [](char16_t u) { return u >= u'0' && u <= u'9'; });
}

QString Filter_Phone_Text(const QString& text) {
  return keepOnly(text, [](char16_t u) { return (u >= u'0' && u <= u'9') || u == u','; });
}

QString Filter_Message_Text(const QString& text) {
  return keepOnly(text, [](char16_t u) { return u != u'"'; });
}

double Number_Of_Text(const QString& text) { return vb::Val(text); }

std::optional<std::int32_t> Whole16(double value) {
  std::int16_t v = 0;
  if (!std::isfinite(value) || !vb::CInt(value, v)) return std::nullopt;
  return v;
}

std::optional<std::int32_t> Whole32(double value) {
  std::int32_t v = 0;
  if (!std::isfinite(value) || !vb::CLng(value, v)) return std::nullopt;
  return v;
}

std::optional<double> Locale_Number(const QString& text) {
  bool ok = false;
  const double v = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool Console_Text_Ok(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 32 || u == 127 || u == u'"' || (u >= 0x80 && u < 0xA0)) return false;
  }
  return true;
}

QString Firmware_Text_From_Number(const QString& digits) {
  if (digits.isEmpty()) return digits;
  return digits.left(digits.size() - 1) + u'.' + digits.right(1);
}

double Firmware_Value(const QString& firmware) { return vb::Val(firmware); }
