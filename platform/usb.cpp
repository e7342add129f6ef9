/*
 * Talks to Garmin USB receivers through libusb and hands out small numbers in place of device
 * handles. List_Devices gives paths made of bus and address; Open turns such a path into a claimed
 * interface with its three endpoints and stores it in open_, where the reads, writes and Close
 * look it up. The libusb context is made at the first call that needs it. Usb_Backend gives the
 * installed backend or, without one, the shared libusb one.
 */
#include "platform/usb.h"

#include <libusb.h>

#include <map>

namespace {

constexpr std::uint16_t kGarminVendor = 0x091E;
constexpr std::uint16_t kGarminProduct = 0x0003;

class LibusbBackend : public UsbBackend {
 public:
  ~LibusbBackend() override {
    // The devices are closed before libusb_exit, which must not run while a handle is still open.
    for (auto& [h, d] : open_) Release(d);
    if (context_) libusb_exit(context_);
  }

  QStringList List_Devices() override {
    QStringList out;
    if (!Context()) return out;
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(context_, &list);
    for (ssize_t i = 0; i < n; ++i) {
      libusb_device_descriptor d{};
      if (libusb_get_device_descriptor(list[i], &d) != 0) continue;
      if (d.idVendor != kGarminVendor || d.idProduct != kGarminProduct) continue;
      // A unit on bus 1 with address 5 becomes usb:1:5. The address usually changes when the unit
      // is plugged in again, so a path is good for one connection.
      out << QStringLiteral("usb:%1:%2").arg(libusb_get_bus_number(list[i])).arg(libusb_get_device_address(list[i]));
    }
    if (list) libusb_free_device_list(list, 1);
    return out;
  }

  std::int32_t Open(const QString& path) override {
    if (!Context()) return 0;
    const QStringList parts = path.split(QChar(':'));
    if (parts.size() != 3 || parts[0] != QLatin1String("usb")) return 0;
    const int bus = parts[1].toInt(), address = parts[2].toInt();
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(context_, &list);
    Device dev;
    for (ssize_t i = 0; i < n && !dev.handle; ++i) {
      if (libusb_get_bus_number(list[i]) != bus || libusb_get_device_address(list[i]) != address) continue;
      if (libusb_open(list[i], &dev.handle) != 0) {
        dev.handle = nullptr;
        break;
      }
      Find_Endpoints(list[i], dev);
    }
    if (list) libusb_free_device_list(list, 1);
    if (!dev.handle) return 0;
    // The kernel's own Garmin driver holds the unit as a tty: take it over for the session.
    libusb_set_auto_detach_kernel_driver(dev.handle, 1);
    int claimed = libusb_claim_interface(dev.handle, 0);
    if (claimed != 0) {
      // The first claim can fail where libusb has no auto-detach, so the driver is detached by
      // hand and the claim tried once more.
      libusb_set_auto_detach_kernel_driver(dev.handle, 0);
      if (libusb_kernel_driver_active(dev.handle, 0) == 1) libusb_detach_kernel_driver(dev.handle, 0);
      claimed = libusb_claim_interface(dev.handle, 0);
    }
    // A unit lacking one of the three pipes is refused here, so the transfers below need not test
    // for them.
    if (claimed != 0 || !dev.bulkIn || !dev.bulkOut || !dev.interruptIn) {
      libusb_close(dev.handle);
      return 0;
    }
    dev.claimed = true;
    // Handles start at 1, which leaves 0 to mean failure.
    const std::int32_t h = next_++;
    open_[h] = dev;
    return h;
  }

  void Close(std::int32_t handle) override {
    auto it = open_.find(handle);
    if (it == open_.end()) return;
    Release(it->second);
    open_.erase(it);
  }

  std::int32_t Packet_Size(std::int32_t handle) override {
    const Device* d = Find(handle);
    return d ? d->packetSize : 0;
  }

