// The open dispatcher: the reader by kind, direct opens, the dialog, multi-selection, merge
// naming, routes set aside and put back, the tidying, the questions and the failure paths.

#include "fixture.h"

#include "files/compressed.h"
#include "files/native_file.h"
#include "lang/messages.h"
#include "platform/atomic_file.h"
#include "support/installed_while_alive.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QTimer>

#include <stdexcept>

namespace {

using Open = DispatchTest;

// Runs Open_Data_File over requests that name files directly and requests that go through the
// dialog, then checks which reader was called, what the user was told and what is left in the
// store. An empty file list in OpenRequest means asking through the dialog, and its flag chooses
// between a new document and a merge. Readers are replaced either by a Recorder, which notes calls
// as text, or by a function set in Scripted_Formats that fills the store itself. Dialog answers
// have to be queued before the call, since the call uses them up as it runs.
TEST_F(Open, EveryKindReachesItsReader) {
  Recorder rec;
  rec.Install();
  // Two files end in .map below: the one named here goes to the vector map reader, the other to
  // the winaprs reader.
  rec.programMap = "own.map";
  // A real compressed file for the names expanded before reading.
  ASSERT_TRUE(Write_Native_File(path("plain.qlr")));
  ASSERT_TRUE(Compress_File(path("plain.qlr"), path("map.GZ")));
  ASSERT_TRUE(Compress_File(path("plain.qlr"), path("b.qlz")));
  ASSERT_TRUE(Compress_File(path("plain.qlr"), path("c.gz")));
  // The reader text is the recorder's note: the reader, the file name it was given and, for some
  // readers, the mode. For compressed files the name given is that of the expansion, tmp_qlr.qlr,
  // not the one asked for.
  struct Case {
    const char* file;
    const char* reader;
  } cases[] = {
      {"a.qlr", "native a.qlr new"}, {"b.qlz", "native tmp_qlr.qlr new"}, {"c.gz", "native tmp_qlr.qlr new"},
      {"map.GZ", "native tmp_qlr.qlr new"}, {"a.TXT", "text a.TXT"}, {"a.kml", "kml a.kml"},
      {"a.pjc", "catalog a.pjc"}, {"a.shp", "shapefile a.shp new"}, {"a.dxf", "dxf a.dxf new"},
      {"a.tif", "image a.tif"}, {"a.tiff", "image a.tiff"}, {"a.tfw", "image a.tfw"}, {"a.jpg", "image a.jpg"},
      {"a.jgw", "image a.jgw"}, {"a.gif", "image a.gif"}, {"a.gfw", "image a.gfw"}, {"a.bmp", "image a.bmp"},
      {"a.bpw", "image a.bpw"}, {"own.map", "vectormap own.map"}, {"aprs.map", "winaprs aprs.map"},
      {"a.mif", "mif a.mif"}, {"a.e00", "e00 a.e00"}, {"a.dbx", "varnode a.dbx plain"}, {"a.gpx", "gpx a.gpx"},
      {"a.evt", "ozi a.evt plain"}, {"a.plt", "ozi a.plt plain"}, {"a.grm", "pcx5 a.grm"}, {"a.trk", "pcx5 a.trk"},
      {"a.usr", "lowrance a.usr"}, {"a.mgl", "magellan a.mgl"}, {"a.upt", "magellan a.upt"},
      {"a.log", "magellan a.log"}, {"track", "magellan track"}, {"a.wpt", "sniff a.wpt"}, {"a.rte", "sniff a.rte"},
  };
  for (const Case& c : cases) {
    // The three compressed files made above must keep their contents, so the filler goes only into
    // names that do not exist yet.
    if (!QFileInfo::exists(path(c.file))) writeBytes(path(c.file), "x");
    rec.calls.clear();
    dialogs.Clear();
    // Queued for every kind, though few ask; the Clear at the top of the loop keeps an unused
    // answer from reaching the next file.
    dialogs.Answer_Message(MsgAnswer::No);  // the questions of .plt and .dbx
    Open_Data_File(OpenRequest{{path(c.file)}, true}, true);
    // Comparing the whole list also proves that no second reader was tried.
    EXPECT_EQ(rec.calls, QStringList{c.reader}) << c.file;
    EXPECT_EQ(fileDialogs(), 0) << c.file;
    // The background map is no document; everything else takes the file's name.
    EXPECT_EQ(CurrentFileName, QString(c.file) == "own.map" ? QString() : path(c.file)) << c.file;
  }
  EXPECT_FALSE(QFileInfo::exists(TempFolder + "tmp_qlr.qlr"));  // the expansion is gone after reading
  // The kind is not a plain suffix: both results are the last four characters of the name in lower
  // case, so map.GZ brings a letter of its base name along and b.tiff loses its dot.
  EXPECT_EQ(Open_File_Kind("/x/map.GZ"), "p.gz");
  EXPECT_EQ(Open_File_Kind("/x/b.tiff"), "tiff");
}

// A compressed file is read from its expansion in memory: nothing appears in the temporary
// folder while it is read.
TEST_F(Open, CompressedFilesAreReadWithoutAScratchFile) {
  Recorder rec;
  rec.Install();
  ASSERT_TRUE(Write_Native_File(path("plain.qlr")));
  ASSERT_TRUE(Compress_File(path("plain.qlr"), path("b.qlz")));
  QFile plain(path("plain.qlr"));
  ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
  // Hidden files are listed too, so a scratch file with a leading dot would not go unnoticed.
  const QStringList before = QDir(TempFolder).entryList(QDir::Files | QDir::Hidden);
  QStringList during;
  QByteArray given;
  // The folder has to be listed from inside the reader: a scratch file deleted after reading would
  // be gone by the time the open returns. The function is set after Install, so it takes the
  // recorder's place for this kind, and it fills the test's locals by reference.
  Scripted_Formats().readNativeBytes = [&](const QString&, const QByteArray& bytes, std::int32_t&, bool) {
    during = QDir(TempFolder).entryList(QDir::Files | QDir::Hidden);
    given = bytes;
    return true;
  };
  EXPECT_TRUE(Open_Data_File(OpenRequest{{path("b.qlz")}, true}, true));
  EXPECT_EQ(during, before);
  // Compared inside EXPECT_TRUE, so a mismatch does not print two whole files.
  EXPECT_TRUE(given == plain.readAll());
  // The document is named after the compressed file the user picked, not after its expansion.
  EXPECT_EQ(CurrentFileName, path("b.qlz"));
}

TEST_F(Open, RefusedNamesShowInvalidFile) {
  Recorder rec;
  rec.Install();
  writeBytes(path("data.xyz"), "x");
  // The name has a known ending, so this gets as far as the expansion and fails there. That is why
  // two messages are expected for it, the expansion's own first and the general one after it.
  writeBytes(path("broken.qlz"), "not gzip");
  struct Case {
    QString request;
    QString nameAfter;
    QStringList messages;
  } cases[] = {
      {path("data.xyz"), "", {"     Invalid File!"}},
      // A recent file that is gone: the document is cleared and keeps the missing name.
      {path("gone.qlr"), path("gone.qlr"), {"     Invalid File!"}},
      {path("broken.qlz"), "", {"Error in the Compress Function!", "     Invalid File!"}},
  };
  for (const Case& c : cases) {
    // Each case begins with a filled document; without it, the zero point count at the end would
    // prove nothing about clearing.
    Reset_Store();
    buildDocument();
    dialogs.Clear();
    EXPECT_FALSE(Open_Data_File(OpenRequest{{c.request}, true}, true));
    EXPECT_EQ(rec.calls, QStringList{}) << c.request;
    EXPECT_EQ(messages(), c.messages) << c.request;
    EXPECT_EQ(CurrentFileName, c.nameAfter) << c.request;
    EXPECT_EQ(PointCount, 0) << "a direct open clears the document first";
  }
}

TEST_F(Open, DirectOpenPrefixesAndTheDialog) {
  Recorder rec;
  rec.Install();
  writeBytes(path("a.qlr"), "x");
  // Each prefix is three characters long, whether it ends in a space or a colon, which is what
  // lets mid(3) below recover the bare path.
  for (const QString& prefix : {QString("&1 "), QString("&2 "), QString("&3 "), QString("&1:")}) {
    Reset_Store();
    buildDocument();
    dialogs.Clear();
    rec.calls.clear();
    const QString caption = prefix + path("a.qlr");
    ASSERT_TRUE(Is_Recent_File_Caption(caption)) << prefix;
    Open_Data_File(OpenRequest{{caption.mid(3)}, true}, true);
    EXPECT_EQ(fileDialogs(), 0);
    EXPECT_EQ(rec.calls, QStringList{"native a.qlr new"}) << prefix;
    // The recorder's reader adds no data, so zero waypoints means the old document was cleared.
    EXPECT_EQ(WaypointCount, 0);
  }
  // Anything else goes through the dialog; a cancel leaves the data and says nothing.
  Reset_Store();
  buildDocument();
  dialogs.Clear();
  // The recent captions accepted above go up to &3; a fourth number is not taken for one.
  EXPECT_FALSE(Is_Recent_File_Caption("&4 " + path("a.qlr")));
  CurrentFileName.clear();  // no document's folder: the dialog starts in the last one
  // No answer is queued after the Clear, so the scripted dialog counts as cancelled.
  EXPECT_FALSE(Open_Data_File(OpenRequest{{}, true}, true));
  ASSERT_EQ(fileDialogs(), 1);
  const FileDialogRequest& r = dialogs.shown().front().file;
  EXPECT_EQ(r.mode, FileDialogRequest::Mode::OpenMultiple);
  EXPECT_EQ(r.title, "Open File");
  EXPECT_EQ(r.folder, OpenFolder);
  // The bars on both sides make this match one complete filter entry, label and patterns, rather
  // than part of a longer one.
  EXPECT_TRUE(r.filter.contains("|" + FileDialogTexts[63] + "|*.qlr;*.qlz;*.gz|"));
  EXPECT_EQ(messages(), QStringList{});
  EXPECT_EQ(WaypointCount, 2);
}

TEST_F(Open, MultiSelectionIsReadLastFirst) {
  Recorder rec;
  rec.Install();
  for (const char* n : {"a.qlr", "b.qlr", "c.qlr"}) writeBytes(path(n), "x");
  buildDocument();
  // The second argument is the filter entry chosen in the dialog, counted from 1.
  dialogs.Answer_File(chosen({path("a.qlr"), path("b.qlr"), path("c.qlr")}, 1));
  Open_Data_File(OpenRequest{{}, true}, true);
  // The last name is opened as the new document and the others are merged into it. If each were
  // opened as new, a later file would wipe out an earlier one.
  EXPECT_EQ(rec.calls, (QStringList{"native c.qlr new", "native b.qlr merge", "native a.qlr merge"}));
  // The name comes from the first file read, which is the last one selected. The document now
  // holds more than that file does, hence the modified mark on the next line.
  EXPECT_EQ(CurrentFileName, path("c.qlr"));
  EXPECT_EQ(DataModified, -1);
  EXPECT_EQ(OpenFolder, dir.path() + "/");
  EXPECT_EQ(WaypointCount, 0) << "opened into a cleared document";
}

TEST_F(Open, MergeNaming) {
  Recorder rec;
  rec.Install();
  writeBytes(path("m.qlr"), "x");
  // The name and the modified mark together decide what a merge does. Only when there is neither a
  // name nor a change is the store cleared and the file read as new, even though the request asked
  // for a merge.
  struct Case {
    QString name;
    std::int16_t modified;
    QString nameAfter;
    QString reader;
    int waypointsAfter;
  } cases[] = {
      {path("doc.qlr"), 0, path("doc.qlr"), "native m.qlr merge", 2},  // a named document keeps its name
      {"", -1, path("m.qlr"), "native m.qlr merge", 2},                 // unnamed and modified: the data stay
      {"", 0, path("m.qlr"), "native m.qlr new", 0},                    // unnamed, unmodified: cleared first
  };
  for (const Case& c : cases) {
    Reset_Store();
    buildDocument();
    rec.calls.clear();
    // Set after buildDocument, so that the values in the table are the ones in force when the
    // merge starts.
    CurrentFileName = c.name;
    DataModified = c.modified;
    dialogs.Answer_File(chosen({path("m.qlr")}));
    Open_Data_File(OpenRequest{{}, false}, true);
    EXPECT_EQ(CurrentFileName, c.nameAfter) << c.name.toStdString() << c.modified;
    EXPECT_EQ(rec.calls, QStringList{c.reader});
    // buildDocument makes two waypoints and the recorder adds none, so 2 means kept and 0 means
    // cleared.
    EXPECT_EQ(WaypointCount, c.waypointsAfter);
  }
}

// A reader that brings one track of 2 points and `routes` routes of 2 points each.
ScriptedFormats::DocumentReader fileWithRoutes(int routes) {
  // The count is captured by value because the function is called long after fileWithRoutes has
  // returned.
  return [routes](const QString&, std::int32_t& lastTrack, bool) {
    Add_Track(2, 40);
    // The two new points are the last track points, and they get the number after lastTrack.
    // Merged into a document with one track of 3 points, they are points 4 and 5 and belong to
    // track 2. lastTrack is then raised, so the caller learns how many tracks there are now.
    PointOwner[size_t(Track_Point_Count())] = lastTrack + 1;
    PointOwner[size_t(Track_Point_Count()) - 1] = lastTrack + 1;
    lastTrack += 1;
    for (int r = 1; r <= routes; ++r) Add_Route(2, QString("file %1").arg(r));
    return true;
  };
}

TEST_F(Open, RoutesOfTheDocumentFollowTheFilesRoutesRenumbered) {
  writeBytes(path("m.qlr"), "x");
  // Run once with routes in the file and once without: in the second case the document's routes
  // should keep their numbers 1 and 2.
  for (int fileRoutes : {3, 0}) {
    Reset_Store();
    Add_Track(3, -20);
    Add_Route(2, "old 1");
    Add_Route(3, "old 2");
    Scripted_Formats().readNative = fileWithRoutes(fileRoutes);
    CurrentFileName = path("doc.qlr");
    dialogs.Answer_File(chosen({path("m.qlr")}));
    Open_Data_File(OpenRequest{{}, false}, true);
    ASSERT_TRUE(Store_Invariants());
    EXPECT_EQ(TrackCount, 2);
    const int tracks = Track_Point_Count();
    // 3 points of the document and 2 of the file; the document's 5 route points must not be
    // counted among them or lie between them.
    EXPECT_EQ(tracks, 5);
    QStringList seen;
    // Takes the route number from the owner and the name from the stop, so points and stops that
    // slipped against each other would show. Stop i - tracks belongs to point i: with 5 track
    // points, point 6 has stop 1.
    for (int i = tracks + 1; i <= PointCount; ++i)
      seen << QString("%1:%2").arg(PointOwner[i] - RouteOwnerBase).arg(RouteStops[i - tracks].RouteName);
    QStringList expected;
    // One arg fills both places marked %1, giving 1:file 1 and so on, twice because each of these
    // routes has two points.
    for (int r = 1; r <= fileRoutes; ++r) expected << QString("%1:file %1").arg(r) << QString("%1:file %1").arg(r);
    // The document's routes are numbered on from the file's. After three file routes, old 1
    // becomes route 4 with two points and old 2 becomes route 5 with three; after none they are 1
    // and 2.
    expected << QString("%1:old 1").arg(fileRoutes + 1) << QString("%1:old 1").arg(fileRoutes + 1);
    for (int k = 0; k < 3; ++k) expected << QString("%1:old 2").arg(fileRoutes + 2);
    EXPECT_EQ(seen, expected) << fileRoutes;
  }
}

// A text reader that brings points of these owners (i-th point at i degrees, time 100 i,
// altitude 10 i) and a header per track.
ScriptedFormats::Reader textPoints(std::vector<std::int32_t> owners, int tracks) {
  return [owners, tracks](const QString&, std::int32_t&) {
    const std::int32_t n = std::int32_t(owners.size());
    // The arrays must be large enough before the loop writes to them by index; they count from 1,
    // the owners vector from 0.
    Grow_Data_Arrays_To(WaypointCount, n);
    PointCount = n;
    for (int i = 1; i <= n; ++i) {
      PointOwner[i] = owners[size_t(i) - 1];
      PointLat[i] = i;
      PointLon[i] = i;
      PointTime[i] = 100 * i;
      PointAltitude[i] = float(10 * i);
    }
    // Owner 0 marks the entry behind the last point as belonging to nothing.
    PointOwner[size_t(n) + 1] = 0;
    // Headers are added apart from the points, so a test can choose the number of tracks
    // independently of the owners it passes.
    for (int t = 0; t < tracks; ++t) {
      std::int32_t pos = 0;
      Add_Track_Header(pos);
    }
    // Stops are counted within the route part alone, so these two belong to the first two route
    // points wherever those points lie among the tracks.
    RouteStops[1].Name = "first";
    RouteStops[2].Name = "second";
    return true;
  };
}

TEST_F(Open, TextRoutesBeforeTracksMoveBehindThem) {
  writeBytes(path("t.txt"), "x");
  const std::int32_t R = RouteOwnerBase + 1;
  // Points 1 and 2 belong to route 1 and points 3 to 5 to track 1, the wrong way round for the
  // store.
  Scripted_Formats().readText = textPoints({R, R, 1, 1, 1}, 1);
  Open_Data_File(OpenRequest{{path("t.txt")}, true}, true);
  ASSERT_TRUE(Store_Invariants());
  const std::int32_t owners[] = {1, 1, 1, R, R};
  // Times name the original places: 300 was point 3. The track points come first and the route
  // points follow, each group in its old order. Altitude is a tenth of the time, which shows that
  // the fields of a point move together.
  const std::int32_t times[] = {300, 400, 500, 100, 200};
  ASSERT_EQ(PointCount, 5);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(PointOwner[i], owners[i - 1]);
    EXPECT_EQ(PointTime[i], times[i - 1]);
    EXPECT_EQ(PointAltitude[i], float(times[i - 1]) / 10);
  }
  // The stops were already in route order, so moving the points must leave them where they are.
  EXPECT_EQ(RouteStops[1].Name, "first");
}

