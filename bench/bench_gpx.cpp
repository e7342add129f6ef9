// Writing and reading a GPX file of 1,000,000 track points in 100 tracks (ele and time on
// every point), with gpsbabel on the same file in the same run: its read
// (gpsbabel -i gpx -f X) and its conversion (gpsbabel -i gpx -f X -o gpx -F Y), each a whole
// process, against a whole process of ours reading, and reading and saving (with the syncs
// of a save and without them, as gpsbabel writes), both pinned to the same cores; the
// in-process rows are printed apart.
// Every row is on the wall clock: the read parses in parts on threads of its own. The read
// is also timed pinned to one core, four cores and all the cores this process may use,
// beside expat alone on the same file (an empty handler, the parser's own speed; also with
// namespace processing, which a file declaring namespaces below its root needs), in
// rounds taken in turn so that a changing load falls on every side alike. The reader goes
// beyond the parser where it reads track points from their bytes (see
// SaxPartWork::Items_Ahead); our XML layer alone, with a handler that does nothing and
// so reads nothing ahead, is timed beside it. Files of other shapes than our writer makes
// are opened through the open dispatcher on one core and four, beside expat alone on the
// same file (BM_ReadGpxShapes; QLR_BENCH_SHAPE names one shape alone).
// Run by hand: build with -DQLR_BENCH=ON (Release), then bin/bench_gpx; QLR_BENCH_GPX names
// a file written by an earlier run to read instead of writing one.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "files/open_dispatch.h"
#include "formats/exchange/gpx_file.h"
#include "formats/exchange/gpx_format.h"
#include "platform/cores.h"
#include "platform/xml_sax.h"
#include "platform/xml_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <expat.h>
#include <thread>
#include <vector>

#include "bench/fixture.h"
#include "bench/sync_switch.h"
#include "tests/support/crowded_names.h"

#include <sys/resource.h>

namespace {

const std::int32_t kPoints = Sized(1'000'000, 20'000), kTracks = 100;

void buildStore() {
  Fill_Line_Tracks(kPoints, kTracks, true);
}

double saveMs = 0, writeMs = 0, readMs = 0;

// The file the reads take: written by BM_WriteGpx, or here when a read is run alone
// (--benchmark_filter), so that no read depends on the order the benchmarks run in.
QString bigGpx() {
  // A file kept from an earlier run, so that a profile of the reads holds no writing.
  const QString kept = qEnvironmentVariable("QLR_BENCH_GPX");
  if (!kept.isEmpty() && QFile::exists(kept)) return kept;
  const QString path = folder().filePath("big.gpx");
  if (!QFile::exists(path)) {
    buildStore();
    Write_GPX_File(path, gpx::AllKinds, false);
  }
  return path;
}

void BM_WriteGpx(benchmark::State& state) {
  buildStore();
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    benchmark::DoNotOptimize(Write_GPX_File(folder().filePath("big.gpx"), gpx::AllKinds, false));
    saveMs = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * QFile(folder().filePath("big.gpx")).size());
  state.counters["points_per_s"] = saveMs > 0 ? kPoints / (saveMs / 1000) : 0;
  state.counters["peak_MiB"] = peakRssMiB();
}

// The document alone into a plain file, without the syncs of a save: what gpsbabel does.
void BM_WriteGpxDocument(benchmark::State& state) {
  QFile file(folder().filePath("plain.gpx"));
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    XmlWriter w(&file);
    gpx::Write_Document(w, 7, false, 0);
    benchmark::DoNotOptimize(w.Ok());
    file.close();
    writeMs = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * file.size());
  state.counters["points_per_s"] = writeMs > 0 ? kPoints / (writeMs / 1000) : 0;
}

// Reads big.gpx into an emptied store under the benchmark's timing; the last read's
// milliseconds.
double timedReads(benchmark::State& state) {
  CurrentFileName = bigGpx();
  QElapsedTimer t;
  double ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    t.start();
    benchmark::DoNotOptimize(Read_GPX_File(CurrentFileName, gpx::AllKinds));
    ms = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * QFile(CurrentFileName).size());
  return ms;
}

// In parts side by side, as the program reads it.
void BM_ReadGpx(benchmark::State& state) {
  emptyStore();
  // The arrays at their size before the read is timed, so that the peak shows the reader.
  const double before = peakRssMiB();
  readMs = timedReads(state);
  state.counters["points"] = PointCount;
  state.counters["points_per_s"] = readMs > 0 ? kPoints / (readMs / 1000) : 0;
  state.counters["peak_MiB"] = peakRssMiB();
  state.counters["peak_before_MiB"] = before;
}

// One run of `job` (false: it failed): seconds on the wall clock, of CPU in the process (every
// thread) and of CPU on the calling thread, where the handler runs. The CPU times hold up
// under a load that the wall clock does not: a read in parts goes no faster than the
// calling thread's share, nor than the process's CPU time spread over its cores.
struct Timed {
  bool ok = false;
  double wall = 0, cpu = 0, caller = 0;
};
template <class Job>
Timed timed(int cores, Job job) {
  auto processCpu = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  auto threadCpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  };
  Core_Pin pin(cores);
  Timed r;
  const double cpu0 = processCpu(), caller0 = threadCpu();
  QElapsedTimer t;
  t.start();
  r.ok = job();
  r.wall = double(t.nsecsElapsed()) / 1e9;
  r.cpu = processCpu() - cpu0;
  r.caller = threadCpu() - caller0;
  return r;
}

