/*
 * Turns a text file into staged waypoints, tracks and routes and merges them in one step at the
 * end. The first two lines that aren't blank settle the form: a version above 211 passes to the
 * newer reader, and otherwise the datum line picks between the two line parsers. Each further line
 * is split at its commas and goes to that parser, which fills the shared stage. A bad line ends
 * the loop before the stage is applied, so the current data changes only after a full pass.
 */
#include "files/text_reader.h"

#include "core/library.h"
#include "core/program_state.h"
#include "platform/vb.h"
#include "files/dispatch_link.h"
#include "formats/common/file_messages.h"
#include "files/text_format.h"
#include "formats/common/text_format_common.h"
#include "files/waypoint_plus.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "core/variables.h"

#include <algorithm>
#include <cmath>

using namespace textfile;

namespace {

// Lines of an older program text of version v.
class OldLines {
 public:
  OldLines(TextStage& stage, std::int32_t version, std::int16_t fileDatum)
      : stage_(stage), v_(version), fileDatum_(fileDatum) {}
  // Set just before Line returns false; it has no line number, which the caller puts in front.
  QString problem;

  // The first field picks the record type, in its short or long spelling. A line with any other
  // key is skipped and still counts as success, so only a bad altitude, colour or style stops the
  // reading.
  bool Line(QStringList& f) {
    const QString key = Field(f, 1);
    double lat = 0, lon = 0;
    // Version 211 has extra columns. In a waypoint, date, time and altitude take fields 7 to 9 and
    // push style and symbol from 7 and 8 to 10 and 11. In track and route points the altitude in
    // field 7 moves what follows by one.
    const bool v211 = v_ == 211;
    if (key == QLatin1String("w") || key == QLatin1String("WP")) {
      Read_Old_Position(f, 4, false, fileDatum_, lat, lon);
      StagedWaypoint w;
      w.lat = lat;
      w.lon = lon;
      w.name = Field(f, 3).left(255);
      w.comment = Field(f, 6);
      w.angle = 0;
      // Style numbers come from the kind: the first three default styles only.
      w.styleIndex = std::int16_t(std::clamp(Field_Int(Field(f, v211 ? 10 : 7), -100000, 100000) + 1, 1, 3));
      w.icon = Symbol_Code(Field(f, v211 ? 11 : 8));
      if (v211) {
        if (!Altitude_Field(Field(f, 9), w.altitude, problem)) return false;
        w.time = Read_Date_Time(Field(f, 7), Field(f, 8));
      }
      stage_.waypoints.push_back(std::move(w));
    } else if (key == QLatin1String("t") || key == QLatin1String("TP")) {
      Read_Old_Position(f, 3, false, fileDatum_, lat, lon);
      float altitude = 0;
      if (v211 && !Altitude_Field(Field(f, 7), altitude, problem)) return false;
      const double mark = vb::Val(Field(f, v211 ? 8 : 7));
      stage_.Add_Track_Point(StagedPoint{lat, lon, Read_Date_Time(Field(f, 5), Field(f, 6)), altitude}, mark);
    } else if (key == QLatin1String("rn") || key == QLatin1String("RN")) {
      stage_.Start_Route(Field(f, 3));
    } else if (key == QLatin1String("r") || key == QLatin1String("RP")) {
      Read_Old_Position(f, 4, false, fileDatum_, lat, lon);
      float altitude = 0;
      if (v211 && !Altitude_Field(Field(f, 7), altitude, problem)) return false;
      RouteStopInfo stop;
      stop.Name = Field(f, 3);
      stop.Comment = Field(f, 6);
      stop.Display = std::int16_t(Field_Int(Field(f, v211 ? 8 : 7), -32768, 32767));
      const std::int32_t symbol = Field_Int(Field(f, v211 ? 9 : 8));
      // Checked before narrowing to 16 bits: 273 is kept, while 274 or -1 becomes 48.
      stop.Symbol = symbol >= 0 && symbol <= 273 ? std::int16_t(symbol) : std::int16_t(48);
      stage_.Add_Route_Point(StagedPoint{lat, lon, 0, altitude}, std::move(stop));
    } else if (key == QLatin1String("n")) {
      double colour = 0, style = 0;
      // Both numbers are range-checked as doubles, so the casts into the header below can't
      // overflow.
      if (!Strict_Integer(Field(f, 3), -2147483648.0, 2147483647.0, colour)) {
        problem = QStringLiteral("The colour of a track is no number: ") + Field(f, 3);
        return false;
      }
      if (!Strict_Integer(Field(f, 4), -32768, 32767, style)) {
        problem = QStringLiteral("The style of a track is no number: ") + Field(f, 4);
        return false;
      }
      stage_.headers.push_back(StagedHeader{Field(f, 2), std::int32_t(colour), std::int16_t(style), 0});
    }
    return true;
  }

 private:
  TextStage& stage_;
  std::int32_t v_;
  std::int16_t fileDatum_;
};

}  // namespace