  int Interrupt_Read(std::int32_t handle, std::uint8_t* buffer, int max, int timeoutMs) override {
    const Device* d = Find(handle);
    if (!d) return -1;
    int got = 0;
    // libusb takes a timeout of 0 as no limit, so at least 1 ms is passed. Bytes that came in
    // before a timeout are still returned.
    const int r = libusb_interrupt_transfer(d->handle, d->interruptIn, buffer, max, &got, unsigned(std::max(1, timeoutMs)));
    if (r == 0 || r == LIBUSB_ERROR_TIMEOUT) return got;
    return -1;
  }

  int Bulk_Read(std::int32_t handle, std::uint8_t* buffer, int max, int timeoutMs) override {
    const Device* d = Find(handle);
    if (!d) return -1;
    int got = 0;
    const int r = libusb_bulk_transfer(d->handle, d->bulkIn, buffer, max, &got, unsigned(std::max(1, timeoutMs)));
    if (r == 0 || r == LIBUSB_ERROR_TIMEOUT) return got;
    return -1;
  }

  bool Write(std::int32_t handle, const std::uint8_t* data, int size) override {
    const Device* d = Find(handle);
    if (!d) return false;
    int done = 0;
    return libusb_bulk_transfer(d->handle, d->bulkOut, const_cast<std::uint8_t*>(data), size, &done, 3000) == 0 &&
           done == size;
  }

 private:
  struct Device {
    libusb_device_handle* handle = nullptr;
    unsigned char bulkIn = 0, bulkOut = 0, interruptIn = 0;
    std::int32_t packetSize = 0;
    bool claimed = false;
  };

  bool Context() {
    // Initialisation is tried once; after a failure this backend lists nothing and opens nothing
    // for the rest of its life.
    if (!context_ && !failed_) failed_ = libusb_init(&context_) != 0;
    return context_ != nullptr;
  }

  const Device* Find(std::int32_t handle) const {
    auto it = open_.find(handle);
    return it == open_.end() ? nullptr : &it->second;
  }

  static void Find_Endpoints(libusb_device* device, Device& dev) {
    libusb_config_descriptor* config = nullptr;
    // An unconfigured device has no active configuration, so its first one is read instead. With
    // neither, the endpoints stay 0 and Open refuses the unit.
    if (libusb_get_active_config_descriptor(device, &config) != 0 || !config) {
      config = nullptr;
      if (libusb_get_config_descriptor(device, 0, &config) != 0 || !config) return;
    }
    if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
      const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
      for (int e = 0; e < alt.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& ep = alt.endpoint[e];
        const int kind = ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
        const bool in = (ep.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
        // Endpoint 0 is USB's control pipe, so 0 in these fields can mean that none was found. Of
        // two endpoints of the same kind the later one wins.
        if (kind == LIBUSB_TRANSFER_TYPE_BULK && in) dev.bulkIn = ep.bEndpointAddress;
        if (kind == LIBUSB_TRANSFER_TYPE_BULK && !in) {
          dev.bulkOut = ep.bEndpointAddress;
          dev.packetSize = ep.wMaxPacketSize;
        }
        if (kind == LIBUSB_TRANSFER_TYPE_INTERRUPT && in) dev.interruptIn = ep.bEndpointAddress;
      }
    }
    libusb_free_config_descriptor(config);
  }

  static void Release(Device& d) {
    if (!d.handle) return;
    if (d.claimed) libusb_release_interface(d.handle, 0);
    libusb_close(d.handle);
    d.handle = nullptr;
  }

  libusb_context* context_ = nullptr;
  bool failed_ = false;
  std::map<std::int32_t, Device> open_;
  std::int32_t next_ = 1;
};

LibusbBackend& Real() {
  static LibusbBackend backend;
  return backend;
}

// Not owned: an installed backend must live as long as it is in use here, and a handle opened with
// one backend means nothing to another.
UsbBackend* g_backend = nullptr;

}  // namespace

UsbBackend& Usb_Backend() { return g_backend ? *g_backend : Real(); }
void Set_Usb_Backend(UsbBackend* backend) { g_backend = backend; }
