#pragma once
// What a tracker answers about a command: the acknowledgement (message 1, the id of the
// command carried out) or the two status digits of a voice-call unit, turned into a status
// code whose text blinks in a console's status label; the free-text messages a unit sends;
// the names of the tracker models.

#include <QString>
#include <cstdint>
#include <functional>

// The UIText entry of the current language; empty for a number the table does not hold.
QString Tracker_UIText(int number);

// The text of a status code; for a code outside the table the extra text, or "Unknow
// Message Received!" when that is empty. Code 6 has no text (nothing is shown).
QString Tracker_Status_Text(int code, const QString& extra = QString());
// The status code of an acknowledged command id, or -1 for an id without one.
int Command_Ack_Status(int commandId);
// The status code of the two status digits of a voice-call unit, or -1.
int Dtmf_Status(const QString& digits);

using StatusLabel = std::function<void(const QString&)>;

// Shows the code's text under the heading "Message from Tracker:" in the label, blinking
// it five times (the label ends showing it); code 6 leaves the label alone. While the
// simulation runs (SimulationMode) the label shows the maker's web address instead.
void Show_Tracker_Status(int code, const StatusLabel& label, const QString& extra = QString());
// Shows the status of an acknowledged command in the open console's label, else, while a
// live source runs, in the remote console's; the erase commands also zero the console's
// memory (21) or point-of-interest (77) count.
void Handle_Command_Ack(int commandId);
// Puts a unit's text message ("|" marks its line breaks) in front of the report text with
// a heading, the vehicle and the time, and shows the report window.
void Show_Tracker_Message(const QString& vehicle, const QString& text);

QString Get_Tracker_Model_Name(int model);

// The pause between two blink steps of a status. The assembly installs the program's;
// tests install their own. Tracker_Status_Pause() throws when none is installed.
class TrackerStatusPause {
 public:
  virtual ~TrackerStatusPause() = default;
  virtual void Blink_Pause() = 0;
};
// Gives the one installed before, so that a test can put it back.
TrackerStatusPause* Install_Tracker_Status_Pause(TrackerStatusPause* pause);
TrackerStatusPause* Installed_Tracker_Status_Pause();
TrackerStatusPause& Tracker_Status_Pause();
// The program's: 0.1 s, then pending events run once.
TrackerStatusPause& Program_Tracker_Status_Pause();
