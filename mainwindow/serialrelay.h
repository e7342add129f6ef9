#pragma once
// Relay of the main serial port's events to the framer chosen by SerialReceiveMode.

// The framers of the link's modes and the consumers of their frames.
class SerialRoutines {
 public:
  virtual ~SerialRoutines() = default;
  virtual void Assemble_NMEA_Sentence() = 0;
  virtual void Parse_NMEA_Sentence() = 0;
  virtual void Assemble_Modem_Line() = 0;
  virtual void Assemble_Tracker_Frame() = 0;
  virtual void Receive_Tracker_Data() = 0;
  virtual void Assemble_Garmin_Packet() = 0;
  virtual void Decode_PVT_Position() = 0;
  virtual void Assemble_DTMF_Packet() = 0;
  virtual void ProgressDTMF() = 0;
  virtual void Flush_Serial_Input() = 0;
};

// The program installs the real routines at start-up and a test its own; the relay throws
// when none are installed. Install gives back the ones installed before.
SerialRoutines* Install_Serial_Routines(SerialRoutines* routines);
SerialRoutines& Serial_Routines();
// The framers and consumers of the serial link.
SerialRoutines& Link_Serial_Routines();

// commEvent 2 = data received; any other event (line signals, break, errors) is ignored.
void MSComm1_OnComm(int commEvent);
