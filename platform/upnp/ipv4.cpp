/*
 * Reads dotted IPv4 text into a 32-bit number and sorts it by network prefix; text that does not
 * parse becomes Invalid, which Is_Private_Address counts as private in both its modes.
 */
#include "platform/upnp/ipv4.h"

#include <QStringList>

std::optional<std::uint32_t> Parse_Strict_IPv4(const QString& text) {
  const QStringList parts = text.split(u'.');
  if (parts.size() != 4) return std::nullopt;
  std::uint32_t value = 0;
  for (const QString& p : parts) {
    // The length limit also keeps n at 999 or less, so it cannot overflow before the test against
    // 255.
    if (p.isEmpty() || p.size() > 3 || (p.size() > 1 && p[0] == u'0')) return std::nullopt;
    int n = 0;
    for (QChar c : p) {
      if (c < u'0' || c > u'9') return std::nullopt;
      n = n * 10 + (c.unicode() - u'0');
    }
    if (n > 255) return std::nullopt;
    value = (value << 8) | static_cast<std::uint32_t>(n);
  }
  return value;
}

Ipv4Class Classify_IPv4(const QString& text) {
  const std::optional<std::uint32_t> v = Parse_Strict_IPv4(text);
  if (!v) return Ipv4Class::Invalid;
  const std::uint32_t a = *v;
  const auto in = [a](std::uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
  if (in(0x00000000, 8)) return Ipv4Class::ThisNetwork;
  if (in(0x7F000000, 8)) return Ipv4Class::Loopback;
  if (in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16)) return Ipv4Class::Private;
  if (in(0xA9FE0000, 16)) return Ipv4Class::LinkLocal;
  if (in(0x64400000, 10)) return Ipv4Class::CarrierNat;
  if (in(0xE0000000, 3)) return Ipv4Class::Reserved;  // multicast, 240/4 and broadcast
  return Ipv4Class::Public;
}

bool Is_Private_Address(const QString& address, bool full) {
  const Ipv4Class c = Classify_IPv4(address);
  if (full) return c != Ipv4Class::Public;
  return c == Ipv4Class::Invalid || c == Ipv4Class::Loopback || c == Ipv4Class::ThisNetwork;
}
