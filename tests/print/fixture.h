#pragma once
// Printing tests: an application, English texts, data built in code, the printer printing
// to a PDF file in a temporary folder, and the poppler tools reading the PDF back.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "platform/app/dialogs.h"
#include "support/absent_map.h"
#include "support/absent_window.h"

class PrintTest : public testing::Test {
 public:
  // No main window around the map.
  AbsentWindow window_;
  AbsentMap map_;
  QTemporaryDir dir;
  ScriptedDialogs dialogs;
  Dialogs* before = nullptr;

  void SetUp() override;
  void TearDown() override;

  QString pdf() const { return dir.filePath(QStringLiteral("out.pdf")); }
  static bool HavePoppler() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }
  // pdftotext -layout of the file, or empty.
  static QString Pdf_Text(const QString& file);
  static int Pdf_Pages(const QString& file);

  // Data builders: a waypoint, a tracklog of points (lat, lon, alt, time), a route.
  static std::int32_t Add_Waypoint(const QString& name, double lat, double lon, float alt = 0, std::int32_t time = 0,
                                   const QString& comment = QString());
  struct P {
    double lat, lon;
    float alt = 0;
    std::int32_t time = 0;
  };
  static void Add_Track(const QString& name, std::int32_t owner, const std::vector<P>& points);
  static void Add_Route(const QString& name, std::int32_t owner, const std::vector<P>& points,
                        std::int16_t symbol = 0, std::int16_t style = 0);
};

// The lines of a text holding `part`.
QStringList Lines_With(const QString& text, const QString& part);