TEST_F(Open, RouteNumbersFromAFileCloseTheirGaps) {
  writeBytes(path("t.txt"), "x");
  const std::int32_t R = RouteOwnerBase;
  // Route numbers 1, 4 and 255 become 1, 2 and 3, in the same order; the track's owner 1 is not
  // touched.
  Scripted_Formats().readText = textPoints({1, 1, R + 1, R + 1, R + 4, R + 4, R + 255, R + 255}, 1);
  Open_Data_File(OpenRequest{{path("t.txt")}, true}, true);
  ASSERT_TRUE(Store_Invariants());
  const std::int32_t owners[] = {1, 1, R + 1, R + 1, R + 2, R + 2, R + 3, R + 3};
  ASSERT_EQ(PointCount, 8);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(PointOwner[i], owners[i - 1]) << i;
}

TEST_F(Open, TrailingOnePointTrackIsDropped) {
  writeBytes(path("t.txt"), "x");
  // Track 2 has a single point at the very end. Both the point and its header must go, which
  // leaves 2 points and 1 track; dropping just one of them would put the counts at odds.
  Scripted_Formats().readText = textPoints({1, 1, 2}, 2);
  Open_Data_File(OpenRequest{{path("t.txt")}, true}, true);
  ASSERT_TRUE(Store_Invariants());
  EXPECT_EQ(PointCount, 2);
  EXPECT_EQ(TrackCount, 1);
}