// expat alone on a file: handlers that do nothing, the file read piece by piece into the
// parser's buffer as our reader does; a plain parser as our reader runs on a GPX file, or
// (namespaces) one with namespace processing, as it runs where a file needs it. Expat takes
// Windows-1252 through the table our reader gives it.
bool expatAlone(const QString& path, bool namespaces = false) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
  XML_Parser parser = namespaces ? XML_ParserCreateNS(nullptr, '\x01') : XML_ParserCreate(nullptr);
  XML_SetElementHandler(
      parser, [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
  XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
  XML_SetUnknownEncodingHandler(
      parser,
      [](void*, const XML_Char* name, XML_Encoding* info) {
        if (!Sax_Encoding_Table(name, info->map)) return int(XML_STATUS_ERROR);
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return int(XML_STATUS_OK);
      },
      nullptr);
  bool ok = true;
  for (;;) {
    void* room = XML_GetBuffer(parser, 1 << 18);
    const qint64 n = room ? file.read(static_cast<char*>(room), 1 << 18) : -1;
    if (n < 0 || XML_ParseBuffer(parser, int(n), n == 0) != XML_STATUS_OK) ok = false;
    if (!ok || n == 0) break;
  }
  XML_ParserFree(parser);
  return ok;
}

// expat alone on the file four times at once, a thread each, pinned to four cores: what four
// cores give work that shares nothing, on this machine as it is loaded, beside which the
// four-core figures are read.
bool expatFourAtOnce(const QString& path) {
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&] { ok += expatAlone(path) ? 1 : 0; });
  for (std::thread& t : threads) t.join();
  return ok == 4;
}

// Our reader into an emptied store (emptied outside the time), pinned to `cores` (0: all).
Timed pinnedRead(int cores, int& threads, std::vector<std::int32_t>& points) {
  emptyStore();
  const Timed r = timed(cores, [&] {
    threads = Sax_Parts().Threads();
    bool ok = false;
    Read_GPX_File(CurrentFileName, gpx::AllKinds, &ok);
    return ok;
  });
  points.push_back(PointCount);
  return r;
}

// Our XML layer alone with a handler that does nothing: in parts, what is left when the
// handler costs nothing.
bool saxAlone(const QString& path) {
  struct Nothing : SaxContentHandler {} nothing;
  return Sax_Parse_File(path, nothing, "</trkpt>").ok;
}

// MB/s on the wall clock at one core, four cores and all cores, beside expat alone and our
// XML layer alone (best and median of the rounds, each row's share of expat's and of the
// one-core speed), and the CPU milliseconds per MB, the least of the rounds: of the process
// and of its calling thread. The cores this process may use and the threads each read ran
// on are shown too: four cores need four usable ones, all cores are read on eight threads
// at most.
void BM_ReadGpxByCores(benchmark::State& state) {
  CurrentFileName = bigGpx();
  const double mb = double(QFile(CurrentFileName).size()) / 1e6;
  const int rounds = Sized(3, 1);
  std::vector<double> expat, expatNs, sax, saxAll, one, four, all;
  std::vector<double> expatCpu, oneCpu, fourCpu, fourCaller, allCpu, allCaller;
  int threadsOne = 0, threadsFour = 0, threadsAll = 0;
  std::vector<std::int32_t> points;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      const Timed e = timed(1, [] { return expatAlone(CurrentFileName); });
      const Timed eNs = timed(1, [] { return expatAlone(CurrentFileName, true); });
      const Timed x = timed(1, [] { return saxAlone(CurrentFileName); });
      const Timed xAll = timed(0, [] { return saxAlone(CurrentFileName); });
      const Timed r1 = pinnedRead(1, threadsOne, points), r4 = pinnedRead(4, threadsFour, points),
                  rAll = pinnedRead(0, threadsAll, points);
      if (!e.ok || !eNs.ok || !x.ok || !xAll.ok || !r1.ok || !r4.ok || !rAll.ok) {
        state.SkipWithError("the file did not parse");
        return;
      }
      expat.push_back(mb / e.wall);
      expatNs.push_back(mb / eNs.wall);
      sax.push_back(mb / x.wall);
      saxAll.push_back(mb / xAll.wall);
      one.push_back(mb / r1.wall);
      four.push_back(mb / r4.wall);
      all.push_back(mb / rAll.wall);
      expatCpu.push_back(1e3 * e.cpu / mb);
      oneCpu.push_back(1e3 * r1.cpu / mb);
      fourCpu.push_back(1e3 * r4.cpu / mb);
      fourCaller.push_back(1e3 * r4.caller / mb);
      allCpu.push_back(1e3 * rAll.cpu / mb);
      allCaller.push_back(1e3 * rAll.caller / mb);
    }
  }
  if (points.empty() || points.front() <= 0 || std::count(points.begin(), points.end(), points.front()) != std::ptrdiff_t(points.size())) {
    state.SkipWithError("the reads did not all give the same points");
    return;
  }
  auto best = [](std::vector<double> v) { return *std::max_element(v.begin(), v.end()); };
  auto least = [](std::vector<double> v) { return *std::min_element(v.begin(), v.end()); };
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.SetBytesProcessed(std::int64_t(mb * 1e6) * std::int64_t(one.size() + four.size() + all.size()));
  state.counters["usable_cores"] = Usable_Cores();
  state.counters["threads_1_4_all"] = threadsOne * 100 + threadsFour * 10 + threadsAll;
  state.counters["expat_MBps"] = median(expat);
  state.counters["expat_best"] = best(expat);
  state.counters["expat_ns_MBps"] = median(expatNs);
  state.counters["sax_alone_MBps"] = median(sax);
  state.counters["sax_alone_all_MBps"] = median(saxAll);
  state.counters["one_core_MBps"] = median(one);
  state.counters["one_core_best"] = best(one);
  state.counters["four_cores_MBps"] = median(four);
  state.counters["four_cores_best"] = best(four);
  state.counters["all_cores_MBps"] = median(all);
  state.counters["all_cores_best"] = best(all);
  state.counters["one_core_vs_expat"] = median(one) / median(expat);
  state.counters["one_core_vs_expat_ns"] = median(one) / median(expatNs);
  state.counters["four_vs_one"] = median(four) / median(one);
  state.counters["all_vs_one"] = median(all) / median(one);
  state.counters["expat_cpu_ms_MB"] = least(expatCpu);
  state.counters["one_core_cpu_ms_MB"] = least(oneCpu);
  state.counters["four_cpu_ms_MB"] = least(fourCpu);
  state.counters["four_caller_ms_MB"] = least(fourCaller);
  state.counters["all_cpu_ms_MB"] = least(allCpu);
  state.counters["all_caller_ms_MB"] = least(allCaller);
}

