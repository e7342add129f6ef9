#include "commands/outside.h"

#include <map>
#include <vector>

namespace {

struct Row {
  const char* name;
  const char* owner;
};

// What the commands need of subsystems still to come. When an owner lands it installs its
// routine with Set_Outside (or the command calls it directly and its row goes).
// (A vector, so that the table may stand empty.)
const std::vector<Row> kOutside = {
};

std::map<QString, OutsideRoutine>& routines() {
  static std::map<QString, OutsideRoutine> r;
  return r;
}

std::function<std::int32_t(const QString&, const QVariantList&)>& recorder() {
  static std::function<std::int32_t(const QString&, const QVariantList&)> r;
  return r;
}

}  // namespace

std::int32_t Outside(const QString& name, const QVariantList& args) {
  if (recorder()) return recorder()(name, args);
  auto it = routines().find(name);
  return it != routines().end() && it->second ? it->second(args) : 0;
}

void Set_Outside(const QString& name, OutsideRoutine routine) { routines()[name] = std::move(routine); }

std::vector<QString> Outside_Names() {
  std::vector<QString> names;
  for (const Row& r : kOutside) names.push_back(QString::fromLatin1(r.name));
  return names;
}

void Set_Outside_Recorder(std::function<std::int32_t(const QString&, const QVariantList&)> r) { recorder() = std::move(r); }

void Show_Form(const char* form, Show mode) {
  Outside(QStringLiteral("Show:") + QLatin1String(form),
          {mode == Show::Modal ? QStringLiteral("modal") : mode == Show::Modeless ? QStringLiteral("modeless")
                                                                                  : QStringLiteral("modal, no owner")});
}
