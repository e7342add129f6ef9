#include "tracker/protocol/firmware_events.h"

#include <algorithm>
#include <iterator>

namespace {

struct Common {
  int code;
  const char* text;
};

struct ByModel {
  int code;
  const char* model2;
  const char* others;
};

// The same text on every model, in ascending code order.
const Common kCommon[] = {
    {1, "Terminate Received!"},
    {2, "CSD Password"},
    {3, "FLOW_SendSpoolMessage"},
    {4, "GPS Restart!"},
    {5, "Resume GPS!"},
    {6, "Ignition ON!"},
    {7, "Charging!"},
    {8, "uC Status!"},
    {9, "Index_Memory: Q2501B != uC"},
    {11, "IO_SafeStop_Timer: Relays 2 to 4 On!"},
    {12, "IO_SafeStop_Timer: Relay1 On!"},
    {13, "IO_SafeStop_Timer: Relay1 Off!"},
    {14, "Finishing IO_SafeStop_Timer!"},
    {15, "Watchdog_Q2501_Timer: GPS Off"},
    {16, "Reset from Global Watchdog : GPS Off"},
    {17, "Reset from Global Watchdog : GPS On"},
    {18, "Global_SMS_Counter=0"},
    {19, "Debug Mode Disabled!"},
    {22, "Global_PhoneID Received!"},
    {23, "ADL_CALL_EVENT_RING_DATA"},
    {24, "AT+CSQ Failed!"},
    {25, "Global_GSM_Signal==99"},
    {27, "Main_Request_Memory_Index_Timer"},
    {28, "CSD Time Out!"},
    {29, "BroadcastType==0"},
    {30, "FLOW_SendProductID"},
    {31, "FLOW_SendPosEx"},
    {32, "CSD Started!"},
    {33, "Start_GPRS_from_DTMF"},
    {34, "Ignition OFF!"},
    {35, "Password OK!"},
    {36, "Reconnection from Watchdog_Event_Timer!"},
    {37, "ADL_GPRS_EVENT_ME_UNREG_SEARCHING"},
    {38, "ADL_GPRS_EVENT_ME_ATTACH"},
    {39, "ADL_GPRS_EVENT_ACTIVATE_OK_FROM_EXT"},
    {40, "ADL_GPRS_EVENT_ME_CONTEXT_DEACT"},
    {41, "ADL_GPRS_EVENT_ME_DETACH"},
    {42, "ADL_GPRS_EVENT_SETUP_KO"},
    {43, "ADL_GPRS_EVENT_ACTIVATE_KO"},
    {44, "ADL_GPRS_EVENT_ME_UNREG"},
    {45, "SOCKET_1 Time Out!"},
    {46, "SOCKET_2 Time Out!"},
    {63, "Buffer oversize: Website Aborted from 1!"},
    {64, "IP Connection Established!"},
    {65, "Error opening IP Socket!"},
    {66, "Website Connection Established!"},
    {67, "Error opening Website Socket!"},
    {68, "Website-Reconnect_Socket reconnecting!"},
    {69, "IP-Reconnect_Socket reconnecting!"},
    {94, "Dial_Up_Time_Handler Time Out"},
    {95, "ed_GPRSSetConfig Error!"},
    {96, "AT+CGATT=1"},
    {97, "GPRS_Search_Signal Time Out"},
    {98, "Reset after Incoming Call"},
    {99, "Reconnet from Resume_GPRS_Connection!"},
    {101, "GPRS_Start Aborted by Resume_GPRS_Connection!"},
    {102, "Wrong Parameter!"},
    {103, "GPRS Ativated by Ignition!"},
    {104, "GPRS_Stop_From_Ignition"},
    {105, "Website Sent!"},
    {106, "GPRS_Start_From_Binary: Connection Already Opened!"},
    {110, "SMS_Spooler"},
    {111, "SMS Limit Exceeded!"},
    {112, "All SMS Sent!"},
    {113, "SMS_Spooler Time Out!"},
    {114, "adl_smsSend=OK"},
    {115, "adl_smsSend=ADL_RET_ERR_PARAM"},
    {116, "adl_smsSend=ADL_RET_ERR_UNKNOWN_HDL"},
    {117, "adl_smsSend=ADL_RET_ERR_BAD_STATE"},
    {118, "ADL_SMS_EVENT_SENDING_OK"},
    {119, "ADL_SMS_EVENT_SENDING_ERROR"},
    {120, "ADL_SMS_EVENT_SENDING_MR"},
    {122, "SMS Received!"},
    {123, "No Header!"},
    {124, "ADL_SIM_EVENT_PIN_OK"},
    {125, "ADL_SIM_EVENT_REMOVED"},
    {126, "ADL_SIM_EVENT_INSERTED"},
    {127, "ADL_SIM_EVENT_FULL_INIT"},
    {129, "ADL_SIM_EVENT_PIN_ERROR"},
    {130, "ADL_SIM_EVENT_PIN_WAIT"},
    {134, "Battery is Connected!"},
    {152, "Sensor2 On"},
    {153, "Sensor2 Off"},
    {154, "Global_Relay_Status Changed!"},
    {156, "Index_Memory from uC Received!"},
    {157, "Call_Event Received!"},
    {158, "Global_IncomingCallWatchDog"},
    {159, "Dial_Up_Time_Handler"},
    {218, "GPRS ResetCounter=0"},
    {219, "SMS Received successfully!"},
    {220, "*** External Reset! ***"},
    {221, "*** Internal Reset! ***"},
    {222, "GPRS ResetCounter=1"},
    {223, "GPRS ResetCounter=2"},
    {224, "GPRS ResetCounter=3"},
    {225, "GPRS aborted after 3 Resets!"},
    {226, "GPRS Aborted from Ignition!"},
    {227, "Serial Number Changed!"},
    {229, "Reset from SIM Card WatchDog"},
    {230, "GSM ResetCounter<3"},
    {231, "GSM ResetCounter>=3"},
    {233, "Command from Website!"},
    {234, "Message from Website!"},
    {235, "Garmin PND detected successfully!"},
    {236, "Virtual Ignition turned on by Ignition!"},
    {237, "Virtual Ignition turned on by time!"},
    {238, "Virtual Ignition kept on by Ignition!"},
    {239, "Virtual Ignition turned off!"},
    {240, "AT+CREG Failed!"},
    {241, "GSM Operator not registered!"},
    {242, "Virtual Ignition kept on by Time!"},
    {243, "Tilt Activated!"},
    {244, "Battery Discharging!"},
    {245, "Start Charging Battery!"},
    {246, "Charging finished by time!"},
    {247, "Charging finished by dV//dT!"},
    {248, "Charging finished by over-voltage!"},
    {249, "SMS: No Password!"},
    {250, "SMS: Password found!"},
    {251, "SMS:AT detected!"},
    {252, "RAM1 Recovered from uC!"},
    {253, "RAM2 Recovered from uC!"},
    {254, "Sensor Registered!"},
    {255, "Reset after GSM Recovery"},
};

// A text on model 2 and another on every other model, in ascending code order.
const ByModel kByModel[] = {
    {10, "Key 0 Pressed!", "Sensor1 On"},
    {20, "45DB321C to Q2501B!", "Resume Charging!"},
    {21, "Q2501B to 45DB321C!", "ADL_AD_EVENT_FORMAT_INIT"},
    {26, "Force_GSM_Reconnection", "ADL_AD_EVENT_FORMAT_PROGRESS"},
    {47, "Website closed from 0!", "GPRS_ReadFromSocketIP"},
    {48, "ED_OK_TCP_CLOSED_1", "WIP_CEV_PEER_CLOSE - IP"},
    {49, "ED_OK_TCP_CLOSED_2", "WIP_CEV_PEER_CLOSE - Website"},
    {50, "ED_INFO_LISTEN_SET", "WIP_BEV_IP_CONNECTED"},
    {51, "ED_INFO_WAITING_FOR_DATA", "WIP_BEV_IP_DISCONNECTED"},
    {52, "ED_ERR_DISTANT_DNS", "WIP_BEV_CONN_FAILED"},
    {53, "ED_ERR_DISTANT_OPEN", "WIP_BEV_STOPPED"},
    {54, "ED_ERR_STACK_INTERNAL", "wip_bearerStart=0"},
    {55, "ED_ERR_LISTEN_STOP", "wip_bearerStart=WIP_BERR_OK_INPROGRESS"},
    {56, "ED_ERR_DISTANT_NO_RESP", "WIP_BERR_BAD_HDL"},
    {57, "ED_ERR_DISTANT_SEND", "WIP_BERR_BAD_STATE"},
    {58, "ED_ERR_DISTANT_CLOSE", "WIP_BERR_DEV"},
    {59, "ED_ERR_DISTANT_TCP_CLOSED", "GPRS Attached 1"},
    {60, "ED_ERR_DISTANT_TCP_CLOSED_BY_PEER", "GPRS Attached 0"},
    {61, "ED_ERR_NETWORK_KO", "Changing to 900E/1800Mhz"},
    {62, "ED_ERR_GPRS_SESSION_LOST", "Changing to 850/1900Mhz"},
    {70, "Socket Configuration Error!", "ADL_AD_EVENT_FORMAT_DONE"},
    {71, "AT+CGATT=0 Failed!", "ADL_AD_EVENT_RECOMPACT_INIT"},
    {72, "ED_INFO_CONNECT", "ADL_AD_EVENT_RECOMPACT_PROGRESS"},
    {73, "ED_OK_PPP", "ADL_AD_EVENT_RECOMPACT_DONE"},
    {74, "ED_ERR_BUSY", "ADL_AD_EVENT_INSTALL"},
    {75, "ED_ERR_NO_ANSWER", "GPS Off"},
    {76, "ED_ERR_NO_CARRIER", "Charging Off"},
    {77, "ED_ERR_PPP_ERROR", "Charging On"},
    {78, "ED_ERR_PPP_TIMEOUT", "Sensor1 Off"},
    {79, "ED_ERR_INVALID_EVENT", "Wip_netExit"},
    {80, "ED_ERR_PHY_TIMEOUT", "Wip_netInt"},
    {81, "ED_ERR_WM_FLOW_OPEN", "WIP_CERR_NOT_SUPPORTED"},
    {82, "ED_OK_GPRS_SESSION_SET", "WIP_CERR_INVALID"},
    {83, "ED_ERR_NETWORK_KO", "WIP_CERR_CSTATE"},
    {84, "ED_ERR_SIM_REMOVED", "WIP_CERR UNKNOW"},
    {85, "ED_ERR_WM_PARSER_FLOW", "WIP_BERR_NO_DEV"},
    {86, "ED_ERR_WM_GPRS_OPEN", "WIP_BERR_ALREADY"},
    {87, "ED_ERR_GPRS_ABORTED", "WIP_BERR_NO_IF"},
    {89, "ED_ERR_WM_GPRS_IPCP", "WIP_BERR_NO_HDL"},
    {90, "ED_ERR_GPRS_SESSION_LOST", "WIP_BERR_BAD_HDL"},
    {91, "ED_OK_ON_HOOK", "WIP_BERR_OPTION"},
    {92, "ED_ERR_WM_FLOW_CLOSE", "WIP_BERR_PARAM"},
    {93, "Dial_Up_Time_Handler Aborted!", "Waiting for WIP_BEV_STOPPED"},
    {100, "GPRS_Start", "APN Changed!"},
    {107, "IP already in use!", "Error Sending Website!"},
    {108, "IP subscription failed!", "DL Activated by Sensor2"},
    {109, "IP parameters Failed!", "Comm2 freezed: General Reset!"},
    {121, "Invalid Sentence!", "Force_GSM_Reconnection"},
    {128, "ADL_SIM_EVENT_NO_ATTEMPT", "WIP_CEV_ERROR - IP"},
    {131, " 0", " 0"},
    {132, " 250", " 2500"},
    {133, " 528", " 5800"},
    {151, "Showing data returned from Website", "WIP_CEV_ERROR - Website"},
    {155, "Status_Sentence Changed!", "WIP_CEV_OPEN - IP"},
    {160, "ed_DialupConnectionStart Error", "WIP_CEV_OPEN - Website"},
    {228, "DNS_Error_Counter: Reconnecting GPRS!", "Website ## Closed!"},
    {232, "Reset after several Force_GSM_Reconnection", "SMS:## detected!"},
};

// Numbered families: the prefix and then the code minus the first code of the family.
struct Family {
  int first, last;
  const char* prefix;
};
const Family kFamilies[] = {
    {135, 150, "DTMF="},
    {161, 201, "GPRS_Stop from "},
    {202, 217, "GPRS_Reconnect from "},
};

}  // namespace

QString Get_Firmware_Event_Text(std::int32_t code, std::int32_t model) {
  // Both take part as 16-bit values.
  const int c = std::int16_t(std::uint16_t(std::uint32_t(code) & 0xFFFF));
  const int m = std::int16_t(std::uint16_t(std::uint32_t(model) & 0xFFFF));
  const auto common = std::lower_bound(std::begin(kCommon), std::end(kCommon), c,
                                       [](const Common& row, int v) { return row.code < v; });
  if (common != std::end(kCommon) && common->code == c) return QString::fromLatin1(common->text);
  for (const Family& f : kFamilies)
    if (c >= f.first && c <= f.last) return QString::fromLatin1(f.prefix) + QString::number(c - f.first);
  const auto byModel = std::lower_bound(std::begin(kByModel), std::end(kByModel), c,
                                        [](const ByModel& row, int v) { return row.code < v; });
  if (byModel != std::end(kByModel) && byModel->code == c)
    return QString::fromLatin1(m == 2 ? byModel->model2 : byModel->others);
  return QString();
}
