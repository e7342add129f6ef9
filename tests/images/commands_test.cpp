// The image commands over real pictures and working copies, each undone again.

#include "fixture.h"

#include <QCryptographicHash>

#include "formats/common/background_image.h"
#include "support/absent_map_tools.h"
#include "support/absent_window.h"
#include "support/recording_calls.h"
#include "images/images.h"
#include "images/map_adjust.h"
#include "platform/gdi/gdi.h"
#include "tools/rotate.h"

namespace {

QByteArray digest(const QString& file) {
  QFile f(file);
  // An unreadable file gives an empty digest, unlike an empty file, whose hash still has 20 bytes.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

class ImageCommands : public ImagesTest {
 protected:
  // The rotation tool's window does not open: the tests drive it themselves.
  RecordingCalls windows{[](const QString&, const QVariantList&) { return 0; }};
  AbsentWindow mainWindow;
  AbsentMapTools mapTools;
  // Three images side by side at the equator, 2 x 1 degrees, 200 x 100 pixels.
  void SetUp() override {
    ImagesTest::SetUp();
    for (int i = 1; i <= 3; ++i) {
      QImage img = picture(200, 100);
      // The corner pixel carries the image number, which makes the three pictures and their
      // working copies distinguishable after a move.
      img.setPixel(0, 0, qRgb(i, i, i));
      const QString file = path(QStringLiteral("p%1.png").arg(i));
      ASSERT_TRUE(img.save(file, "png"));
      // The count and the arrays grow first, since the add is given no index. Image i covers
      // longitudes 3i to 3i + 2 and latitudes 0 to 1, so image 2 spans 6 to 8 and a gap of one
      // degree parts the neighbours.
      ImageCount = std::int16_t(i);
      Grow_Image_Arrays();
      ASSERT_TRUE(Add_Background_Image(i * 3, 1, i * 3 + 2, 0, file, QString(), true));
    }
    ShowMapImages = -1;
  }
  // What undo must bring back, compared exactly, floats included. The loaded picture counts by its
  // size only; its pixels are covered by the digest of the working copy.
  struct State {
    std::vector<float> edges;
    QStringList names;
    std::vector<QByteArray> copies;
    std::vector<QSize> sizes;
    int count;
    bool operator==(const State&) const = default;
  };
  State state() const {
    State s{{}, {}, {}, {}, ImageCount};
    for (int i = 1; i <= ImageCount; ++i) {
      const size_t k = size_t(i);
      s.edges.insert(s.edges.end(), {ImageWest[k], ImageNorth[k], ImageWidth[k], ImageHeight[k]});
      s.names << ImageFileName[k];
      s.copies.push_back(digest(Image_Working_Copy(i)));
      s.sizes.push_back(ImagePicture[k].size());
    }
    return s;
  }
};

// Each command changes the images, and Undo puts arrays and working copies back.
TEST_F(ImageCommands, UndoRestoresArraysAndWorkingCopies) {
  ASSERT_TRUE(picture(50, 50).save(path("new.png"), "png"));
  struct Case {
    const char* name;
    std::function<void()> run;
    // Runs before the first snapshot, so its change belongs to the state that undo must restore.
    // The aspect case uses it to make a box 2 wide and 3 high around a picture of 200 x 100,
    // giving the command something to correct.
    std::function<void()> prepare = [] {};
  } cases[] = {
      {"remove", [] { CurrentImage = 2; Remove_Image(); }},
      {"replace", [this] {
         CurrentImage = 2;
         FileDialogResult r{true, {path("new.png")}, 1};
         dialogs.Answer_File(r);
         Replace_Image();
       }},
      {"insert", [this] {
         FileDialogResult r{true, {path("new.png")}, 1};
         dialogs.Answer_File(r);
         Insert_Map_Image(true);
       }},
      // The menu entry takes the undo of the aspect command.
      {"aspect", [] { Save_Image_Undo(4, 1); std::int16_t i = 0; Restore_Image_Aspect_Ratio(i); },
       [] { CurrentImage = 1; ImageHeight[1] = 3; }},
      {"crop", [] {
         // This rectangle lies inside image 2, which the crop finds by position and not through
         // CurrentImage.
         Image_Tool_Line() = {6.5, 0.8, 7.5, 0.2};
         Crop_Image();
       }},
      {"rotate", [] {
         CurrentImage = 3;
         Start_Image_Rotation(false);
         Rotate_Image(90);
       }},
  };
  for (const Case& c : cases) {
    c.prepare();
    const State before = state();
    c.run();
    const State after = state();
    EXPECT_FALSE(after == before) << c.name;
    Undo_Last_Edit();
    EXPECT_TRUE(state() == before) << c.name;
    // Each case starts without an undo step, so a command that saved none cannot pass on the step
    // of the one before.
    Clear_Undo();
  }
}

// The open dialog of each command is titled with the command's own name.
TEST_F(ImageCommands, PictureDialogsAreTitledByTheirCommand) {
  const struct {
    const char* title;
    std::function<void()> run;
  } cases[] = {
      {"Insert Map Image", [] { Insert_Map_Image(true); }},
      {"Replace Image", [] { CurrentImage = 2; Replace_Image(); }},
  };
  for (const auto& c : cases) {
    // Forgets the dialogs of the previous case; the size of 1 below depends on it.
    dialogs.Clear();
    dialogs.Answer_File(FileDialogResult{false, {}, 0});
    c.run();
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.title;
    EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Shown::Kind::File);
    EXPECT_EQ(dialogs.shown()[0].file.title, QString::fromLatin1(c.title));
  }
  EXPECT_EQ(ImageCount, 3) << "a cancelled dialog adds nothing";
}

TEST_F(ImageCommands, CropCutsThePictureAndTheBox) {
  // At 100 pixels a degree, 3.5 to 4.5 by 0.75 to 0.25 is 100 x 50 pixels.
  Image_Tool_Line() = {3.5, 0.75, 4.5, 0.25};
  Crop_Image();
  EXPECT_EQ(ImagePicture[1].size(), QSize(100, 50));
  EXPECT_NEAR(ImageWest[1], 3.5, 1e-5);
  EXPECT_NEAR(ImageNorth[1], 0.75, 1e-5);
  EXPECT_NEAR(ImageWidth[1], 1, 1e-5);
  EXPECT_NEAR(ImageHeight[1], 0.5, 1e-5);
  EXPECT_EQ(QImage(Image_Working_Copy(1)).size(), QSize(100, 50));
  // Nothing under a rectangle away from the images.
  dialogs.Clear();
  // Ends at longitude 1.5, while the first image begins at 3.
  Image_Tool_Line() = {0.1, 0.9, 1.5, 0.1};
  Crop_Image();
  EXPECT_TRUE(says(messages(), 1049));
}

TEST_F(ImageCommands, FrontAndBackMoveImagesWithTheirWorkingCopies) {
  const State start = state();
  CurrentImage = 1;
  Bring_Image_To_Front();
  // The highest number is the front, and CurrentImage follows the moved image. Sending it back
  // below relies on that: it moves image 3 to 1 and restores the order.
  EXPECT_EQ(CurrentImage, 3);
  EXPECT_EQ(ImagePicture[3].pixel(0, 0), qRgb(1, 1, 1));
  EXPECT_EQ(QImage(Image_Working_Copy(3)).pixel(0, 0), qRgb(1, 1, 1));
  EXPECT_EQ(ImageWest[3], 3);
  Send_Image_To_Back();
  EXPECT_TRUE(state() == start);
}

// 90 degrees turn a 200 x 100 box into 100 x 200 about its centre; previews do not add up.
TEST_F(ImageCommands, RotationTurnsFromTheBackupAndGrowsTheBox) {
  CurrentImage = 1;
  Start_Image_Rotation(false);
  EXPECT_EQ(DialogValue, 1);
  EXPECT_EQ(DialogReal[0], 2);
  Rotate_Image(30);
  // Were the turns added, this would be 120 degrees and the size below would differ.
  Rotate_Image(90);
  EXPECT_EQ(ImagePicture[1].size(), QSize(100, 200));
  EXPECT_EQ(QImage(Image_Working_Copy(1)).size(), QSize(100, 200));
  EXPECT_NEAR(ImageWidth[1], 1, 1e-4);
  EXPECT_NEAR(ImageHeight[1], 2, 1e-4);
  // The centre stays at 4 and 0.5 while the sides swap, so the box now runs from 3.5 to 4.5 and
  // from 1.5 down to -0.5.
  EXPECT_NEAR(ImageWest[1] + ImageWidth[1] / 2, 4, 1e-4);
  EXPECT_NEAR(ImageNorth[1] - ImageHeight[1] / 2, 0.5, 1e-4);
}

// The rotation tool in image mode: previews turn from the backup, Cancel brings the image
// back as it was, Rotate keeps the turn and one Undo takes it back.
TEST_F(ImageCommands, RotationToolTurnsTheImageThroughItsRow) {
  const State start = state();
  CurrentImage = 1;
  // Cancel goes first because it must leave the image untouched for the second pass, which keeps
  // the turn.
  for (bool keep : {false, true}) {
    Start_Image_Rotation(false);
    {
      RotateWindow w(nullptr);
      w.RotationAngle = 30;
      w.Preview_Rotation();
      w.RotationAngle = 90;
      w.Preview_Rotation();
      EXPECT_EQ(ImagePicture[1].size(), QSize(100, 200));
      if (keep) w.Command3_Click();
      else w.Command2_Click();
    }
    if (!keep) {
      EXPECT_TRUE(state() == start);
      // A cancelled turn leaves no undo step behind.
      EXPECT_EQ(UndoState, 0);
    }
  }
  EXPECT_EQ(ImagePicture[1].size(), QSize(100, 200));
  EXPECT_NEAR(ImageWidth[1], 1, 1e-4);
  Undo_Last_Edit();
  EXPECT_TRUE(state() == start);
}

TEST_F(ImageCommands, RotationOfMetafileOrMissingPictureGivesItsMessage) {
  CurrentImage = 2;
  // Starting comes before the writes below, which replace the backup that Rotate_Image reads. The
  // picture in memory stays a good bitmap, so the messages can come only from the backup.
  Start_Image_Rotation(false);
  // A placeable metafile as the image's backup: a vector picture.
  QByteArray wmf(22, '\0');
  wmf[0] = char(0xD7), wmf[1] = char(0xCD), wmf[2] = char(0xC6), wmf[3] = char(0x9A);
  write(Image_Backup_Name(), wmf);
  Rotate_Image(10);
  EXPECT_TRUE(says(messages(), 1044));
  write(Image_Backup_Name(), "garbage");
  dialogs.Clear();
  Rotate_Image(10);
  EXPECT_TRUE(says(messages(), 1045));
  // A refused turn leaves the picture at its old size.
  EXPECT_EQ(ImagePicture[2].size(), QSize(200, 100));
}

TEST_F(ImageCommands, RotationFromALinePicksTheImageAndTheAngle) {
  std::vector<QString> shown;
  // One degree across and tan 10 degrees up, about 0.176, gives a line at 10 degrees. It lies
  // within image 1, which is picked although CurrentImage was not set.
  Image_Tool_Line() = {3.2, 0.2, 4.2, 0.2 + std::tan(10 * 3.14159265358979 / 180)};
  Start_Image_Rotation(true);
  EXPECT_EQ(DialogValue, 1);
  EXPECT_NEAR(DialogSingle, 10, 0.05);
  // West of the first image, so there is nothing to turn.
  Image_Tool_Line() = {0.2, 0.2, 0.3, 0.9};
  dialogs.Clear();
  Start_Image_Rotation(true);
  EXPECT_TRUE(says(messages(), 1047));
}

TEST_F(ImageCommands, TwoPointCalibrationMovesTheImage) {
  CurrentImage = 1;
  // Clicked at pixels (50, 25) and (150, 75); their true places make the picture 4 x 2 degrees.
  std::vector<std::pair<double, double>> answers = {{11, 21}, {10, 23}};
  size_t next = 0;
  // One window opens for each point and takes the next pair, latitude in Text1 and longitude in
  // Text2.
  dialogs.Drive_Windows_Of<map>([&](map& w) {
    w.Text1->setText(QString::number(answers[next].first));
    w.Text2->setText(QString::number(answers[next].second));
    ++next;
    w.accept();
  });
  // Latitude comes first: 3.5 is 50 pixels from the west edge at 3, and 0.75 is 25 pixels below
  // the north edge at 1.
  DialogReal = {0.75, 3.5};
  Calibrate_Image_Point();
  // The first point only marks the image as waiting; the second completes the calibration and sets
  // this back to 0.
  EXPECT_EQ(CalibrationImage, 1);
  DialogReal = {0.25, 4.5};
  Calibrate_Image_Point();
  // The driver refers to the local answers and next, so it is taken off when both points are done.
  dialogs.Drive_Windows_Of<map>(nullptr);
  EXPECT_EQ(CalibrationImage, 0);
  // 100 pixels across stand for 23 - 21 = 2 degrees and 50 pixels down for 1, so a pixel is 0.02
  // both ways. West is 21 - 50 * 0.02 = 20 and north is 11 + 25 * 0.02 = 11.5.
  EXPECT_NEAR(ImageWest[1], 20, 1e-4);
  EXPECT_NEAR(ImageNorth[1], 11.5, 1e-4);
  EXPECT_NEAR(ImageWidth[1], 4, 1e-4);
  EXPECT_NEAR(ImageHeight[1], 2, 1e-4);
  // One undo takes back the whole calibration, not just its second point.
  Undo_Last_Edit();
  EXPECT_EQ(ImageWest[1], 3);
}

}  // namespace

