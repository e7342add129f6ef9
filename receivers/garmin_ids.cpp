/*
 * Fills the id tables that tell the transfer code which number a packet or command has under the
 * protocol in use.
 */
#include "receivers/garmin_ids.h"

void Load_Packet_Ids(GarminPacketIds& p, int linkProtocol) {
  if (linkProtocol == 1) {
    p.Pid_Command_Data = 10;
    p.Pid_Xfer_Cmplt = 12;
    p.Pid_Date_Time_Data = 14;
    p.Pid_Records = 27;
    p.Pid_Rte_Hdr = 29;
    p.Pid_Rte_Wpt_Data = 30;
    p.Pid_Trk_Data = 34;
    p.Pid_Wpt_Data = 35;
    p.Pid_Rte_Link_Data = 98;
    p.Pid_Trk_Hdr = 99;
  } else {
    // Track and route link ids are not set here: after an earlier L001 load Pid_Trk_Data still
    // holds 34.
    p.Pid_Command_Data = 11;
    p.Pid_Xfer_Cmplt = 12;
    p.Pid_Date_Time_Data = 20;
    p.Pid_Records = 35;
    p.Pid_Rte_Hdr = 37;
    p.Pid_Rte_Wpt_Data = 39;
    p.Pid_Wpt_Data = 43;
  }
}

void Load_Command_Ids(GarminCommandIds& c, int commandProtocol) {
  if (commandProtocol == 0) {
    c.Cmnd_Abort_Transfer = 0;
    c.Cmnd_Transfer_Rte = 4;
    c.Cmnd_Transfer_Time = 5;
    c.Cmnd_Transfer_Trk = 6;
    c.Cmnd_Transfer_Wpt = 7;
    c.Cmnd_Turn_Off_Pwr = 8;
    c.Cmnd_Start_Pvt_Data = 49;
  } else {
    // In a fresh struct Cmnd_Transfer_Trk stays 0, the abort number, so check the protocol before
    // using it.
    c.Cmnd_Abort_Transfer = 0;
    c.Cmnd_Transfer_Rte = 8;
    c.Cmnd_Transfer_Time = 20;
    c.Cmnd_Transfer_Wpt = 21;
    c.Cmnd_Turn_Off_Pwr = 26;
  }
}
