#pragma once
// Relay of the main serial port's events to the framer of the mode SerialReceiveMode names.

#include "receivers/serial_link.h"

// One receive event's work in a mode, on the link it is handed.
using SerialFramer = void (*)(SerialLink& link);

// A receiver may write a whole second of sentences at once, and the port signals once per
// arrival: a mode that hands each frame on frames, gives a completed frame (Ready) to Take, and
// goes on while bytes wait. Between runs after each framing.
bool Serial_Bytes_Waiting();
template <SerialFramer Frame, bool (*Ready)(const SerialLink&), void (*Take)(), void (*Between)() = nullptr>
void Frame_And_Take(SerialLink& link) {
  do {
    Frame(link);
    if constexpr (Between != nullptr) Between();
    if (!Ready(link)) break;
    Take();
  } while (!link.SerialReplyReady && Serial_Bytes_Waiting());
}

// The framers of the modes that hand each frame on.
void Frame_Nmea_Parsed(SerialLink& link);      // each sentence parsed
void Frame_Tracker_Data(SerialLink& link);     // each tracker frame to the tracker's receive handler
void Frame_Garmin_Packets(SerialLink& link);   // each position packet decoded
void Frame_Dtmf_Data(SerialLink& link);        // each packet to the receive handler, the remote console kept up
void Frame_Tracker_Polling(SerialLink& link);  // each modem line to the receive handler
void Frame_Drain(SerialLink& link);            // every waiting byte kept in SerialRxBuffer

// The framer of a mode; none for the modes that read nothing here (Nothing, the USB live mode).
SerialFramer Mode_Framer(ReceiveMode mode);
// Runs a framer on the link; a failure inside it ends the event quietly (the link's own wait
// times out).
void Run_Framer(SerialFramer framer, SerialLink& link);

// commEvent 2 = data received, framed on the main port's link; any other event (line
// signals, break, errors) is ignored.
void MSComm1_OnComm(int commEvent);
