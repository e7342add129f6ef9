#include "core/file_filters.h"

#include "lang/texts.h"
#include "platform/app/dialogs.h"

#include <vector>

namespace {

struct Entry {
  int text;  // FileDialogTexts entry of the description
  const char* patterns;
};

struct Kind {
  std::uint8_t kind;
  std::vector<Entry> entries;
  bool allFiles;  // ends with an all-files entry, otherwise with "|"
};

// The patterns stand as the dialogs have always used them ("*tiff" without its dot, "*.*"
// for Magellan files).
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {2, {{56, "*.pjc;*.map"}}, true},
      {3, {{53, "*.map"}}, true},
      {5, {{62, "*.bin;*.dwl"}}, true},
      {6,
       {{38, "*.gif"}, {39, "*.jpg;*.jpeg;*.jpe;*.jfif"}, {40, "*.bmp"}, {45, "*.tif;*tiff"}, {46, "*.pcx"},
        {47, "*.png"}, {41, "*.wmf"}, {42, "*.emf"}, {43, "*.ico"}},
       true},
      {7, {{38, "*.gif"}, {39, "*.jpg"}, {40, "*.bmp"}, {45, "*.tif"}, {46, "*.pcx"}, {47, "*.png"}}, false},
      {10, {{41, "*.wmf"}}, false},
      {11, {{42, "*.emf"}}, false},
      {12, {{43, "*.ico"}}, false},
      {14, {{35, "*.xls"}, {36, "*.dbf"}}, false},
  };
  return kinds;
}

QString Dialog_Text(int n) {
  return n >= 0 && std::size_t(n) < FileDialogTexts.size() ? FileDialogTexts[std::size_t(n)] : QString();
}

bool Is_Separator(QChar c) { return c == u'\\' || c == u'/'; }

}  // namespace

QString Get_File_Filter(std::uint8_t kind) {
  for (const Kind& k : Kinds()) {
    if (k.kind != kind) continue;
    QString filter;
    for (const Entry& e : k.entries) {
      if (!filter.isEmpty()) filter += u'|';
      filter += Dialog_Text(e.text) + u'|' + QLatin1String(e.patterns);
    }
    filter += k.allFiles ? u'|' + Dialog_Text(1) + QStringLiteral("|*.*") : QStringLiteral("|");
    return filter;
  }
  return QString();
}

QStringList Get_Qt_File_Filters(std::uint8_t kind) { return Qt_Name_Filters(Get_File_Filter(kind)); }

QString Split_Path(const QString& fullName, QString& folder, bool dropExtension) {
  qsizetype cut = fullName.size();
  while (cut > 0 && !Is_Separator(fullName[cut - 1])) --cut;
  // Without any folder the name is taken as next to us, not at the root.
  folder = cut > 0 ? fullName.left(cut) : QStringLiteral("./");
  // Basic's Trim: blanks only.
  QString name = fullName.mid(cut);
  qsizetype a = 0, b = name.size();
  while (a < b && name[a] == u' ') ++a;
  while (b > a && name[b - 1] == u' ') --b;
  name = name.mid(a, b - a);
  if (dropExtension && name.size() > 4) name.chop(4);
  return name;
}
