#pragma once
// The internet map sources of the section "INTERNET" of qlrpro.ini: lines "id|name|
// template", a "|" inside a template stored as "§". Shared by the options dialog's
// editor and the map opener.

#include <QString>

#include <cstdint>
#include <vector>

struct InternetSource {
  int line = 0;            // position in the section, from 0
  std::int16_t id = 0;
  QString name;
  QString storedTemplate;  // as stored, with "§"
};

// The lines that have exactly three parts, in file order.
std::vector<InternetSource> Read_Internet_Sources();

// A template the program opens: after its leading datum and correction tags it must be
// an http or https address with a host. Anything else (a local program, a file) is
// refused before it is stored and again before it is opened.
bool Is_Safe_Internet_Template(const QString& storedTemplate);

// The filled address, just before it is opened: http or https with a host, nothing else.
bool Is_Safe_Internet_Url(const QString& address);