TEST_F(Open, QuestionsAreAskedOncePerCallOrBatch) {
  Recorder rec;
  rec.Install();
  for (const char* n : {"a.plt", "b.plt", "c.evt", "d.dbx", "e.dbx"}) writeBytes(path(n), "x");
  // Files are read from the end of this list, so e.dbx is the first .dbx file and b.plt the first
  // .plt file. They are the ones that ask, and the queued answers have to stand in that order.
  dialogs.Answer_File(chosen({path("c.evt"), path("a.plt"), path("b.plt"), path("d.dbx"), path("e.dbx")}));
  dialogs.Answer_Message(MsgAnswer::Yes);  // 40 for e.dbx
  dialogs.Answer_Message(MsgAnswer::Yes);  // 38 for b.plt
  Open_Data_File(OpenRequest{{}, true}, true);
  // The answer for e.dbx also serves d.dbx, and the one for b.plt serves a.plt and c.evt.
  EXPECT_EQ(rec.calls, (QStringList{"varnode e.dbx add", "varnode d.dbx add", "ozi b.plt add", "ozi a.plt add",
                                    "ozi c.evt add"}));
  ASSERT_EQ(messages().size(), 2);
  EXPECT_TRUE(messages()[0].contains("Importing e.dbx")) << messages()[0].toStdString();
  EXPECT_TRUE(messages()[1].contains("add the file name")) << messages()[1].toStdString();

  // In a batch 38 is answered Yes without asking and 40 once for the whole batch.
  BatchConversionMode = -1;
  // Zero means that no answer has been given in this batch yet.
  BatchConversionAnswer = 0;
  dialogs.Clear();
  rec.calls.clear();
  dialogs.Answer_Message(MsgAnswer::No);
  // Each file is a call of its own here, so an answer kept only within one call would be asked for
  // again at e.dbx. It is held in BatchConversionAnswer instead.
  for (const char* n : {"a.plt", "d.dbx", "e.dbx"}) {
    Open_Data_File(OpenRequest{{path(n)}, true}, false);
  }
  EXPECT_EQ(rec.calls, (QStringList{"ozi a.plt add", "varnode d.dbx plain", "varnode e.dbx plain"}));
  // Three files but one box: a.plt gets its add without asking, d.dbx asks, and e.dbx reuses the
  // No.
  EXPECT_EQ(messages().size(), 1);
  EXPECT_EQ(BatchConversionAnswer, MsgAnswer::No);
}

