/*
 * Writes register lines to disk, runs the register functions on them and compares the parsed
 * records and the file's exact bytes. Fields are split by "|": key first, then name, with the
 * old-style password fourth, icon fifth and serial sixth; event icon and event may follow.
 * Passwords belong in the secret store under a name made from the key, so the password tests look
 * there as well as in the file.
 */
#include "fixture.h"
#include "core/scramble.h"
#include "platform/app/secrets.h"
#include "tracker/server/vehicle_register.h"

namespace {

using Register = ServerCoreTest;

QByteArray fileText() {
  QFile f(Keyed_List_Path());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(Register, NewKeysAfterRemovals) {
  struct Case {
    int removed;
    int next;
  };
  // The new key is one above the highest left: without 5 the gap stays and 13 is given, without 12
  // the highest is 11 and 12 is given again. Removing 0 matches no line.
  for (Case c : {Case{0, 13}, Case{5, 13}, Case{12, 12}}) {
    QByteArray lines;
    for (int k = 1; k <= 12; ++k)
      if (k != c.removed) lines += QByteArray::number(k) + "|V" + QByteArray::number(k) + "|0000||7|" + QByteArray::number(k) + "\r\n";
    writeRegister(lines);
    EXPECT_EQ(Add_Register_Vehicle("N", "12", "abcdef", 7, 1), c.next) << c.removed;
  }
}

TEST_F(Register, ReadingRulesAndShortLinesKept) {
  writeRegister(
      "1|A|0000||300|11\r\n"
      "2|B|0000||5|22|300|12\r\n"
      "3|short|0000||7\r\n"
      "4| C |0000||0|abc|90|8|extra\r\n");
  const std::vector<VehicleRecord> r = Read_Vehicle_Register();
  ASSERT_EQ(r.size(), 3u);
  // Icons 300 and 0 both read as 7, event icon 300 as 89; a serial that is no number reads as 0.
  EXPECT_EQ(r[0].icon, 7);
  EXPECT_EQ(r[0].eventIcon, 89);
  EXPECT_EQ(r[0].event, 1);
  EXPECT_EQ(r[1].icon, 5);
  EXPECT_EQ(r[1].eventIcon, 89);
  EXPECT_EQ(r[1].event, 12);
  EXPECT_EQ(r[2].name, "C");
  EXPECT_EQ(r[2].serial, 0u);
  EXPECT_EQ(r[2].icon, 7);
  EXPECT_EQ(r[2].eventIcon, 90);
  // The short line takes part in no list, yet its key is never given to a new vehicle.
  EXPECT_EQ(core->Vehicles().size(), 3u);
  const std::int16_t key = Add_Register_Vehicle("D", "", "", 7, 5);
  EXPECT_EQ(key, 5);
  EXPECT_TRUE(fileText().contains("3|short|0000||7\r\n"));
}

TEST_F(Register, PasswordsGoToTheSecretStoreNotTheLine) {
  writeRegister("");
  const std::int16_t key = Add_Register_Vehicle("  Truck ", "5", "", 9, 70315);
  ASSERT_EQ(key, 1);
  EXPECT_EQ(fileText(), "[QLRTRACKER]\r\n1|Truck|0000||9|70315\r\n");
  EXPECT_EQ(secrets::Read(Vehicle_Password_Name(1)), "908172");
  // A blank name is "Unamed"; fields with "|" or line breaks are refused.
  EXPECT_EQ(Add_Register_Vehicle("", "12345", "secret", 7, 1), 2);
  EXPECT_TRUE(fileText().contains("2|Unamed|12345||7|1"));
  EXPECT_EQ(Add_Register_Vehicle("a|b", "12", "secret", 7, 1), 0);
  EXPECT_EQ(Add_Register_Vehicle("a\nb", "12", "secret", 7, 1), 0);
}

TEST_F(Register, BindingASerialKeepsTheLineAndMovesALegacyPassword) {
  const QString scrambled = Scramble_Text(QStringLiteral("123456"), false);
  writeRegister("10|Ten|0000||7|1|90|8\r\n1|One|0000|" + scrambled.toLatin1() + "|300|2\r\n");
  const std::vector<VehicleRecord> r = Read_Vehicle_Register();
  ASSERT_EQ(r.size(), 2u);
  // The other line has key 10 and serial 1, so only a match on the whole first field finds key 1.
  ASSERT_TRUE(Register_Serial_Number(r[1], 777));
  ASSERT_TRUE(Register_Serial_Number(r[0], 888));
  EXPECT_EQ(fileText(), "[QLRTRACKER]\r\n10|Ten|0000||7|888|90|8\r\n1|One|0000||7|777\r\n");
  EXPECT_EQ(secrets::Read(Vehicle_Password_Name(1)), "123456");
}

TEST_F(Register, FirstOfTwoVehiclesWithOneSerialTakesTheUnit) {
  // File order decides, not key order: 4 stands before 2.
  writeRegister("4|First|0000||7|55\r\n2|Second|0000||7|55\r\n");
  connect(1);
  core->Receive(1, identification(55));
  EXPECT_EQ(core->Vehicle(4)->socket, 1);
  EXPECT_EQ(core->Vehicle(2)->socket, 0);
}

}  // namespace
