#pragma once
// Packet and command ids of the Garmin application layer, by link protocol (L001/L002) and
// command protocol (A010/A011). Ids that a protocol lacks keep the value of the last load.

#include <cstdint>

struct GarminPacketIds {
  std::uint8_t Pid_Command_Data = 0;
  std::uint8_t Pid_Xfer_Cmplt = 0;
  std::uint8_t Pid_Date_Time_Data = 0;
  std::uint8_t Pid_Records = 0;
  std::uint8_t Pid_Rte_Hdr = 0;
  std::uint8_t Pid_Rte_Wpt_Data = 0;
  std::uint8_t Pid_Trk_Data = 0;
  std::uint8_t Pid_Wpt_Data = 0;
  std::uint8_t Pid_Rte_Link_Data = 0;
  std::uint8_t Pid_Trk_Hdr = 0;
};

struct GarminCommandIds {
  std::uint8_t Cmnd_Abort_Transfer = 0;
  std::uint8_t Cmnd_Transfer_Rte = 0;
  std::uint8_t Cmnd_Transfer_Time = 0;
  std::uint8_t Cmnd_Transfer_Trk = 0;
  std::uint8_t Cmnd_Transfer_Wpt = 0;
  std::uint8_t Cmnd_Turn_Off_Pwr = 0;
  std::uint8_t Cmnd_Start_Pvt_Data = 0;
};

// Fixed ids.
inline constexpr std::uint8_t Pid_Ack_Byte = 6;
inline constexpr std::uint8_t Pid_Nak_Byte = 21;
inline constexpr std::uint8_t Pid_Protocol_Array = 253;
inline constexpr std::uint8_t Pid_Product_Rqst = 254;
inline constexpr std::uint8_t Pid_Product_Data = 255;
inline constexpr std::uint8_t Cmnd_Stop_Pvt_Data = 50;  // the same in both command protocols

// linkProtocol 1 loads L001, anything else L002; commandProtocol 0 loads A010, else A011.
void Load_Packet_Ids(GarminPacketIds& ids, int linkProtocol);
void Load_Command_Ids(GarminCommandIds& ids, int commandProtocol);
