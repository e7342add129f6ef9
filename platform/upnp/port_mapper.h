#pragma once
// The router's port mappings, behind a seam so tests can stand in a fake gateway.
// Every call may block on the network: callers keep them off the user-interface thread.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct PortMappingEntry {
  QString internalClient;
  std::uint16_t internalPort = 0;
  QString description;
  std::uint32_t leaseSeconds = 0;  // what is left of its lease; 0 permanent
};

// Our mapping lapses this long after it was last made, so that a program that stops without
// removing it leaves no port open for good; while the server runs it is made again halfway.
inline constexpr std::uint32_t kMappingLeaseSeconds = 3600;

class PortMapper {
 public:
  virtual ~PortMapper() = default;
  // Finds a gateway; false when there is none.
  virtual bool Discover() = 0;
  // The TCP mapping of an external port, nullopt when there is none.
  virtual std::optional<PortMappingEntry> Specific_Entry(std::uint16_t port) = 0;
  // Maps the external TCP port to the same port of client for leaseSeconds (never 0 here).
  virtual bool Add(std::uint16_t port, const QString& client, const QString& description,
                   std::uint32_t leaseSeconds) = 0;
  virtual bool Remove(std::uint16_t port) = 0;
  // The gateway's external address as it reports it (empty when it does not).
  virtual QString External_Address() = 0;
};

// The real gateway; the server window is given it, or a test's fake.
std::unique_ptr<PortMapper> Make_Upnp_Port_Mapper();
using PortMapperMaker = std::function<std::unique_ptr<PortMapper>()>;

// The description of our own mapping of port.
QString Own_Mapping_Description(std::uint16_t port);

enum class MapOutcome { Added, Taken, Failed };
// Maps TCP port to local for kMappingLeaseSeconds unless the router maps it to another host
// or to something that is not ours (Taken, left alone; holder tells who). A mapping of ours,
// lapsed or not, is made again with a fresh lease; a router that keeps only permanent ones
// gets none (Failed). On Added, external holds the address the gateway reports.
MapOutcome Add_Port_Mapping(PortMapper& mapper, const QString& local, std::uint16_t port, QString& external,
                           QString& holder);
// Removes the mapping of port only when it is ours (this host, our description).
bool Remove_Port_Mapping(PortMapper& mapper, const QString& local, std::uint16_t port);
