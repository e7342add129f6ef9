#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/xml_sax.h"

// The first `count` names of `stem` and a number whose `hash` holds `slot` in the bits of
// `mask`: names a stranger writes to fall on one slot of a table hashed so.
template <class Hash>
std::vector<std::string> Crowded_By(const Hash& hash, const std::string& stem, std::size_t count, std::uint32_t mask,
                                    std::uint32_t slot) {
  std::vector<std::string> names;
  for (std::uint64_t i = 0; names.size() < count; ++i) {
    std::string name = stem + std::to_string(i);
    if ((hash(name) & mask) == slot) names.push_back(std::move(name));
  }
  return names;
}

// Those of a table hashed by FNV-1a (Sax_Hash).
inline std::vector<std::string> Crowded_Names(const std::string& stem, std::size_t count, std::uint32_t mask = 0xFFF,
                                              std::uint32_t slot = 0) {
  return Crowded_By([](const std::string& name) { return Sax_Hash(name); }, stem, count, mask, slot);
}

// Those held beside `first` in a table hashed by Sax_Pair_Hash: the attributes of one element
// a stranger declares, the local names of one namespace.
inline std::vector<std::string> Crowded_Pairs(const std::string& first, const std::string& stem, std::size_t count,
                                              std::uint32_t mask = 0xFFF) {
  return Crowded_By([&](const std::string& name) { return Sax_Pair_Hash(first, name); }, stem, count, mask, 0);
}
