#pragma once
// Where the vehicles reach the server: the address the server window announces, the
// router's port mapping (only when the user allowed it) and the address service.

#include <QString>
#include <functional>

// The server's address as dotted IPv4 text (the address box of the server window).
extern QString GprsServerAddress;

// Settings of section "Tracker": the router may map the server port ("PortMapping", off
// unless "1"); the address service's base address ("AddressService", an http or https
// address; empty: no service).
bool Port_Mapping_Allowed();
QString Address_Service();

// The address after the marker "IP Address:" of the service's reply (empty without it).
QString Address_From_Reply(const QString& reply);