TEST_F(Open, FailedReadsKeepTheRoutesAndNeverLookLikeTheCleanFile) {
  writeBytes(path("m.qlr"), "x");
  enum class How { Throws, Fails, Partial };
  // The three ways to fail are an exception, a plain false, and a false after a track has already
  // been added.
  for (How how : {How::Throws, How::Fails, How::Partial}) {
    Reset_Store();
    buildDocument();
    const QString before = Snapshot();
    Scripted_Formats().readNative = [how](const QString&, std::int32_t&, bool) -> bool {
      if (how == How::Partial) Add_Track(2, 50);
      if (how == How::Throws) throw std::runtime_error("disk gone");
      return false;
    };
    // Merge into a named document: its data and routes come back whatever the reader did.
    dialogs.Clear();
    CurrentFileName = path("doc.qlr");
    DataModified = 0;
    dialogs.Answer_File(chosen({path("m.qlr")}));
    EXPECT_FALSE(Open_Data_File(OpenRequest{{}, false}, true));
    EXPECT_TRUE(Store_Invariants());
    // A partial read leaves its track in the store, so the text of the whole document can match
    // only for the other two.
    if (how != How::Partial) {
      EXPECT_EQ(Snapshot(), before);
    }
    // Routes are set aside while a reader runs, so they must be put back on the failure paths too,
    // including the one left by an exception.
    EXPECT_EQ(PointCount - Track_Point_Count(), 2) << "the route points are back";
    EXPECT_EQ(CurrentFileName, path("doc.qlr"));
    if (how == How::Throws) {
      // The text of the exception reaches the user as it is, in a single box.
      EXPECT_EQ(messages(), QStringList{"disk gone"});
    }

    // Opened as a new document: the failed file's name is not the document's.
    Open_Data_File(OpenRequest{{path("m.qlr")}, true}, true);
    // The name of the earlier document must not stay either: the store no longer holds its data.
    EXPECT_EQ(CurrentFileName, QString());
    // A partial read leaves data that are in no file, so the document counts as modified. The
    // other two leave it empty and unmodified.
    EXPECT_EQ(DataModified, how == How::Partial ? -1 : 0);
  }
}

