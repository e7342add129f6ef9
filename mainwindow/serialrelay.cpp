/*
 * Passes incoming serial data to the code that assembles and takes it. On event 2 MSComm1_OnComm
 * reads SerialReceiveMode, Mode_Framer picks the framer for it, and Run_Framer runs that on the
 * main link. Framers built on Frame_And_Take pair an assembler with a ready test and the routine
 * that takes the result; other modes use a bare assembler or drain the input.
 */
#include "mainwindow/serialrelay.h"

#include <exception>

#include "navigation/nmea_parser.h"
#include "navigation/pvt.h"
#include "platform/serial.h"
#include "tracker/transfers/receive_handler.h"
#include "tracker/transfers/remote_console.h"

namespace {

bool Reply_Ready(const SerialLink& link) { return link.SerialReplyReady; }
// Parsed NMEA asks for both flags, where the other framers with a ready test go by
// SerialReplyReady alone.
bool Sentence_Ready(const SerialLink& link) { return link.SerialFrameDone && link.SerialReplyReady; }
void Progress_Open_Console() {
  if (RemoteConsoleOpen) Progress_Remote_Console();
}

}  // namespace

bool Serial_Bytes_Waiting() {
  SerialDevice* port = Main_Serial();
  return port && port->InBufferCount() > 0;
}

void Frame_Nmea_Parsed(SerialLink& link) {
  Frame_And_Take<Assemble_NMEA_Sentence, Sentence_Ready, Parse_NMEA_Sentence>(link);
}
void Frame_Tracker_Data(SerialLink& link) {
  Frame_And_Take<Assemble_Tracker_Frame, Reply_Ready, Receive_Tracker_Data>(link);
}
void Frame_Garmin_Packets(SerialLink& link) {
  Frame_And_Take<Assemble_Garmin_Packet, Reply_Ready, Decode_PVT_Position>(link);
}
void Frame_Dtmf_Data(SerialLink& link) {
  Frame_And_Take<Assemble_DTMF_Packet, Reply_Ready, Receive_Tracker_Data, Progress_Open_Console>(link);
}
void Frame_Tracker_Polling(SerialLink& link) {
  Frame_And_Take<Assemble_Modem_Line, Reply_Ready, Receive_Tracker_Data>(link);
}
// Assembles nothing and just flushes the input, so the link goes unused.
void Frame_Drain(SerialLink&) { Flush_Serial_Input(); }

SerialFramer Mode_Framer(ReceiveMode mode) {
  switch (mode) {
    case ReceiveMode::Nmea: return Assemble_NMEA_Sentence;
    case ReceiveMode::NmeaParsed: return Frame_Nmea_Parsed;
    case ReceiveMode::ModemLines: return Assemble_Modem_Line;
    case ReceiveMode::TrackerFrames: return Assemble_Tracker_Frame;
    case ReceiveMode::TrackerData: return Frame_Tracker_Data;
    case ReceiveMode::GarminPackets: return Frame_Garmin_Packets;
    case ReceiveMode::Dtmf: return Assemble_DTMF_Packet;
    case ReceiveMode::DtmfData: return Frame_Dtmf_Data;
    case ReceiveMode::Drain: return Frame_Drain;
    case ReceiveMode::TrackerPolling: return Frame_Tracker_Polling;
    default: return nullptr;  // nothing, or the USB live mode, which reads elsewhere
  }
}

// A null framer, as Mode_Framer gives for modes without one, does nothing. A std::exception ends
// this call alone; the next event starts a framer again.
void Run_Framer(SerialFramer framer, SerialLink& link) {
  if (!framer) return;
  try {
    framer(link);
  } catch (const std::exception&) {
  }
}

void MSComm1_OnComm(int commEvent) {
  if (commEvent != 2) return;
  // The mode is read at each event, so a change of SerialReceiveMode takes effect with the next
  // one.
  Run_Framer(Mode_Framer(SerialReceiveMode), Main_Link());
}
