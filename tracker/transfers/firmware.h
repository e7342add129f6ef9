#pragma once
// Firmware images and their upload. A BIN file is a 268-byte header (magic, the model it is
// made for, version x 10, up to seven further models, a 250-byte scramble key) and the
// image scrambled with that key; any other chosen file is the bare image. The image is
// checked before a byte goes out, and the user confirms what will be written.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "tracker/protocol/link.h"

inline constexpr int kFirmwareHeaderSize = 268;
inline constexpr qsizetype kFirmwareMaxFileSize = 64 * 1024 * 1024;

struct FirmwareImage {
  bool hasHeader = false;  // a BIN file
  std::uint8_t model = 0, version = 0;
  std::vector<std::uint8_t> models;  // the image's model and its further models
  QByteArray image;                  // descrambled, as sent
};

// Reads a file's bytes; binName tells a BIN file. False with a problem text for a header
// without its magic, more than seven further models, no image byte, or an empty file.
bool Read_Firmware_Image(const QByteArray& file, bool binName, FirmwareImage& out, QString& problem);
bool Firmware_Fits_Model(const FirmwareImage& image, std::uint8_t model);
// "Model: A, B" and "Software Version: 2.3" (Unknown for a bare image).
QString Firmware_Model_Text(const FirmwareImage& image);
QString Firmware_Version_Text(const FirmwareImage& image);

// The register after bytes, each XORed into the low 8 bits and then shifted 32 times.
std::uint32_t Firmware_CRC32(std::uint32_t reg, const QByteArray& bytes);

// Asks the user (a Yes/No box) before the upload.
void Upload_Software(TrackerConsoleHost& console, const QString& path, bool slower);
