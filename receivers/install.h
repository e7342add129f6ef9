#pragma once
// Joins the serial link and the Garmin receivers to the commands and the other windows.
void Install_Receivers();
// The receivers' windows: Garmin's modeless and raised when open, the others modal.
void Show_InterfaceGarmin();
void Show_InterfaceLowrance();
void Show_InterfaceMagellan();
void Show_InterfaceMlr();
void Show_InterfaceBrunton();
