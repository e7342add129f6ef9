/*
 * Maps a TCP port on the router through miniupnpc and checks the result. Discover must succeed
 * first: it fills the gateway URLs and service data that the other UpnpMapper calls use, and
 * without it they report failure or nothing. Add_Port_Mapping and Remove_Port_Mapping work on any
 * PortMapper, and both read the router's entry before changing it, so that a mapping isOurs does
 * not recognise is left as it is.
 */
#include "platform/upnp/port_mapper.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>

#include <cstring>

namespace {

class UpnpMapper : public PortMapper {
 public:
  ~UpnpMapper() override {
    if (found_) FreeUPNPUrls(&urls_);
  }
  bool Discover() override {
    // One successful search serves the object's whole life; a failed one is repeated at the next
    // call, with its wait of 2000 ms for answers.
    if (found_) return true;
    int error = 0;
    UPNPDev* devices = upnpDiscover(2000, nullptr, nullptr, 0, 0, 2, &error);
    if (!devices) return false;
    char lan[64] = {};
    // From API 18 the call also gives the WAN address, and 2 means a connected gateway whose
    // own address is private; 1 is a connected gateway in both.
#if MINIUPNPC_API_VERSION >= 18
    char wan[64] = {};
    const int r = UPNP_GetValidIGD(devices, &urls_, &data_, lan, sizeof lan, wan, sizeof wan);
#else
    const int r = UPNP_GetValidIGD(devices, &urls_, &data_, lan, sizeof lan);
#endif
    freeUPNPDevlist(devices);
    if (r == 1) {
      found_ = true;
      return true;
    }
    // A positive result other than 1 has filled the URLs as well, so they are freed here while
    // found_ stays false.
    if (r > 0) FreeUPNPUrls(&urls_);
    return false;
  }
  std::optional<PortMappingEntry> Specific_Entry(std::uint16_t port) override {
    if (!found_) return std::nullopt;
    const QByteArray ext = QByteArray::number(port);
    char client[64] = {}, inPort[16] = {}, desc[96] = {}, enabled[8] = {}, lease[24] = {};
    if (UPNP_GetSpecificPortMappingEntry(urls_.controlURL, data_.first.servicetype, ext.constData(), "TCP", nullptr,
                                         client, inPort, desc, enabled, lease) != UPNPCOMMAND_SUCCESS)
      return std::nullopt;
    PortMappingEntry e;
    e.internalClient = QString::fromLatin1(client);
    e.internalPort = static_cast<std::uint16_t>(QByteArray(inPort).toUInt());
    e.description = QString::fromUtf8(desc);
    // An empty or unreadable lease text gives 0, which reads the same as a permanent mapping.
    e.leaseSeconds = static_cast<std::uint32_t>(QByteArray(lease).toUInt());
    return e;
  }
  bool Add(std::uint16_t port, const QString& client, const QString& description,
           std::uint32_t leaseSeconds) override {
    // 0 would ask for a permanent mapping.
    if (!found_ || leaseSeconds == 0) return false;
    const QByteArray p = QByteArray::number(port), c = client.toLatin1(), d = description.toUtf8(),
                     lease = QByteArray::number(leaseSeconds);
    // The port goes in twice, as the external and as the internal one; the null remote host admits
    // any sender.
    return UPNP_AddPortMapping(urls_.controlURL, data_.first.servicetype, p.constData(), p.constData(), c.constData(),
                               d.constData(), "TCP", nullptr, lease.constData()) == UPNPCOMMAND_SUCCESS;
  }
  bool Remove(std::uint16_t port) override {
    if (!found_) return false;
    const QByteArray p = QByteArray::number(port);
    return UPNP_DeletePortMapping(urls_.controlURL, data_.first.servicetype, p.constData(), "TCP", nullptr) ==
           UPNPCOMMAND_SUCCESS;
  }
  QString External_Address() override {
    if (!found_) return {};
    char address[64] = {};
    if (UPNP_GetExternalIPAddress(urls_.controlURL, data_.first.servicetype, address) != UPNPCOMMAND_SUCCESS) return {};
    return QString::fromLatin1(address);
  }

 private:
  bool found_ = false;
  UPNPUrls urls_{};
  IGDdatas data_{};
};

bool isOurs(const PortMappingEntry& e, const QString& local, std::uint16_t port) {
  // All three must match, so a mapping made while this computer had another LAN address does not
  // count as ours.
  return e.internalClient == local && e.internalPort == port && e.description == Own_Mapping_Description(port);
}

}  // namespace

std::unique_ptr<PortMapper> Make_Upnp_Port_Mapper() { return std::make_unique<UpnpMapper>(); }

QString Own_Mapping_Description(std::uint16_t port) { return QStringLiteral("GPSQL ") + QString::number(port); }

MapOutcome Add_Port_Mapping(PortMapper& mapper, const QString& local, std::uint16_t port, QString& external,
                           QString& holder) {
  if (!mapper.Discover()) return MapOutcome::Failed;
  if (const std::optional<PortMappingEntry> e = mapper.Specific_Entry(port)) {
    if (!isOurs(*e, local, port)) {
      holder = e->internalClient + u':' + QString::number(e->internalPort) + QStringLiteral(" \"") + e->description + u'"';
      return MapOutcome::Taken;
    }
    // Our old entry is deleted first so that the new one starts with a full lease. The result is
    // not looked at, because Add and the reading back below decide the outcome.
    mapper.Remove(port);
  }
  if (!mapper.Add(port, local, Own_Mapping_Description(port), kMappingLeaseSeconds)) return MapOutcome::Failed;
  // A router may accept the request and still not hold the mapping as asked, so it is read back
  // before success is reported.
  const std::optional<PortMappingEntry> made = mapper.Specific_Entry(port);
  if (!made || !isOurs(*made, local, port)) return MapOutcome::Failed;
  external = mapper.External_Address();
  return MapOutcome::Added;
}

bool Remove_Port_Mapping(PortMapper& mapper, const QString& local, std::uint16_t port) {
  if (!mapper.Discover()) return false;
  const std::optional<PortMappingEntry> e = mapper.Specific_Entry(port);
  // No entry and a foreign entry both give false, and the router is left unchanged.
  if (!e || !isOurs(*e, local, port)) return false;
  return mapper.Remove(port);
}
