#pragma once
// The vehicle register: section QLRTRACKER of the keyed list file, one "|"-separated line
// per vehicle: key, name, phone, password, icon, serial and, optionally, event icon and
// event mask. Device passwords are kept in the secret store under the vehicle's key; the
// line's password field stays empty (a legacy scrambled one is moved there when the line
// is rewritten).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct VehicleRecord {
  std::int16_t key = 0;
  QString name;
  QString phone;
  QString storedPassword;  // field 4 as read (legacy scrambled form, normally empty)
  std::int16_t icon = 7;
  std::uint32_t serial = 0;
  std::int16_t eventIcon = 89;
  std::int16_t event = 1;
  int fields = 0;  // how many fields the line had
};

inline constexpr std::int16_t kDefaultVehicleIcon = 7;
inline constexpr std::int16_t kDefaultEventIcon = 89;

// The decimal number at the start of a text (leading blanks allowed), 0 when none.
std::int64_t Leading_Number(const QString& text);

// One entry line "key|name|...". False for a line of fewer than 6 fields.
bool Parse_Vehicle_Record(const QString& line, VehicleRecord& record);
// The register's lines of 6 or more fields, in the order of the section.
std::vector<VehicleRecord> Parse_Vehicle_Register(const QStringList& lines);
// The key a new vehicle takes: one above every key in the section, short lines included
// (so that no new line replaces a line the readers skip).
std::int16_t Next_Vehicle_Key(const QStringList& lines);

// Reads the section from the keyed list file.
QStringList Read_Register_Lines();
std::vector<VehicleRecord> Read_Vehicle_Register();

// A name, phone or serial text that may stand in a line: no "|" and no line break.
bool Register_Field_Allowed(const QString& text);

// The secret-store name of a vehicle's device password.
QString Vehicle_Password_Name(std::int16_t key);
// The device password of a vehicle: from the secret store, else the legacy field.
QString Vehicle_Password(const VehicleRecord& record);
// The password a new vehicle gets when none is typed; a user secret, 908172 until changed.
QString Default_Device_Password();
void Set_Default_Device_Password(const QString& password);

// The name of a vehicle added without one ("Unamed", UIText 629, in the current language).
QString Unnamed_Vehicle_Name();

// Adds a vehicle under a key chosen after rereading the section; 0 when a field holds
// "|" or a line break (nothing written). Blank name "Unamed", short phone "0000", short
// password the default one.
std::int16_t Add_Register_Vehicle(QString name, QString phone, QString password, std::int16_t icon,
                                  std::uint32_t serial);
// Rewrites the vehicle's line with a new serial, the other fields as read (an icon read as
// out of range is written as 7; fields 7 and 8 only when the line had them).
bool Register_Serial_Number(const VehicleRecord& record, std::uint32_t serial);
// Writes all eight fields of a vehicle of the first-generation window's editor under key, or
// under a new key chosen after rereading the section when key is 0; the password goes to the
// secret store. The key written, 0 when a field holds "|" or a line break or the password
// could not be kept (nothing written).
std::int16_t Write_Register_Vehicle(std::int16_t key, const VehicleRecord& record, const QString& password);
// Removes the vehicle's line and its stored password.
void Remove_Register_Vehicle(std::int16_t key);
// The line text (without its key) of a record.
QString Vehicle_Record_Text(const VehicleRecord& record, bool allFields);
