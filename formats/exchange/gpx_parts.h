#pragma once
// The track points of a large GPX file read where each part of it is parsed, beside the
// other parts, and handed to the reader in order as whole runs: the reader's work per point
// (numbers, times) runs on every core, and the data store takes arrays at once.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/xml_sax.h"

namespace gpx {

// A track point a part's work read: its position as written (WGS 84), already held within
// the globe (exchange::Clean_Wgs84), and the characters it spans in the file, for progress.
struct Part_Point {
  double lat, lon;
  float ele;
  std::int32_t time;
  std::int64_t chars;
};
using Part_Points = std::vector<Part_Point>;

// The reader, taking `count` points of a part from `first`, in place of their events.
class Point_Sink {
 public:
  virtual ~Point_Sink() = default;
  virtual void Take_Points(const Part_Points& points, size_t first, size_t count) = 0;
};

// The work of a part: takes each "trkpt" of gpx/trk/trkseg whose reading it knows to be
// the one-run reading's; any other element is left to the reader as events.
std::unique_ptr<SaxPartWork> Track_Point_Work(Point_Sink& sink);

// The values of a point's texts as the reader takes them (gpx_format.cpp); on any thread.
double Coordinate_Value(std::string_view text);
float Altitude_Value(std::string_view text);
std::int32_t Time_Value(std::string_view text);

}  // namespace gpx