TEST_F(Open, DamagedNativeFileLeavesAnUnnamedDocument) {
  buildDocument();
  ASSERT_TRUE(Write_Native_File(path("good.qlr")));
  // Set so that the test can tell a name that was cleared from one that was never there.
  CurrentFileName = path("good.qlr");  // the document open before
  QByteArray bytes = bytesOf(path("good.qlr"));
  // Half the bytes keep the start of a real file, so the reading begins normally and runs out of
  // data on the way.
  writeBytes(path("cut.qlr"), bytes.left(bytes.size() / 2));
  Reset_Store();
  EXPECT_FALSE(Open_Data_File(OpenRequest{{path("cut.qlr")}, true}, true));
  EXPECT_EQ(CurrentFileName, QString());
  EXPECT_FALSE(messages().isEmpty());
  // A failed open must leave the damaged file on disk byte for byte as it was.
  EXPECT_EQ(bytesOf(path("cut.qlr")), bytes.left(bytes.size() / 2));
}

TEST_F(Open, NotYetAvailableFormatsSaySo) {
  // The reader puts up the message itself and returns the result of that call, so the dispatcher
  // must not add its own Invalid File box; the count of one below checks this.
  Scripted_Formats().readE00 = [](const QString&, std::int32_t&) { return Format_Not_Available(QStringLiteral("Arc/Info export (*.e00)")); };
  writeBytes(path("a.e00"), "x");
  EXPECT_FALSE(Open_Data_File(OpenRequest{{path("a.e00")}, true}, true));
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].contains("not available yet")) << messages()[0].toStdString();
  EXPECT_EQ(CurrentFileName, QString());
}