namespace {

// A WMF map image: inserted as a metafile, refused by the crop (message 89) and saved as
// the metafile it is.
TEST_F(ImageCommands, MetafileImagesAreInsertedSavedAndNotCropped) {
  const gdi::Handle rec = gdi::CreateMetaFileDC();
  gdi::Rectangle(rec, 0, 0, 200, 100);
  const gdi::Handle mf = gdi::CloseMetaFile(rec);
  const QString wmf = path("chart.wmf");
  ASSERT_TRUE(gdi::SavePlaceableMetaFile(mf, wmf, gdi::RECT{0, 0, 200, 100}, 96));
  // The handle can go once the file is written, as the insert below reads the file.
  gdi::DeleteMetaFile(mf);
  dialogs.Answer_File(FileDialogResult{true, {wmf}, 7});
  Insert_Map_Image(true);
  ASSERT_EQ(ImageCount, 4);
  EXPECT_EQ(ImagePicture[4].kind(), Map_Picture::Metafile);
  EXPECT_EQ(ImagePicture[4].size(), QSize(200, 100));
  const State before = state();
  dialogs.Clear();
  // From just inside the upper left corner to the centre, so the rectangle does hit the image and
  // the refusal is due to its kind.
  Image_Tool_Line() = {ImageWest[4] + 0.01, ImageNorth[4] - 0.01, ImageWest[4] + ImageWidth[4] / 2, ImageNorth[4] - ImageHeight[4] / 2};
  Crop_Image();
  EXPECT_TRUE(says(messages(), 1044));
  EXPECT_TRUE(state() == before);
  CurrentImage = 4;
  // The chosen name has no extension. The command adds .wmf because the image is a metafile, and
  // the equal digests show that the bytes were kept and not drawn anew.
  dialogs.Answer_File(FileDialogResult{true, {path("saved")}, 1});
  Save_Image_As();
  EXPECT_EQ(digest(path("saved.wmf")), digest(wmf));
}

}  // namespace
