#pragma once
// Garmin receivers on USB (vendor 091e, product 0003): find, open, the interrupt and bulk
// pipes, writes. One backend at a time: libusb in the program, a fake in tests.
// On Linux the kernel's garmin_gps driver binds these units as a tty; it is detached while
// the program holds a unit, and a udev rule must give the user access (see README).

#include <QString>
#include <QStringList>
#include <cstdint>

class UsbBackend {
 public:
  virtual ~UsbBackend() = default;
  // Paths of the Garmin receivers present, in enumeration order.
  virtual QStringList List_Devices() = 0;
  // A handle above 0, or 0 when the device cannot be opened.
  virtual std::int32_t Open(const QString& path) = 0;
  virtual void Close(std::int32_t handle) = 0;
  // The USB packet size of the device; 0 when not known.
  virtual std::int32_t Packet_Size(std::int32_t handle) = 0;
  // Reads of at most max bytes; the count read (0 for none within the time), -1 on failure.
  virtual int Interrupt_Read(std::int32_t handle, std::uint8_t* buffer, int max, int timeoutMs) = 0;
  virtual int Bulk_Read(std::int32_t handle, std::uint8_t* buffer, int max, int timeoutMs) = 0;
  // One whole packet; size 0 writes a zero-length packet.
  virtual bool Write(std::int32_t handle, const std::uint8_t* data, int size) = 0;
};

UsbBackend& Usb_Backend();
// Installs a backend; nullptr puts the libusb one back.
void Set_Usb_Backend(UsbBackend* backend);