TEST_F(Open, DialogsStartInTheDocumentsFolderElseTheLastElseHome) {
  const QString docs = path("docs"), last = path("last");
  QDir().mkpath(docs);
  QDir().mkpath(last);
  const QString own = home.path();  // the program's data folder of this run
  // The choice falls through in order: the folder of the document if it exists, then the last
  // folder if it exists and is not the program's data folder, then home. The file trip.gpx is
  // never created, because only its folder matters.
  const struct {
    const char* what;
    QString document, lastFolder, start;
  } cases[] = {
      {"the folder of the document", docs + "/trip.gpx", last, docs},
      {"no document: the last folder", "", last, last},
      {"a document whose folder is gone", path("gone/trip.gpx"), last, last},
      {"never the program's data folder", "", own + "/", QDir::homePath()},
      {"nothing known: home", "", "", QDir::homePath()},
      {"a last folder that is gone: home", "", path("gone"), QDir::homePath()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Open and Merge.
    for (bool newDocument : {true, false}) {
      dialogs.Clear();
      CurrentFileName = c.document;
      // Compared as QDir, so a trailing slash on one side makes no difference.
      EXPECT_EQ(QDir(Dialog_Start_Folder(c.lastFolder)), QDir(c.start));
      // Open and Merge remember their last folder here, while Save As keeps its own in SaveFolder
      // below; the same rule applies to both.
      OpenFolder = c.lastFolder;
      Open_Data_File(OpenRequest{{}, newDocument}, false);  // cancelled
      ASSERT_EQ(fileDialogs(), 1);
      EXPECT_EQ(QDir(dialogs.shown().front().file.folder), QDir(c.start)) << dialogs.shown().front().file.folder;
    }
    // Save As.
    Reset_Store();
    // Save As is tried with a document that has something in it.
    buildDocument();
    dialogs.Clear();
    CurrentFileName = c.document.startsWith("&") ? c.document.mid(3) : c.document;
    SaveFolder = c.lastFolder;
    Save_Data_File(true, SaveMode::AskName);  // cancelled
    ASSERT_EQ(fileDialogs(), 1);
    EXPECT_EQ(QDir(dialogs.shown().front().file.folder), QDir(c.start)) << dialogs.shown().front().file.folder;
  }
}

TEST_F(Open, AllSupportedFilesComeFirstAndTheTypeChosenStays) {
  // The labels change with the language, but the patterns and their order must not, or a stored
  // filter number would mean another type.
  for (bool portuguese : {false, true}) {
    SCOPED_TRACE(portuguese ? "pt" : "en");
    portuguese ? Load_Portuguese_Texts() : Load_English_Texts();
    OpenFilterIndex = 0;  // as stored on a fresh account
    dialogs.Clear();
    Open_Data_File(OpenRequest{{}, true}, false);
    ASSERT_EQ(fileDialogs(), 1);
    const FileDialogRequest first = dialogs.shown().front().file;
    // Labels and patterns alternate, so entry n, counted from 1, has its label at 2n - 2 and its
    // patterns at 2n - 1.
    const QStringList parts = first.filter.split('|');
    ASSERT_GE(parts.size(), 40);
    EXPECT_EQ(parts[0], portuguese ? QString::fromUtf8("Todos os arquivos suportados") : QString("All supported files"));
    const QStringList all = parts[1].split(';');
    for (const char* p : {"*.qlr", "*.qlz", "*.gz", "*.txt", "*.gpx", "*.kml", "*.shp", "*.usr", "*.plt", "*.wpt",
                          "*.dxf", "*.mif", "*.e00", "*.tiff", "*.pjc", "*.mgl", "*.upt", "*.log"})
      EXPECT_TRUE(all.contains(p)) << p;
    // The catch-all pattern would make the first entry the same as showing every file.
    EXPECT_FALSE(all.contains("*.*"));
    // The dialog counts its entries from 1 and has the combined entry in front, so a stored 0
    // selects that entry.
    EXPECT_EQ(first.filterIndex, 1);
    EXPECT_TRUE(first.filter.endsWith("|*.*"));  // the open filter follows whole, all files last

    // GPX chosen in Open: Merge starts with GPX again.
    writeBytes(path("a.gpx"), "<gpx version=\"1.1\"></gpx>");
    dialogs.Clear();
    dialogs.Answer_File(chosen({path("a.gpx")}, 6));
    Open_Data_File(OpenRequest{{}, true}, false);
    // The combined entry is not part of the stored numbering: entry 6 of the dialog is stored as
    // 5, and Merge adds the one again when it opens.
    EXPECT_EQ(OpenFilterIndex, 5);  // the open filter's own numbering
    dialogs.Clear();
    Open_Data_File(OpenRequest{{}, false}, false);
    ASSERT_EQ(fileDialogs(), 1);
    const FileDialogRequest merge = dialogs.shown().front().file;
    EXPECT_EQ(merge.filterIndex, 6);
    // Entry 6 has its patterns at 2 * 6 - 1 = 11.
    EXPECT_EQ(merge.filter.split('|')[11], "*.gpx");
    // Back to all supported files.
    dialogs.Clear();
    dialogs.Answer_File(chosen({path("a.gpx")}, 1));
    Open_Data_File(OpenRequest{{}, true}, false);
    // Choosing the combined entry has to be stored as well, or the earlier GPX choice would come
    // back at the next open.
    EXPECT_EQ(OpenFilterIndex, 0);
  }
  // The texts are shared by the whole program, so the tests that follow need English again.
  Load_English_Texts();
}

// The real file dialog of Merge, offscreen: a GPX file of the folder is listed as it opens.
TEST_F(Open, TheRealMergeDialogListsGpxFiles) {
  writeBytes(path("walk.gpx"), "<gpx version=\"1.1\"></gpx>");
  writeBytes(path("notes.odt"), "x");
  OpenFilterIndex = 0;
  CurrentFileName.clear();
  Install_Dialogs(nullptr);  // Qt's own
  QStringList listed;
  QString filter;
  // A modal dialog holds up Open_Data_File until it is closed, so the checks run from a timer
  // inside the dialog's own event loop. The timer must be started before the call.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Until the dialog is up, or while another widget is modal, the cast gives null and the next
    // tick tries again.
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    auto* view = dlg->findChild<QListView*>("listView");
    if (!view || !view->model()) return;
    // The model holds a tree of folders, and the rows under the view's root are the ones listed on
    // screen.
    const QModelIndex root = view->rootIndex();
    QStringList names;
    for (int r = 0; r < view->model()->rowCount(root); ++r) names << view->model()->index(r, 0, root).data().toString();
    // The file model fills in the background, so an early tick may see an empty list. The ticks
    // are counted in a property that starts out as 0: the wait is given up once the count has
    // passed 100, about two seconds at 20 ms each. The test then fails on the missing name instead
    // of hanging.
    if (!names.contains("walk.gpx") && !poll.property("waited").toBool()) {
      poll.setProperty("waited", poll.property("ticks").toInt() > 100);
      poll.setProperty("ticks", poll.property("ticks").toInt() + 1);
      return;
    }
    poll.stop();
    listed = names;
    filter = dlg->selectedNameFilter();
    // Closes the dialog as a cancel, which lets Open_Data_File return and the checks below run.
    dlg->reject();
  });
  poll.start(20);
  Open_Data_File(OpenRequest{{}, false}, false);
  EXPECT_TRUE(listed.contains("walk.gpx")) << listed.join(",");
  // Shows that the filter is really applied and the folder not simply listed whole.
  EXPECT_FALSE(listed.contains("notes.odt")) << listed.join(",");
  EXPECT_TRUE(filter.startsWith("All supported files")) << filter;
}

