#pragma once
// The numbered messages: every box the program shows by number, composed from UIText of the
// current language, with its buttons, icon, default button and answer.

#include <QString>
#include <cstdint>

// Numbers of the program's own messages, beyond the catalogue.
namespace OwnMessage {
inline constexpr std::int32_t DamagedFile = 150;     // X: the place of the fault
inline constexpr std::int32_t ReadInPart = 151;      // X: the place, CR, what came in
inline constexpr std::int32_t GuideNotFound = 152;   // X: the guide's path
inline constexpr std::int32_t ValuesRepaired = 153;  // X: how many values
inline constexpr std::int32_t TrashNotOpened = 154;  // X: the trash folder
inline constexpr std::int32_t BackupNotKept = 155;   // X: the files, each with the reason
inline constexpr std::int32_t SetLeftAsItIs = 156;   // X: each set, why, where its new files are
}  // namespace OwnMessage

// The caption of the boxes.
QString Product_Title();

// Shows message number with the caller's extra text. Returns the button pressed (1 OK,
// 2 Cancel, 6 Yes, 7 No) for the messages that answer, the whole number typed for message
// 16 (0 when cancelled), and 0 for the other messages and for numbers without a message.
std::int32_t Show_Message(std::int32_t number, const QString& extra);

// Messages 1 and 2 show no box: the receiver window that is open puts the notice into its
// status label (message 1: dialogText into the Garmin dialog, consoleText into the
// instrument console; message 2: dialogText into the Lowrance or Brunton dialog).
struct NoDataNotice {
  std::int32_t number;
  QString dialogText;
  QString consoleText;
};
// Where the messages without a box go: the open receiver window's status label, and the
// lines for the protocol log (messages 1, 2 and 4), which the log writes while it is on.
// The receivers implement it; the assembly installs it.
class ReceiverNotices {
 public:
  virtual ~ReceiverNotices() = default;
  virtual void No_Data_Notice(const NoDataNotice& notice) = 0;
  virtual void Protocol_Log_Line(const QString& line) = 0;
};
// Gives the one installed before; Receiver_Notices throws when none is installed.
ReceiverNotices* Install_Receiver_Notices(ReceiverNotices* notices);
ReceiverNotices& Receiver_Notices();

class BackupNotice;
// Tells the user, in message 155 once the save is over, which files were saved without their
// old versions in the trash. The assembly installs it.
BackupNotice& Program_Backup_Notice();

class InterruptedSaveNotice;
// Tells the user, in message 156, of each set that a stopped save left unfinished and that
// was left as it is: its files, why, and where its new files are. The assembly installs it.
InterruptedSaveNotice& Program_Interrupted_Save_Notice();