bool Read_Text_File(const QString& path, std::int32_t& lastTrack) {
  Lines lines;
  double total = 0;
  if (!Read_File_Lines(path, lines, total)) return false;
  Progress progress(total);

  size_t at = 0;
  while (at < lines.size() && lines[at].trimmed().isEmpty()) ++at;
  size_t after = at + 1;
  while (after < lines.size() && lines[after].trimmed().isEmpty()) ++after;
  // Two filled lines are the minimum. With a blank line first and another between them, at is 1
  // and after is 3.
  if (after >= lines.size()) {  // no line, or nothing after the first one
    Show_Message(10, QString());
    return false;
  }
  const QString first = lines[at].trimmed().toUpper();
  std::int32_t version = 0;
  QString datumLine;
  if (first.startsWith(QLatin1String("VERSION"))) {
    const qsizetype comma = first.indexOf(u',');
    const double v = comma >= 0 ? vb::Val(first.mid(comma + 1)) : 0;
    // Compared before rounding: 211.4 goes to the newer reader, while 210.6 is rounded to 211 and
    // read here. A version line without a comma counts as 0 and gets the older column layout.
    if (v > 211) return Read_Versioned_Text_File(path, lastTrack);
    version = std::int32_t(std::max(0.0, vb::RoundEven(v)));
    datumLine = lines[after];
    at = after + 1;
  } else {
    datumLine = lines[at];
    at = at + 1;
  }

  TextStage stage;
  WaypointPlusLines plus(stage);
  const qsizetype c1 = datumLine.indexOf(u','), c2 = c1 >= 0 ? datumLine.indexOf(u',', c1 + 1) : -1;
  // Told apart by the length of the second field, which must have at least five characters.
  // "Datum,WGS84,WGS84" has commas at 5 and 11, a gap of 6, and matches; "Datum,217,0" has a gap
  // of 4 and is read as a datum number.
  const bool waypointPlus = c1 >= 0 && c2 > c1 && c2 - c1 > 5;
  std::int16_t fileDatum = 217;
  if (waypointPlus) {
    Dispatch_Link().Show_Status((FileDialogTexts.size() > 44 ? FileDialogTexts[44] : QString()) + QStringLiteral("..."));
    plus.Datum(datumLine.split(u','));
    fileDatum = plus.File_Datum();
  } else {
    const QString number = c1 < 0 ? datumLine : (c2 > c1 ? datumLine.mid(c1 + 1, c2 - c1 - 1) : datumLine.mid(c1 + 1));
    const double datum = vb::RoundEven(vb::Val(number));
    const std::int16_t top = MaxDatumIndex > 0 ? MaxDatumIndex : qlrlib::GetNumMaxParameters(0);
    if (datum >= top) {
      const QStringList f = datumLine.split(u',');
      qlrlib::LoadUserDatumVars(5, vb::Val(Field(f, 5)));
      qlrlib::LoadUserDatumVars(6, vb::Val(Field(f, 6)));
      qlrlib::LoadUserDatumVars(7, vb::Val(Field(f, 7)));
      qlrlib::LoadUserDatumVars(8, vb::Val(Field(f, 3)));
      qlrlib::LoadUserDatumVars(9, vb::Val(Field(f, 4)));
      // The file's own datum was just loaded into the library, so its positions use the number
      // after top, whatever number the file gave.
      fileDatum = std::int16_t(top + 1);
    } else if (datum >= 1) {
      fileDatum = std::int16_t(datum);
    }
  }

  OldLines old(stage, version, fileDatum);
  QString problem;
  // Lines of neither format (random bytes named .txt): a file with no known line at all
  // is no data file.
  static const QStringList known = {"w", "WP", "t", "TP", "rn", "RN", "r", "RP", "n"};
  bool anyKnown = false, anyOther = false;
  {
    // The block ends before any message is shown and before the stage is applied, so both happen
    // with the display's grid restored.
    GridScope scope;  // UTM for the whole reading, the display's grid afterwards
    CurrentGrid = 0;
    qlrlib::LoadSystemVars(10, 0);
    for (; at < lines.size(); ++at) {
      progress.Advance(double(lines.Length(at)));
      if (lines.Length(at) == 0) continue;
      QStringList f = lines[at].split(u',');
      (known.contains(Field(f, 1)) ? anyKnown : anyOther) = true;
      if (f.size() > 12) {
        problem = QStringLiteral("Line %1 has more than 12 fields.").arg(at + 1);
        break;
      }
      if (waypointPlus) {
        plus.Line(f);
      } else if (!old.Line(f)) {
        problem = QStringLiteral("Line %1: ").arg(at + 1) + old.problem;
        break;
      }
    }
  }
  if (!problem.isEmpty()) {
    Show_File_Error(problem);
    return false;
  }
  // One known key is enough to accept a file with unknown lines in it. A file that ends after its
  // datum line has neither kind and is accepted as empty.
  if (anyOther && !anyKnown) {
    Show_Message(10, QString());
    return false;
  }
  stage.Apply(lastTrack);
  Progress::Report(99);
  return true;
}
