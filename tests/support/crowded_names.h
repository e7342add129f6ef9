#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/xml_sax.h"

// Names a stranger writes to fall on one slot of a table hashed by FNV-1a (Sax_Hash): the
// first `count` of `stem` and a number whose hashes hold `slot` in the bits of `mask`.
inline std::vector<std::string> Crowded_Names(const std::string& stem, std::size_t count, std::uint32_t mask = 0xFFF,
                                              std::uint32_t slot = 0) {
  std::vector<std::string> names;
  for (std::uint64_t i = 0; names.size() < count; ++i) {
    std::string name = stem + std::to_string(i);
    if ((Sax_Hash(name) & mask) == slot) names.push_back(std::move(name));
  }
  return names;
}

// The same for names held beside `first` in a table hashed by Sax_Pair_Hash: the attributes of
// one element a stranger declares, the local names of one namespace.
inline std::vector<std::string> Crowded_Pairs(const std::string& first, const std::string& stem, std::size_t count,
                                              std::uint32_t mask = 0xFFF) {
  std::vector<std::string> names;
  for (std::uint64_t i = 0; names.size() < count; ++i) {
    std::string name = stem + std::to_string(i);
    if ((Sax_Pair_Hash(first, name) & mask) == 0) names.push_back(std::move(name));
  }
  return names;
}
