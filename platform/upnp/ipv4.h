#pragma once
// Strict dotted IPv4 text and the classes of address a server must never announce.

#include <QString>
#include <cstdint>
#include <optional>

// Exactly four decimal numbers 0..255 joined by points: no blanks, signs, leading zeros
// (which some readers take for octal) or trailing text.
std::optional<std::uint32_t> Parse_Strict_IPv4(const QString& text);

enum class Ipv4Class { Invalid, Public, ThisNetwork, Loopback, Private, LinkLocal, CarrierNat, Reserved };
Ipv4Class Classify_IPv4(const QString& text);

// True for an address the vehicles could reach from the mobile network.
inline bool Is_Public_IPv4(const QString& text) { return Classify_IPv4(text) == Ipv4Class::Public; }

// full false: no network at all (not an address, loopback or 0.0.0.0/8); full true:
// anything but a public address.
bool Is_Private_Address(const QString& address, bool full);