// The read pinned to one core, and to four, alone: the rows to profile the reader by (perf
// record bin/bench_gpx --benchmark_filter=Pinned/1); BM_ReadGpxByCores sets them beside
// expat.
void BM_ReadGpxPinned(benchmark::State& state) {
  CurrentFileName = bigGpx();
  const int cores = int(state.range(0));
  const double mb = double(QFile(CurrentFileName).size()) / 1e6;
  std::vector<double> one;
  std::vector<std::int32_t> points;
  int threads = 0;
  for (auto _ : state) {
    const Timed r = pinnedRead(cores, threads, points);
    if (!r.ok) {
      state.SkipWithError("the file did not parse");
      return;
    }
    one.push_back(mb / r.wall);
  }
  std::sort(one.begin(), one.end());
  state.counters["MBps"] = one[one.size() / 2];
  state.counters["MB"] = mb;
  state.counters["points"] = points.empty() ? 0 : points.front();
}

// The shapes of GPX files people have, each of kShapePoints points in 10 tracks: the form our
// writer makes, and forms other programs write (self-closed points, the GPX elements under a
// prefix, an extension declaring its own namespace in each point, a name holding a blank in
// each point, an attribute on an element within, a name written as a section or with a
// character reference, texts beyond ASCII in a file in ISO-8859-1, in one in Windows-1252
// and in one in Windows-1250, texts holding characters of four bytes in UTF-8, a character
// reference in each ele, a document type that declares nothing, a processing instruction in
// each point, a document type declaring an element, a namespace declared on each point, a
// file declared US-ASCII, one in UTF-16 with its mark and one without, an attribute on each
// point after its lat and lon, a reference in an attribute's value, an attribute under a
// prefix in each point, a document type giving each point an attribute, one giving an
// attribute of each point a tokenized type, one naming an external subset, an element of
// nine attributes in each point and one of 33, element and attribute names beyond ASCII in
// UTF-8 and in ISO-8859-1, a name holding brackets, a description holding an element, an
// attribute of a tokenized type to trim, a reference skipped in a file naming an external
// subset, a prefix beyond ASCII in ISO-8859-1, namespaces beyond ASCII and written with a
// reference within points, a document type giving an attribute named beyond ASCII), one whose
// points are left to the parser, and a stranger's files of many prefixes.
// Generated text, the same every run.
const std::int32_t kShapePoints = Sized(1'000'000, 20'000);

// The elements a stranger's type gives its lists, of which %E% names one in each point.
constexpr int kStrangerElements = 4'000;
// The points after a stranger's type that is most of the file.
constexpr std::int32_t kAfterStrangerType = 20'000;

struct Shape {
  const char* name;
  QByteArray head, point, tail;  // point: %LAT% %LON% %ELE% %TIME% %N% %E% filled per point
  bool utf16 = false;            // written in UTF-16, little-endian, with its mark
  bool unmarked = false;         // in UTF-16 without the mark
  std::int32_t points = 0;       // 0: kShapePoints
};

// `count` attributes, a0="0" and on, each after a blank.
QByteArray Attributes(int count) {
  QByteArray out;
  for (int i = 0; i < count; ++i) out += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
  return out;
}

std::vector<Shape> Shapes() {
  // The head of a file declaring `encoding`, with the document type `type` where one is given.
  auto head = [](const char* encoding, const char* type = nullptr) {
    return "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>\n" +
           (type ? type + QByteArray("\n") : QByteArray()) +
           "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"bench\">\n";
  };
  const QByteArray gpx = head("UTF-8");
  const QByteArray common = "<ele>%ELE%</ele><time>%TIME%</time>";
  QByteArray strangers, rootPrefixes, manyDeclared, manyImplied, thousandDeclared;
  QByteArray schemaType = "<!DOCTYPE gpx [", documentedType = schemaType;
  for (int i = 0; i < 64; ++i) {
    manyDeclared += " a" + QByteArray::number(i) + " NMTOKEN #IMPLIED";
    manyImplied += " a" + QByteArray::number(i) + " CDATA #IMPLIED";
  }
  for (int i = 0; i < 1'024; ++i) thousandDeclared += " a" + QByteArray::number(i) + " NMTOKEN #IMPLIED";
  // A stranger's type of 70,000 lists, over kStrangerElements elements in turn.
  QByteArray strangerLists = "<!DOCTYPE gpx [";
  for (int i = 0; i < 70'000; ++i)
    strangerLists += "<!ATTLIST e" + QByteArray::number(i % kStrangerElements) + " a" + QByteArray::number(i) + " NMTOKEN \"v\">";
  strangerLists += "]>";
  // A stranger's one attribute declared a million times.
  const QByteArray strangerRepeated = "<!DOCTYPE gpx [<!ATTLIST trkpt" + QByteArray(" k CDATA \"late\"").repeated(1'000'000) + ">]>";
  QByteArray strangerType = "<!DOCTYPE gpx [<!ATTLIST e";
  for (int i = 0; i < 1'000; ++i) strangerType += " p:k" + QByteArray::number(i) + " CDATA \"x\"";
  strangerType += ">]>";
  // A document type declaring the attributes of every element of the schema, as one made from
  // it does: 33 attributes in 24 lists, a default on the points among them.
  for (const char* list :
       {"gpx version CDATA #FIXED '1.1' creator CDATA #REQUIRED", "wpt lat CDATA #REQUIRED lon CDATA #REQUIRED",
        "rtept lat CDATA #REQUIRED lon CDATA #REQUIRED", "trkpt lat CDATA #REQUIRED lon CDATA #REQUIRED src CDATA 'gps'",
        "bounds minlat CDATA #REQUIRED minlon CDATA #REQUIRED maxlat CDATA #REQUIRED maxlon CDATA #REQUIRED",
        "link href CDATA #REQUIRED", "email id CDATA #REQUIRED domain CDATA #REQUIRED", "copyright author CDATA #REQUIRED",
        "ptseg id ID #IMPLIED", "extensions id ID #IMPLIED", "metadata id ID #IMPLIED", "trk id ID #IMPLIED",
        "rte id ID #IMPLIED", "trkseg id ID #IMPLIED", "person id ID #IMPLIED", "ele id ID #IMPLIED",
        "time id ID #IMPLIED", "name id ID #IMPLIED", "desc id ID #IMPLIED", "sym id ID #IMPLIED",
        "type id ID #IMPLIED", "fix id ID #IMPLIED", "sat id ID #IMPLIED", "hdop id ID #IMPLIED"}) {
    schemaType += "<!ATTLIST " + QByteArray(list) + ">";
    // The same, each element declared and written about at length, as a type that documents
    // the schema is: more than every part can be given as it stands.
    const QByteArray element(list, qsizetype(std::strchr(list, ' ') - list));
    documentedType += "<!-- " + element + ": " + QByteArray("what the element holds, and how a reader takes it. ").repeated(60) +
                      "-->\n<!ELEMENT " + element + " ANY>\n<!ATTLIST " + QByteArray(list) + ">\n";
  }
  schemaType += "]>";
  documentedType += "]>";
  for (int i = 0; i < 1'000; ++i) strangers += " xmlns:q" + QByteArray::number(i) + "=\"urn:q" + QByteArray::number(i) + "\" q" + QByteArray::number(i) + ":a=\"1\"";
  // Forty prefixes on the root a stranger wrote to fall on one slot of a table hashed by
  // FNV-1a, the last of them used in each point.
  QByteArray crowdedRoot;
  const std::vector<std::string> crowded = Crowded_Names("f", 40);
  for (size_t i = 0; i < crowded.size(); ++i)
    crowdedRoot += " xmlns:" + QByteArray::fromStdString(crowded[i]) + "=\"urn:" + QByteArray::number(qulonglong(i)) + "\"";
  const QByteArray crowdedLast = QByteArray::fromStdString(crowded.back());
  for (int i = 0; i < 5'000; ++i) rootPrefixes += " xmlns:q" + QByteArray::number(i) + "=\"urn:q" + QByteArray::number(i) + "\"";
  return {
      {"own_writer", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      {"self_closed", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\"/>", "</gpx>\n"},
      {"prefixed",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx:gpx xmlns:gpx=\"http://www.topografix.com/GPX/1/1\" "
       "version=\"1.1\" creator=\"bench\">\n",
       "<gpx:trkpt lat=\"%LAT%\" lon=\"%LON%\"><gpx:ele>%ELE%</gpx:ele><gpx:time>%TIME%</gpx:time></gpx:trkpt>", "</gpx:gpx>\n"},
      {"own_namespace", gpx,
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common +
           "<extensions><ns3:TrackPointExtension xmlns:ns3=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">"
           "<ns3:hr>%N%</ns3:hr></ns3:TrackPointExtension></extensions></trkpt>",
       "</gpx>\n"},
      {"blank_in_name", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>Point %N%</name></trkpt>", "</gpx>\n"},
      {"attribute_within", gpx,
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\"><ele src=\"baro\">%ELE%</ele><time>%TIME%</time></trkpt>", "</gpx>\n"},
      {"section_in_name", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name><![CDATA[Point %N%]]></name></trkpt>",
       "</gpx>\n"},
      {"latin1_names", head("ISO-8859-1"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>Caf\xE9 %N%</name></trkpt>", "</gpx>\n"},
      {"windows1252_names", head("windows-1252"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>Caf\xE9 \x80 %N%</name></trkpt>", "</gpx>\n"},
      {"windows1250_names", head("windows-1250"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>P\xF8\xED" "bram %N%</name></trkpt>", "</gpx>\n"},
      {"four_byte_names", gpx,
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>\xF0\x9F\x9A\xB2 %N% \xF0\x9F\x8F\x81</name></trkpt>",
       "</gpx>\n"},
      {"reference_in_name", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>Point&#32;%N%</name></trkpt>",
       "</gpx>\n"},
      {"reference_in_ele", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\"><ele>&#32;%ELE%</ele><time>%TIME%</time></trkpt>",
       "</gpx>\n"},
      {"document_type", head("UTF-8", "<!DOCTYPE gpx>"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      {"instruction_in_point", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<?note x?></trkpt>", "</gpx>\n"},
      {"declared_type", head("UTF-8", "<!DOCTYPE gpx [<!ELEMENT gpx ANY>]>"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      {"namespace_on_point", gpx,
       "<trkpt xmlns:p=\"urn:p\" lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      {"ascii_declared", head("US-ASCII"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>Point %N%</name></trkpt>", "</gpx>\n"},
      {"utf16", head("UTF-16"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>Caf\xC3\xA9 %N%</name></trkpt>", "</gpx>\n", true},
      {"utf16_unmarked", head("UTF-16"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>Caf\xC3\xA9 %N%</name></trkpt>", "</gpx>\n", true, true},
      {"attribute_on_point", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\" src=\"gps\">" + common + "</trkpt>", "</gpx>\n"},
      {"reference_in_attribute", gpx,
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\"><ele src=\"gps&amp;baro\">%ELE%</ele><time>%TIME%</time></trkpt>", "</gpx>\n"},
      {"prefixed_attribute",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
       "xmlns:p=\"urn:p\" version=\"1.1\" creator=\"bench\">\n",
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\"><ele p:src=\"baro\">%ELE%</ele><time>%TIME%</time></trkpt>", "</gpx>\n"},
      {"attribute_defaults", head("UTF-8", "<!DOCTYPE gpx [<!ATTLIST trkpt src CDATA \"gps\">]>"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      {"tokenized_attribute", head("UTF-8", "<!DOCTYPE gpx [<!ATTLIST trkpt src NMTOKEN #IMPLIED>]>"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\" src=\"gps\">" + common + "</trkpt>", "</gpx>\n"},
      {"external_subset", head("UTF-8", "<!DOCTYPE gpx SYSTEM \"gpx.dtd\">"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      {"many_attributes", gpx,
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common +
           "<extensions><e a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" i=\"9\"/></extensions></trkpt>",
       "</gpx>\n"},
      {"names_beyond_ascii", gpx,
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common +
           "<extensions><h\xC3\xB6he>%N%</h\xC3\xB6he><\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF \xD0\xB8\xD0\xBC\xD1\x8F=\"%N%\"/>"
           "</extensions></trkpt>",
       "</gpx>\n"},
      {"names_in_latin1", head("ISO-8859-1"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<extensions><h\xF6he>%N%</h\xF6he><stra\xDF" "e/></extensions></trkpt>",
       "</gpx>\n"},
      {"more_attributes", gpx,
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<extensions><e" + Attributes(33) + "/></extensions></trkpt>", "</gpx>\n"},
      {"bracket_in_name", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>WPT[%N%]</name></trkpt>", "</gpx>\n"},
      {"mixed_content", gpx,
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<desc>Point <b>%N%</b> of the ride</desc></trkpt>", "</gpx>\n"},
      {"tokenized_untrimmed", head("UTF-8", "<!DOCTYPE gpx [<!ATTLIST trkpt src NMTOKENS #IMPLIED>]>"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\" src=\" gps  baro \">" + common + "</trkpt>", "</gpx>\n"},
      {"skipped_reference", head("UTF-8", "<!DOCTYPE gpx SYSTEM \"gpx.dtd\">"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name>&nbsp;%N%&caf\xC3\xA9;</name></trkpt>", "</gpx>\n"},
      {"prefix_in_latin1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
       "xmlns:\xFC=\"urn:u\" version=\"1.1\" creator=\"bench\">\n",
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<extensions><\xFC:h\xF6he>%N%</\xFC:h\xF6he></extensions></trkpt>",
       "</gpx>\n"},
      // A document type whose default for trkpt declares a namespace.
      {"namespace_by_default", head("UTF-8", "<!DOCTYPE gpx [<!ATTLIST trkpt xmlns:p CDATA #FIXED \"urn:p\">]>"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      // Two attributes of one local name under prefixes of two namespaces.
      {"one_local_two_spaces", gpx,
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common +
           "<extensions><e xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" a:id=\"%N%\" b:id=\"1\"/></extensions></trkpt>",
       "</gpx>\n"},
      // An attribute under the prefix xml.
      {"xml_lang", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<name xml:lang=\"en\">Point %N%</name></trkpt>",
       "</gpx>\n"},
      // Another attribute before lat and lon.
      {"attribute_first", gpx, "<trkpt id=\"%N%\" lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      // Points of one attribute where the document type gives points another.
      {"position_by_default", head("UTF-8", "<!DOCTYPE gpx [<!ATTLIST trkpt lon CDATA \"11.5\">]>"),
       "<trkpt lat=\"%LAT%\">" + common + "</trkpt>", "</gpx>\n"},
      // The prefix xml declared on the root, to its own namespace.
      {"xml_declared",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
       "xmlns:xml=\"http://www.w3.org/XML/1998/namespace\" version=\"1.1\" creator=\"bench\">\n",
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      // One local name under prefixes of two namespaces, one of them beyond ASCII, in a
      // document of one-byte characters.
      {"namespace_beyond_ascii",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" "
       "creator=\"bench\">\n",
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common +
           "<extensions><e xmlns:a=\"urn:a\" xmlns:b=\"urn:b\xE9\" a:id=\"%N%\" b:id=\"1\"/></extensions></trkpt>",
       "</gpx>\n"},
      // An extension's namespace written with a reference, as a query in it is.
      {"namespace_referenced", gpx,
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common +
           "<extensions><x:e xmlns:x=\"http://example.org/ns?v=1&amp;k=2\" x:id=\"%N%\"/></extensions></trkpt>",
       "</gpx>\n"},
      // A document type giving points an attribute named beyond ASCII.
      {"type_beyond_ascii", head("UTF-8", "<!DOCTYPE gpx [<!ATTLIST trkpt h\xC3\xB6he CDATA \"0\">]>"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      {"schema_type", head("UTF-8", schemaType.constData()), "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>",
       "</gpx>\n"},
      {"documented_type", head("UTF-8", documentedType.constData()),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      // A document type declaring many attributes of the points, of which one changes them.
      {"implied_attributes", head("UTF-8", "<!DOCTYPE gpx [<!ATTLIST trkpt" + manyImplied + " src CDATA \"gps\">]>"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      // A document type giving points many attributes of tokenized types, and one default.
      {"many_declared", head("UTF-8", "<!DOCTYPE gpx [<!ATTLIST trkpt" + manyDeclared + " src CDATA \"gps\">]>"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      // A document type of more than a thousand attribute lists, giving points a tokenized type
      // each and a default.
      {"thousand_declared", head("UTF-8", "<!DOCTYPE gpx [<!ATTLIST trkpt" + thousandDeclared + " src CDATA \"gps\">]>"),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n"},
      // A stranger's files, of fewer points: one local name under a thousand prefixes in each
      // point, each declared there; two thousand attributes under one prefix in each point,
      // without a type and with one; five thousand prefixes declared on the root, a few of
      // them used in each point.
      {"stranger_prefixes", gpx, "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<extensions><e" + strangers + "/></extensions></trkpt>",
       "</gpx>\n", false, false, 2'000},
      {"stranger_attributes", head("UTF-8").replace("<gpx ", "<gpx xmlns:p=\"urn:p\" "),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<extensions><e" + Attributes(2'000).replace(" a", " p:a") +
           "/></extensions></trkpt>",
       "</gpx>\n", false, false, 2'000},
      // A type giving an extension a thousand attributes under a prefix, which holds two
      // thousand others under it.
      {"stranger_type", head("UTF-8", strangerType.constData()).replace("<gpx ", "<gpx xmlns:p=\"urn:p\" "),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<extensions><e" + Attributes(2'000).replace(" a", " p:a") +
           "/></extensions></trkpt>",
       "</gpx>\n", false, false, 2'000},
      {"stranger_lists", head("UTF-8", strangerLists.constData()),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<extensions><e%E% a%E%=\"x\"/></extensions></trkpt>", "</gpx>\n",
       false, false, kAfterStrangerType},
      {"stranger_repeated", head("UTF-8", strangerRepeated.constData()),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "</trkpt>", "</gpx>\n", false, false, kAfterStrangerType},
      {"stranger_root", head("UTF-8").replace("<gpx ", "<gpx" + rootPrefixes + " "),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<extensions><q%N%:e q1:a=\"1\"/></extensions></trkpt>", "</gpx>\n",
       false, false, 200'000},
      {"stranger_crowded", head("UTF-8").replace("<gpx ", "<gpx" + crowdedRoot + " "),
       "<trkpt lat=\"%LAT%\" lon=\"%LON%\">" + common + "<extensions><" + crowdedLast + ":e>1</" + crowdedLast +
           ":e></extensions></trkpt>",
       "</gpx>\n"},
  };
}

// How many points a shape's file holds.
std::int32_t Points_Of(const Shape& shape) { return shape.points > 0 ? Sized(shape.points, 2'000) : kShapePoints; }

// The shape's file in the scratch folder (`prefixed` shapes put trk and trkseg under the
// same prefix); its path, or nothing when it cannot be written.
QString Write_Shape(const Shape& shape) {
  const QString path = folder().filePath(QStringLiteral("shape_%1.gpx").arg(QLatin1String(shape.name)));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  const bool prefixed = shape.head.contains("<gpx:gpx");
  const QByteArray open = prefixed ? "<gpx:trk><gpx:name>T</gpx:name><gpx:trkseg>\n" : "<trk><name>T</name><trkseg>\n";
  const QByteArray close = prefixed ? "</gpx:trkseg></gpx:trk>\n" : "</trkseg></trk>\n";
  QByteArray out = shape.head;
  // The text so far as the file holds it.
  auto write = [&] {
    if (!shape.utf16) return file.write(out) == out.size();
    const QString text = QString::fromUtf8(out);
    const QByteArray wide(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return file.write(wide) == wide.size();
  };
  if (shape.utf16 && !shape.unmarked && file.write("\xFF\xFE", 2) != 2) return {};
  const std::int32_t count = Points_Of(shape), perTrack = count / 10;
  char number[32];
  auto fill = [&](const char* key, std::string_view value, QByteArray& text) {
    const qsizetype at = text.indexOf(key);
    if (at >= 0) text.replace(at, qsizetype(std::strlen(key)), value.data(), qsizetype(value.size()));
  };
  for (std::int32_t i = 0; i < count; ++i) {
    if (i % perTrack == 0) out += open;
    QByteArray p = shape.point;
    fill("%LAT%", std::string_view(number, size_t(std::snprintf(number, sizeof number, "%.9f", -23 + i * 1e-7))), p);
    fill("%LON%", std::string_view(number, size_t(std::snprintf(number, sizeof number, "%.9f", -46 + i * 1.3e-7))), p);
    fill("%ELE%", std::string_view(number, size_t(std::snprintf(number, sizeof number, "%.6f", (i % 1000) + 0.5))), p);
    const std::time_t t = std::time_t(1'300'000'000) + i;
    std::tm tm{};
    gmtime_r(&t, &tm);
    fill("%TIME%", std::string_view(number, std::strftime(number, sizeof number, "%Y-%m-%dT%H:%M:%SZ", &tm)), p);
    fill("%N%", std::string_view(number, size_t(std::snprintf(number, sizeof number, "%d", 60 + i % 120))), p);
    const std::string_view element(number, size_t(std::snprintf(number, sizeof number, "%d", i % kStrangerElements)));
    while (p.contains("%E%")) fill("%E%", element, p);
    out += p;
    out += '\n';
    if ((i + 1) % perTrack == 0) out += close;
    if (out.size() > (1 << 22)) {
      if (!write()) return {};
      out.clear();
    }
  }
  out += shape.tail;
  return write() ? path : QString();
}

// A file opened through the open dispatcher as a new document into an emptied store
// (emptied outside the time), pinned to `cores`; the points it left.
Timed openedPinned(const QString& path, int cores, std::int32_t& points) {
  emptyStore();
  const Timed r = timed(cores, [&] { return Open_Data_File(OpenRequest{{path}, true}, false); });
  points = PointCount;
  return r;
}

// Each shape through the open dispatcher on one core and on four, beside expat alone on the
// same file, in rounds taken in turn: the least and the median of the rounds, and the ratios
// of the medians (one core over expat, four cores over one). The least CPU time of the
// four-core reads, of the process and of the calling thread, shows how much of them is
// serial: four cores go no faster than the calling thread's share.
void BM_ReadGpxShapes(benchmark::State& state) {
  const int rounds = Sized(3, 1);
  // One shape alone, to profile by.
  const QString only = qEnvironmentVariable("QLR_BENCH_SHAPE");
  for (auto _ : state) {
    for (const Shape& shape : Shapes()) {
      if (!only.isEmpty() && only != QLatin1String(shape.name)) continue;
      const QString path = Write_Shape(shape);
      if (path.isEmpty()) {
        state.SkipWithError("a shape's file could not be written");
        return;
      }
      const double mb = double(QFile(path).size()) / 1e6;
      std::vector<double> expat, expatFour, one, four, fourCpu, fourCaller;
      std::int32_t pointsOne = -1, pointsFour = -1;
      for (int round = 0; round < rounds; ++round) {
        const Timed e = timed(1, [&] { return expatAlone(path); });
        const Timed e4 = timed(4, [&] { return expatFourAtOnce(path); });
        const Timed r1 = openedPinned(path, 1, pointsOne), r4 = openedPinned(path, 4, pointsFour);
        if (!e.ok || !e4.ok || !r1.ok || !r4.ok || pointsOne != Points_Of(shape) || pointsFour != Points_Of(shape)) {
          state.SkipWithError((std::string(shape.name) + ": the file did not read whole").c_str());
          return;
        }
        expat.push_back(e.wall * 1e3);
        expatFour.push_back(e4.wall * 1e3);
        one.push_back(r1.wall * 1e3);
        four.push_back(r4.wall * 1e3);
        fourCpu.push_back(r4.cpu * 1e3);
        fourCaller.push_back(r4.caller * 1e3);
      }
      QFile::remove(path);
      auto least = [](std::vector<double> v) { return *std::min_element(v.begin(), v.end()); };
      auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
      };
      const std::string n = shape.name;
      // Four runs of expat at once do four times one's work: what four cores give it.
      const double machine = 4 * median(expat) / median(expatFour);
      std::printf("%-16s %6.1f MB  expat %7.1f / %7.1f ms  one core %7.1f / %7.1f ms  four %7.1f / %7.1f ms  "
                  "one/expat %.2f (least %.2f)  four/one %.2f (least %.2f)  four: CPU %.0f ms, calling thread %.0f ms  "
                  "expat four at once %.1f ms: four cores give it %.2f\n",
                  shape.name, mb, least(expat), median(expat), least(one), median(one), least(four), median(four),
                  median(expat) / median(one), least(expat) / least(one), median(one) / median(four),
                  least(one) / least(four), least(fourCpu), least(fourCaller), median(expatFour), machine);
      std::fflush(stdout);
      state.counters[n + "_expat_ms"] = median(expat);
      state.counters[n + "_one_ms"] = median(one);
      state.counters[n + "_four_ms"] = median(four);
      state.counters[n + "_one_vs_expat"] = median(expat) / median(one);
      state.counters[n + "_four_vs_one"] = median(one) / median(four);
      state.counters[n + "_expat_four_at_once"] = machine;
    }
  }
}

// gpsbabel reading our file, and reading it and writing it as GPX again, each a whole
// process, beside a whole process of ours doing the same (this program run again as a
// reader, see Reader_Process), both pinned to the same four cores, in rounds taken in turn:
// the least and the median of the rounds and the ratio of the medians. Our conversion saves
// as the program does, with its syncs, and again without them, as gpsbabel writes. The
// in-process figures of the rows above are printed apart.
void BM_GpsbabelGpx(benchmark::State& state) {
  const QString in = bigGpx(), out = folder().filePath("out.gpx"), ours = folder().filePath("ours.gpx");
  const QString cores = Peer_Cores();
  const QString self = QCoreApplication::applicationFilePath();
  QProcessEnvironment reader = QProcessEnvironment::systemEnvironment(), converter = reader, unsynced = reader;
  reader.insert(QStringLiteral("QLR_BENCH_READ"), in);
  converter.insert(QStringLiteral("QLR_BENCH_READ"), in);
  converter.insert(QStringLiteral("QLR_BENCH_WRITE"), ours);
  unsynced = converter;
  unsynced.insert(QStringLiteral("QLR_BENCH_NO_SYNC"), QStringLiteral("1"));
  const QString taskset = QStringLiteral("taskset");
  const QStringList pin{QStringLiteral("-c"), cores};
  const int rounds = Sized(3, 1);
  std::vector<double> babelRead, babelConvert, ourRead, ourConvert, ourUnsynced;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      const Peer_Run r1 = Run_Peer(state, taskset, pin + QStringList{"gpsbabel", "-i", "gpx", "-f", in});
      if (!r1.ok) return;
      const Peer_Run r2 = Run_Peer(state, taskset, pin + QStringList{self}, 30 * 60 * 1000, reader);
      if (!r2.ok) return;
      const Peer_Run c1 = Run_Peer(state, taskset, pin + QStringList{"gpsbabel", "-i", "gpx", "-f", in, "-o", "gpx", "-F", out});
      if (!c1.ok) return;
      const Peer_Run c2 = Run_Peer(state, taskset, pin + QStringList{self}, 30 * 60 * 1000, converter);
      if (!c2.ok) return;
      const Peer_Run c3 = Run_Peer(state, taskset, pin + QStringList{self}, 30 * 60 * 1000, unsynced);
      if (!c3.ok) return;
      babelRead.push_back(r1.ms);
      ourRead.push_back(r2.ms);
      babelConvert.push_back(c1.ms);
      ourConvert.push_back(c2.ms);
      ourUnsynced.push_back(c3.ms);
    }
  }
  auto least = [](std::vector<double> v) { return *std::min_element(v.begin(), v.end()); };
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("whole processes on cores %s, least / median of %d:\n", cores.toUtf8().constData(), rounds);
  std::printf("  read:    gpsbabel %8.1f / %8.1f ms  ours %8.1f / %8.1f ms  ratio %.2f\n", least(babelRead),
              median(babelRead), least(ourRead), median(ourRead), median(babelRead) / median(ourRead));
  std::printf("  convert: gpsbabel %8.1f / %8.1f ms  ours %8.1f / %8.1f ms  ratio %.2f; ours without the syncs "
              "%8.1f / %8.1f ms  ratio %.2f\n",
              least(babelConvert), median(babelConvert), least(ourConvert), median(ourConvert),
              median(babelConvert) / median(ourConvert), least(ourUnsynced), median(ourUnsynced),
              median(babelConvert) / median(ourUnsynced));
  std::printf("in process, unpinned (BM_WriteGpx, BM_WriteGpxDocument, BM_ReadGpx): save %.1f ms, write %.1f ms, "
              "read %.1f ms\n",
              saveMs, writeMs, readMs);
  std::fflush(stdout);
  state.counters["gpsbabel_read_ms"] = median(babelRead);
  state.counters["ours_read_process_ms"] = median(ourRead);
  state.counters["read_ratio"] = median(babelRead) / median(ourRead);
  state.counters["gpsbabel_convert_ms"] = median(babelConvert);
  state.counters["ours_convert_process_ms"] = median(ourConvert);
  state.counters["ours_convert_unsynced_ms"] = median(ourUnsynced);
  state.counters["convert_ratio"] = median(babelConvert) / median(ourConvert);
  state.counters["convert_unsynced_ratio"] = median(babelConvert) / median(ourUnsynced);
  state.counters["in_process_read_ms"] = readMs;
  state.counters["in_process_save_ms"] = saveMs;
}

BENCHMARK(BM_WriteGpx)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WriteGpxDocument)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadGpx)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadGpxByCores)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadGpxPinned)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(Sized(5, 1))->UseRealTime();
BENCHMARK(BM_ReadGpxShapes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GpsbabelGpx)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

// This program run as the reader of a whole-process comparison (BM_GpsbabelGpx): reads
// QLR_BENCH_READ into an empty store and, with QLR_BENCH_WRITE, saves it there as GPX; 0 when
// all went well.
int Reader_Process() {
  emptyStore();
  bool ok = false;
  Read_GPX_File(qEnvironmentVariable("QLR_BENCH_READ"), gpx::AllKinds, &ok);
  if (!ok || PointCount <= 0) return 1;
  const QString out = qEnvironmentVariable("QLR_BENCH_WRITE");
  if (out.isEmpty()) return 0;
  return Write_GPX_File(out, gpx::AllKinds, false) ? 0 : 1;
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  Skip_Syncs() = qEnvironmentVariableIsSet("QLR_BENCH_NO_SYNC");
  if (qEnvironmentVariableIsSet("QLR_BENCH_READ")) return Reader_Process();
  return Run_Benchmarks(argc, argv);
}