// A journal beside the file that names files of other folders (an unpacked archive may carry
// one) moves and deletes nothing; the open goes on and the user is told, in one box, which
// journal was left alone.
TEST_F(Open, AJournalNamingOtherFoldersIsLeftAndTold) {
  Recorder rec;
  rec.Install();
  // Puts the program's own notice in place for the length of this test, so the box comes from the
  // real code.
  const InstalledWhileAlive<InterruptedSaveNotice, Install_Interrupted_Save_Notice> told(&Program_Interrupted_Save_Notice());
  QTemporaryDir other;
  const QString victim = other.filePath(".profile");
  writeBytes(victim, "the user's own profile");
  writeBytes(path("a.shp"), "x");
  // The journal is a line with C, then a line of two paths, each followed by a tab.
  // Percent-encoding turns a tab or line end inside a name into plain characters, so it cannot
  // split the line.
  const QByteArray journal = "C\n" + QFile::encodeName(victim).toPercentEncoding() + '\t' +
                             QFile::encodeName(path("a.shp")).toPercentEncoding() + "\t\n";
  // The journal lies beside the file to be opened and carries its name behind a leading dot, which
  // ties it to a.shp.
  writeBytes(path(".a.shp.set-0badf00d"), journal);
  Open_Data_File(OpenRequest{{path("a.shp")}, true}, true);
  EXPECT_EQ(rec.calls, QStringList{"shapefile a.shp new"});
  // Lets queued events run before the boxes are counted, so a notice that is posted for later is
  // seen, and so is an unwanted second one.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(bytesOf(victim), "the user's own profile");
  EXPECT_EQ(bytesOf(path("a.shp")), "x");
  // The journal itself stays too, unchanged, since the box tells the user where to find it.
  EXPECT_EQ(bytesOf(path(".a.shp.set-0badf00d")), journal);
  const QStringList shown = messages();
  ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
  EXPECT_TRUE(shown[0].startsWith("A save of these files was stopped before it was finished")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(path(".a.shp.set-0badf00d"))) << shown[0].toStdString();
}

}  // namespace
