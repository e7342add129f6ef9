#pragma once
// Everything that arrives on the main serial port is cut into frames here: the framer that
// SerialReceiveMode names turns bytes into the one pending reply SerialReply, which waits
// unread (the link's SerialReplyReady) until its reader takes it. A new frame never overwrites an
// unread reply, except that a final modem answer replaces it and tracker frames are chained
// onto it (id 255).
// Bytes are held one per character: QByteArray throughout.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "core/program_state.h"  // LinkAbortRequested

class SerialDevice;

// What the main port's input is framed as, by its code.
enum class ReceiveMode : std::uint8_t {
  Nmea = 0,
  NmeaParsed = 1,      // each sentence parsed as it comes
  ModemLines = 2,
  TrackerFrames = 3,
  TrackerData = 4,     // each frame handed to the tracker's receive handler
  GarminPackets = 5,   // each position packet decoded as it comes
  GarminUsb = 6,       // read elsewhere, from the USB link
  Dtmf = 7,
  DtmfData = 8,        // each packet handed to the tracker's receive handler
  Nothing = 9,
  Drain = 10,
  TrackerPolling = 11, // modem lines handed to the tracker's receive handler
};
extern ReceiveMode SerialReceiveMode;
extern QByteArray SerialRxBuffer;
extern std::uint8_t SerialRxChecksum;
// [0] id being assembled, [1] framer state, [2] checksum of the reply, [3] id of the reply.
extern std::array<std::uint8_t, 4> SerialPacketInfo;
extern QByteArray SerialReply;

// Where the framers of a port stand between its receive events. The framers and the wait for
// a reply work on the link they are handed; the main port's is Main_Link(), which its
// readers and the receive event hold.
struct SerialLink {
  // A framer completed a frame, or a reader emptied the reply: the next framing starts a
  // fresh buffer.
  bool SerialFrameDone = false;
  // A reply waits unread in SerialReply; its reader clears it.
  bool SerialReplyReady = false;
  // The Garmin framer saw a DLE as a length or data byte: a second one that follows is stuffing.
  bool stuffing = false;
};
SerialLink& Main_Link();

// The main window's serial control (MSComm1), or a test's port; none until set.
SerialDevice* Main_Serial();
void Set_Main_Serial(SerialDevice* port);

void Assemble_Garmin_Packet(SerialLink& link);
void Assemble_NMEA_Sentence(SerialLink& link);
void Assemble_Modem_Line(SerialLink& link);
void Assemble_DTMF_Packet(SerialLink& link);
void Assemble_Tracker_Frame(SerialLink& link);
// Moves every waiting byte to the end of SerialRxBuffer.
void Flush_Serial_Input();
// Empties the port's input (the commands' Clear_Serial_Input).
void Clear_Serial_Input();

// One byte, or 0 after 0.1 s without data or when LinkAbortRequested is set.
std::uint8_t Read_Serial_Byte();
// Waits for the pending reply: the reply equal to expected (any reply when expected is
// empty), or the empty text after the time-out or an abort. CR-ended lines left in
// SerialRxBuffer are taken as further replies.
QString Wait_Serial_Reply(SerialLink& link, float seconds, const QString& expected);
