#pragma once
// The trackers' binary frame: 10 03, id, data length N (0..251), N data bytes, and a check
// byte that is the XOR of id, length and data. No stuffing and no end marker: the length
// byte alone says where a frame ends. Frames are held as bytes from end to end.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

inline constexpr int kTrackerFrameMaxData = 251;
inline constexpr char kTrackerFrameStart[2] = {'\x10', '\x03'};

// XOR of every byte from the id up to the byte before the check.
std::uint8_t Tracker_Frame_Check(QByteArrayView frame);
// Writes the check into the last byte; frames shorter than five bytes stay unchanged.
void Set_Tracker_Frame_Check(QByteArray& frame);
// A whole frame with its check; empty when the data exceed 251 bytes.
QByteArray Make_Tracker_Frame(std::uint8_t id, QByteArrayView data = {});

// Takes the first frame out of a reply holding raw frames back to back. Bytes before the
// first 10 03 go with it. True when bytes remain after the frame; False when the frame
// ended the reply exactly, or when no whole frame was there: then the reply is emptied,
// the data empty and the id 0. The check of a chained frame is not looked at: whoever
// chained it verified it.
bool Take_Tracker_Packet(QByteArray& reply, QByteArray& data, std::uint8_t& id);
// The same on the serial link's pending reply (SerialReply), as the transfers take it.
bool Take_Tracker_Packet(QByteArray& data, std::uint8_t& id);

// Hex text of a frame for the protocol log, two digits a byte, blank-separated. The data
// and check of the messages that carry passwords or access credentials (17, 22, 27, 28)
// are shown as "**" per byte, so that the log never holds them.
QByteArray Tracker_Frame_Log_Text(QByteArrayView frame);
