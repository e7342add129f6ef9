#pragma once
#include "lang/messages.h"

// The messages without a box, as the receivers take them: a notice into the status label of
// the receiver window that is open, a log line into the protocol log.
ReceiverNotices& Program_Receiver_Notices();

// The receivers' windows: Garmin's modeless and raised when open, the others modal.
void Show_InterfaceGarmin();
void Show_InterfaceLowrance();
void Show_InterfaceMagellan();
void Show_InterfaceMlr();
void Show_InterfaceBrunton();
