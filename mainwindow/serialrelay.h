#pragma once
// Relay of the main serial port's events to the framer of the mode SerialReceiveMode names.

#include "receivers/serial_link.h"

// One receive event's work in a mode.
using SerialFramer = void (*)();

// A receiver may write a whole second of sentences at once, and the port signals once per
// arrival: a mode that hands each frame on frames, gives a completed frame (Ready) to Take, and
// goes on while bytes wait. Between runs after each framing.
bool Serial_Bytes_Waiting();
template <SerialFramer Frame, bool (*Ready)(), SerialFramer Take, SerialFramer Between = nullptr>
void Frame_And_Take() {
  do {
    Frame();
    if constexpr (Between != nullptr) Between();
    if (!Ready()) break;
    Take();
  } while (!SerialReplyReady && Serial_Bytes_Waiting());
}

// The framers of the modes that hand each frame on.
void Frame_Nmea_Parsed();      // each sentence parsed
void Frame_Tracker_Data();     // each tracker frame to the tracker's receive handler
void Frame_Garmin_Packets();   // each position packet decoded
void Frame_Dtmf_Data();        // each packet to the receive handler, the remote console kept up
void Frame_Tracker_Polling();  // each modem line to the receive handler

// The framer of a mode; none for the modes that read nothing here (Nothing, the USB live mode).
SerialFramer Mode_Framer(ReceiveMode mode);
// Runs a framer; a failure inside it ends the event quietly (the link's own wait times out).
void Run_Framer(SerialFramer framer);

// commEvent 2 = data received; any other event (line signals, break, errors) is ignored.
void MSComm1_OnComm(int commEvent);
