#include "tracker/server/vehicle_register.h"

#include <algorithm>

#include "core/scramble.h"
#include "lang/texts.h"
#include "platform/app/secrets.h"
#include "settings/keyed_list.h"

namespace {

const QString kSection = QStringLiteral("QLRTRACKER");

std::int16_t iconOr(std::int64_t value, std::int16_t fallback) {
  return value >= 1 && value <= 273 ? static_cast<std::int16_t>(value) : fallback;
}

std::int16_t as16(std::int64_t value) { return static_cast<std::int16_t>(value); }

}  // namespace

std::int64_t Leading_Number(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  bool any = false;
  for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
    any = true;
    if (value < (std::int64_t{1} << 40)) value = value * 10 + (text[i].unicode() - '0');
  }
  if (!any) return 0;
  return negative ? -value : value;
}

bool Parse_Vehicle_Record(const QString& line, VehicleRecord& record) {
  const QStringList f = line.split('|');
  if (f.size() < 6) return false;
  VehicleRecord r;
  r.fields = static_cast<int>(f.size());
  r.key = as16(Leading_Number(f[0]));
  r.name = f[1].trimmed();
  r.phone = f[2];
  r.storedPassword = f[3];
  r.icon = iconOr(Leading_Number(f[4]), kDefaultVehicleIcon);
  r.serial = static_cast<std::uint32_t>(Leading_Number(f[5]));
  if (f.size() >= 8) {
    r.eventIcon = iconOr(Leading_Number(f[6]), kDefaultEventIcon);
    r.event = as16(Leading_Number(f[7]));
  }
  record = r;
  return true;
}

std::vector<VehicleRecord> Parse_Vehicle_Register(const QStringList& lines) {
  std::vector<VehicleRecord> out;
  out.reserve(lines.size());
  for (const QString& line : lines) {
    VehicleRecord r;
    if (Parse_Vehicle_Record(line, r)) out.push_back(r);
  }
  return out;
}

std::int16_t Next_Vehicle_Key(const QStringList& lines) {
  std::int64_t highest = 0;
  for (const QString& line : lines) highest = std::max(highest, Leading_Number(line.section('|', 0, 0)));
  return highest >= 32767 ? 0 : static_cast<std::int16_t>(highest + 1);
}

QStringList Read_Register_Lines() {
  QString section = kSection;
  QStringList lines;
  Read_List_Section(section, lines);
  return lines;
}

std::vector<VehicleRecord> Read_Vehicle_Register() { return Parse_Vehicle_Register(Read_Register_Lines()); }

bool Register_Field_Allowed(const QString& text) {
  return !text.contains('|') && !text.contains('\r') && !text.contains('\n');
}

QString Vehicle_Password_Name(std::int16_t key) { return QStringLiteral("tracker-vehicle-%1").arg(key); }

QString Vehicle_Password(const VehicleRecord& record) {
  const QString kept = secrets::Read(Vehicle_Password_Name(record.key));
  if (!kept.isEmpty()) return kept;
  return record.storedPassword.isEmpty() ? QString() : Scramble_Text(record.storedPassword, true);
}

QString Default_Device_Password() {
  const QString kept = secrets::Read(QStringLiteral("DefaultDevicePassword"));
  return kept.isEmpty() ? QStringLiteral("908172") : kept;
}

void Set_Default_Device_Password(const QString& password) {
  secrets::Store(QStringLiteral("DefaultDevicePassword"), password);
}

QString Unnamed_Vehicle_Name() {
  const QString name = UIText.size() > 629 ? UIText[629].trimmed() : QString();
  // A name with the line's separator in it would break the line; the English one serves then.
  return name.isEmpty() || !Register_Field_Allowed(name) ? QStringLiteral("Unamed") : name;
}

QString Vehicle_Record_Text(const VehicleRecord& r, bool allFields) {
  QString text = r.name + "|" + r.phone + "|" + r.storedPassword + "|" + QString::number(r.icon) + "|" +
                 QString::number(r.serial);
  if (allFields) text += "|" + QString::number(r.eventIcon) + "|" + QString::number(r.event);
  return text;
}

std::int16_t Add_Register_Vehicle(QString name, QString phone, QString password, std::int16_t icon,
                                  std::uint32_t serial) {
  if (!Register_Field_Allowed(name) || !Register_Field_Allowed(phone)) return 0;
  name = name.trimmed().left(40);
  if (name.isEmpty()) name = Unnamed_Vehicle_Name();
  if (phone.size() < 2) phone = QStringLiteral("0000");
  if (password.size() < 6) password = Default_Device_Password();
  // The key is chosen from the section as it stands now, not as some list last saw it.
  const std::int16_t key = Next_Vehicle_Key(Read_Register_Lines());
  if (key <= 0) return 0;
  if (!secrets::Store(Vehicle_Password_Name(key), password)) return 0;
  VehicleRecord r;
  r.key = key;
  r.name = name;
  r.phone = phone.left(20);
  r.icon = iconOr(icon, kDefaultVehicleIcon);
  r.serial = serial;
  QString section = kSection;
  Set_List_Entry(section, key, Vehicle_Record_Text(r, false));
  return key;
}

bool Register_Serial_Number(const VehicleRecord& record, std::uint32_t serial) {
  if (record.key <= 0 || !Register_Field_Allowed(record.name) || !Register_Field_Allowed(record.phone))
    return false;
  VehicleRecord r = record;
  r.serial = serial;
  // A legacy password leaves the line for the secret store.
  if (!r.storedPassword.isEmpty()) {
    const QString typed = Scramble_Text(r.storedPassword, true);
    if (!typed.isEmpty() && !secrets::Store(Vehicle_Password_Name(r.key), typed)) return false;
    r.storedPassword.clear();
  }
  QString section = kSection;
  Set_List_Entry(section, r.key, Vehicle_Record_Text(r, record.fields >= 8));
  return true;
}

std::int16_t Write_Register_Vehicle(std::int16_t key, const VehicleRecord& record, const QString& password) {
  if (!Register_Field_Allowed(record.name) || !Register_Field_Allowed(record.phone)) return 0;
  if (key <= 0) key = Next_Vehicle_Key(Read_Register_Lines());
  if (key <= 0) return 0;
  if (!secrets::Store(Vehicle_Password_Name(key), password)) return 0;
  VehicleRecord r = record;
  r.key = key;
  r.name = r.name.trimmed().left(40);
  r.phone = r.phone.left(20);
  r.storedPassword.clear();
  r.icon = iconOr(r.icon, kDefaultVehicleIcon);
  r.eventIcon = iconOr(r.eventIcon, kDefaultEventIcon);
  QString section = kSection;
  Set_List_Entry(section, key, Vehicle_Record_Text(r, true));
  return key;
}

void Remove_Register_Vehicle(std::int16_t key) {
  if (key <= 0) return;
  QString section = kSection;
  Remove_List_Entry(section, key);
  secrets::Remove(Vehicle_Password_Name(key));
}
